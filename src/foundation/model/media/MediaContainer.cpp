/*
 * Collects media nodes in the order they are added, whether they come as finished nodes or as
 * stored-file records that are converted first. Nothing is checked on the way in, so duplicates
 * and null pointers are kept.
 */
#include "foundation/model/media/MediaContainer.h"

#include "foundation/model/media/ZarnPictureInformationData.h"
#include "platform/base/Fields.h"

namespace atrium::model {

void MediaContainer::AddMedia(std::shared_ptr<MediaNode> node) {
    MediaNodes.push_back(std::move(node));
}

// Copies the pointers, so both lists share the nodes. `nodes` must not be this container's own
// `MediaNodes`, as a vector can't insert a range of itself.
void MediaContainer::AddMedia(const std::vector<std::shared_ptr<MediaNode>>& nodes) {
    MediaNodes.insert(MediaNodes.end(), nodes.begin(), nodes.end());
}

// Takes the records by value because `ToMediaNode` may fill in their `fullpath`; a caller's own
// records stay unchanged unless moved in.
void MediaContainer::AddMedia(std::vector<ZarnPictureInformationDataObject> files) {
    for (ZarnPictureInformationDataObject& file : files) AddMedia(file.ToMediaNode());
}

void MediaContainer::ListFields(Fields& fields) {
    ATRIUM_FIELDS(MediaNodes);
}

}  // namespace atrium::model

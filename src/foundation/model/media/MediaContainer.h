#pragma once

#include <memory>
#include <vector>

#include "foundation/model/Record.h"
#include "foundation/model/media/MediaNode.h"

namespace atrium::model {

struct ZarnPictureInformationDataObject;

/// The unit in which media are handed to displays and lists. Read from JSON, its entries are plain `MediaNode`s.
struct MediaContainer {
    std::vector<std::shared_ptr<MediaNode>> MediaNodes;
    void ListFields(Fields& fields);

    void AddMedia(std::shared_ptr<MediaNode> node);
    void AddMedia(const std::vector<std::shared_ptr<MediaNode>>& nodes);
    void AddMedia(std::vector<ZarnPictureInformationDataObject> files);
};

}  // namespace atrium::model

/*
 * Builds the kinds of media node, lists their fields and finds a node's uid. The constructors set
 * the inherited `MediaType`, which otherwise stays `Text`. The derived field lists call the base's
 * first and then add their own, so a field added to `MediaNode` reaches them all; `title` and
 * `description` are not listed.
 */
#include "foundation/model/media/MediaNode.h"

#include "foundation/model/TextOrNull.h"
#include "platform/base/Fields.h"
#include "platform/base/Text.h"

namespace atrium::model {
namespace {

// Counted in characters, not bytes, by `TryGetUid`.
constexpr size_t kUidLength = 35;

}  // namespace

std::optional<std::string> MediaNode::TryGetUid() const {
    if (!Uid.empty()) return Uid;
    // Without a separator `find_last_of` gives `npos`, and adding 1 wraps it to 0, so the whole
    // path is the name.
    std::string name = FilePath.substr(FilePath.find_last_of("/\\") + 1);
    // Drops the last extension only: "a.b.png" becomes "a.b". A name without a dot stays whole,
    // because `rfind` then gives `npos`.
    name = name.substr(0, name.rfind('.'));
    // The length is the sole test, so any file name of this length passes as a uid.
    if (CharacterCount(name) != kUidLength) return std::nullopt;
    return name;
}

ImageNode::ImageNode(std::string imagePath, model::FileLocation location) {
    FilePath = std::move(imagePath);
    MediaType = model::MediaType::Image;
    FileLocation = location;
}

VideoNode::VideoNode(std::string filePath, model::FileLocation location) {
    FilePath = std::move(filePath);
    MediaType = model::MediaType::Video;
    FileLocation = location;
}

// `FileLocation` keeps its default, `Remote`, even though the enum has a `Web` value.
WebNode::WebNode(std::string url, model::MediaType type) {
    FilePath = std::move(url);
    MediaType = type;
}

void MediaNode::ListFields(Fields& fields) {
    fields.Add("Uid", &Uid, kTextOrNull);
    fields.Add("FileName", &FileName, kTextOrNull);
    fields.Add("FilePath", &FilePath, kTextOrNull);
    fields.Add("FullFilePath", &FullFilePath, kTextOrNull);
    fields.Add("ThumbPath", &ThumbPath, kTextOrNull);
    fields.Add("FullThumbPath", &FullThumbPath, kTextOrNull);
    ATRIUM_FIELDS(MediaType, FileLocation, FileSize, LastModified);
}

void ImageNode::ListFields(Fields& fields) {
    // The qualified name calls the base version directly; an unqualified call would be virtual and
    // recurse without end.
    MediaNode::ListFields(fields);
    ATRIUM_FIELDS(ImageWidth, ImageHeight);
}

void VideoNode::ListFields(Fields& fields) {
    MediaNode::ListFields(fields);
    fields.Add("posterPath", &posterPath, kTextOrNull);
    fields.Add("fullPosterPath", &fullPosterPath, kTextOrNull);
}

}  // namespace atrium::model

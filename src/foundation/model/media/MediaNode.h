#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/model/Record.h"
#include "foundation/model/media/MediaEnums.h"

namespace atrium::model {

/// A piece of content that can be shown. Nodes are shared by `std::shared_ptr`, and are written with the fields
/// of their actual kind; a reader picks the kind to read.
struct MediaNode {
    virtual ~MediaNode() = default;

    std::string Uid, FileName;
    /// Where the content is fetched from; the full one is its place in the storage.
    std::string FilePath, FullFilePath, ThumbPath, FullThumbPath;
    model::MediaType MediaType = model::MediaType::Text;
    model::FileLocation FileLocation = model::FileLocation::Remote;
    int64_t FileSize = 0;
    int LastModified = 0;
    virtual void ListFields(Fields& fields);

    std::string title, description;

    bool IsEmpty() const { return Uid.empty() && FilePath.empty() && FullFilePath.empty(); }
    /// `Uid`, or else the file's bare name when that looks like one.
    std::optional<std::string> TryGetUid() const;
};

struct ImageNode : MediaNode {
    explicit ImageNode(std::string imagePath = {}, model::FileLocation location = model::FileLocation::Remote);

    /// Known once a local picture was loaded.
    float ImageWidth = 0, ImageHeight = 0;
    void ListFields(Fields& fields) override;
};

struct VideoNode : MediaNode {
    explicit VideoNode(std::string filePath = {}, model::FileLocation location = model::FileLocation::Remote);

    std::string posterPath, fullPosterPath;
    void ListFields(Fields& fields) override;
};

struct WebNode : MediaNode {
    WebNode() = default;
    /// `type` is `Web`, `WebStream` or `WebClone`.
    WebNode(std::string url, model::MediaType type);
};

struct TextNode : MediaNode {};
struct AudioNode : MediaNode {};

}  // namespace atrium::model

#pragma once

#include <memory>
#include <string>

#include "foundation/api/pictures/MediaInformationProvider.h"
#include "platform/base/Task.h"
#include "platform/graphics/Texture.h"

namespace atrium::api {

/// Downloads pictures, ten at a time, and keeps plain ones in the image cache.
struct ZarnPictureInformationProvider : MediaInformationProvider {
    /// `compressed` expects an ASTC file. The address and `timeStamp` together key the cached copy.
    /// Null when nothing could be loaded.
    static Task<std::shared_ptr<graphics::Texture>> GetTexture(std::string uri, bool compressed, std::string timeStamp);
};

struct Astc {
    static constexpr size_t kHeaderSize = 16;

    /// On a worker, without mipmaps. Null, with an error in the log, for anything but a sound ASTC file.
    static Task<std::shared_ptr<graphics::Texture>> Decode(Bytes file);
};

/// Loads a node's picture or thumbnail, past the cache. A remote one that fails ends without calling back; a missing
/// local file fails the task. A local picture's size is noted in the node.
Task<> ToTexture(std::shared_ptr<model::ImageNode> node, Action<std::shared_ptr<graphics::Texture>> callback,
                 bool isThumb = false);

}  // namespace atrium::api

#pragma once

#include <memory>
#include <string>

#include "foundation/api/pictures/MediaInformationProvider.h"
#include "platform/base/Files.h"
#include "platform/base/Task.h"
#include "platform/graphics/Texture.h"

namespace atrium::api {

/// Downloads pictures, ten at a time, and keeps plain ones in the image cache. Pictures stay compressed in memory
/// where the GPU takes them so: ASTC files as they come, and plain pictures whose sides are powers of two.
struct ZarnPictureInformationProvider : MediaInformationProvider {
    /// `compressed` expects an ASTC file. The address and `timeStamp` together key the cached copy.
    /// Null when nothing could be loaded.
    static Task<std::shared_ptr<graphics::Texture>> GetTexture(std::string uri, bool compressed, std::string timeStamp);

private:
    struct CacheInfo {
        Path path;
        /// Whether a copy is there; a file too small to be a picture counts as missing.
        bool isValid = false;
    };

    static CacheInfo _getCacheInfo(const std::string& uri, const std::string& timeStamp);
    /// Starts writing and returns at once.
    static void _writeCacheFile(std::string body, Path path);
    /// 0 counts as one.
    static bool _isPowerOfTwo(int value) { return (value & (value - 1)) == 0; }
    static Task<std::shared_ptr<graphics::Texture>> _getCompressed(std::string uri, std::string timeStamp);
    static Task<std::shared_ptr<graphics::Texture>> _getPlain(std::string uri, std::string timeStamp);
    /// Null for what is no picture.
    static Task<std::shared_ptr<graphics::Texture>> _decodePlain(Bytes file);
};

struct Astc {
    static constexpr size_t kHeaderSize = 16;

    /// On a worker, without mipmaps. The blocks stay as they are where the GPU takes them, and are decoded where it
    /// doesn't. Null, with an error in the log, for anything but a sound ASTC file.
    static Task<std::shared_ptr<graphics::Texture>> Decode(Bytes file);
};

/// Loads a node's picture or thumbnail, past the cache. A remote one that fails gives null; a missing local file fails
/// the task. A local picture's size is noted in the node.
Task<std::shared_ptr<graphics::Texture>> ToTexture(std::shared_ptr<model::ImageNode> node, bool isThumb = false);

}  // namespace atrium::api

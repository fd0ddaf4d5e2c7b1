#pragma once

#include <memory>
#include <string>

#include "platform/base/Action.h"
#include "platform/base/Bytes.h"
#include "platform/base/Task.h"

namespace atrium::graphics {
class Texture;
}

namespace atrium::media {

/// Downloads the latest frame of a streamed page and puts it into one texture, which it keeps for every frame of
/// that size. The picture is decoded on a worker.
class StreamReader : public Object {
public:
    /// Without progress for that long, a download has failed.
    static constexpr double kTimeoutSeconds = 15;

    explicit StreamReader(std::string uri) : _uri(std::move(uri)) {}

    /// Starts one download and returns. Exactly one of the two follows, in a later frame; the texture is always the
    /// reader's own, which a frame of another size replaces, so take it from each call.
    void DownloadTexture(Action<const std::shared_ptr<graphics::Texture>&> onTextureFinished, Action<> onTextureFailed);

    const std::string& Uri() const { return _uri; }
    /// Null before the first frame.
    const std::shared_ptr<graphics::Texture>& CurrentTexture() const { return _currentTexture; }

private:
    Task<> _download(Action<const std::shared_ptr<graphics::Texture>&> onTextureFinished, Action<> onTextureFailed);

    std::string _uri;
    std::shared_ptr<graphics::Texture> _currentTexture;
    /// The pixels that the texture gave back for the last frame's.
    Bytes _spent;
    Task<> _running;
};

}  // namespace atrium::media

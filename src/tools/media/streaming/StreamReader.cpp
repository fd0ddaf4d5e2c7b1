#include "tools/media/streaming/StreamReader.h"

#include "platform/base/Cancellation.h"
#include "platform/base/Jobs.h"
#include "platform/base/Log.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Texture.h"
#include "platform/net/Http.h"

namespace atrium::media {

using graphics::Image;
using graphics::Texture;

namespace {

/// The picture of a frame, or what went wrong with it. Made on a worker, which may not log.
struct Decoded {
    Image image;
    std::string error;
};

Decoded Decode(const std::string& file) {
    Decoded decoded;
    try {
        decoded.image = Image::Decode(AsBytes(file));
    } catch (const graphics::ImageError& error) {
        decoded.error = fmt::format("[StreamReader] The frame could not be decoded: {}", error.what());
        return decoded;
    }
    const Image& image = decoded.image;
    const size_t expected = size_t(image.width) * size_t(image.height) * 4;
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() <= 1) {
        decoded.error = fmt::format("[StreamReader] The frame is empty: {} bytes for {}x{}, from {} bytes",
                                    image.pixels.size(), image.width, image.height, file.size());
    } else if (image.pixels.size() != expected) {
        // A texture loaded from it would read past its end.
        decoded.error = fmt::format(
            "[StreamReader] Raw texture data size mismatch: got {}, expected {} for {}x{} RGBA32 — frame dropped",
            image.pixels.size(), expected, image.width, image.height);
    }
    return decoded;
}

}  // namespace

void StreamReader::DownloadTexture(Action<const std::shared_ptr<Texture>&> onTextureFinished,
                                   Action<> onTextureFailed) {
    if (_uri.empty()) {
        Log::Error("[StreamReader] DownloadTexture called but _uri is null");
        return onTextureFailed();
    }
    _running = _download(std::move(onTextureFinished), std::move(onTextureFailed));
}

Task<> StreamReader::_download(Action<const std::shared_ptr<Texture>&> onTextureFinished, Action<> onTextureFailed) {
    net::Response answer = co_await net::Send({.url = _uri, .timeoutSeconds = kTimeoutSeconds});
    if (!answer.IsSuccess()) {
        Log::Error("[StreamReader] Download error: {}: {} Inner: {}", answer.WasAnswered() ? "HttpStatus" : "Failure",
                   answer.Error(), answer.WasAnswered() ? std::to_string(answer.status) : "none");
        co_return onTextureFailed();
    }
    if (answer.body.empty()) {
        Log::Error("[StreamReader] Download returned null/empty result from {}", _uri);
        co_return onTextureFailed();
    }
    Decoded frame = co_await OnWorker([file = std::move(answer.body)] { return Decode(file); });
    if (!frame.error.empty()) {
        Log::Error("{}", frame.error);
        co_return onTextureFailed();
    }
    Image& image = frame.image;
    if (!_currentTexture || _currentTexture->Width() != image.width || _currentTexture->Height() != image.height) {
        _currentTexture = std::make_shared<Texture>(std::move(image), false);
        _currentTexture->filter = graphics::Filter::Bilinear;
        _currentTexture->wrap = graphics::Wrap::Clamp;
        Log::Info("[StreamReader] Created new texture {}x{}", _currentTexture->Width(), _currentTexture->Height());
    } else {
        // The same size: the pixels change places, and nothing is copied.
        _currentTexture->SwapPixels(image.pixels);
    }
    onTextureFinished(_currentTexture);
}

}  // namespace atrium::media

/*
 * Fetches one frame over HTTP, has it decoded on a worker and shows it through a texture that
 * lasts from frame to frame. `DownloadTexture` starts the coroutine, whose failure branches each
 * log, call the failure callback and end, so that the success callback is reached only at the
 * bottom. Pixel buffers circulate: those swapped out of the texture wait in `_spent` until the
 * next decoding job takes them away.
 */
#include "tools/media/streaming/StreamReader.h"

#include "platform/base/Cancellation.h"
#include "platform/base/Log.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Texture.h"
#include "platform/net/Http.h"
#include "tools/media/streaming/StreamFrames.h"

namespace atrium::media {

using graphics::Texture;

void StreamReader::DownloadTexture(Action<const std::shared_ptr<Texture>&> onTextureFinished,
                                   Action<> onTextureFailed) {
    if (_uri.empty()) {
        Log::Error("[StreamReader] DownloadTexture called but _uri is null");
        return onTextureFailed();
    }
    _running = _download(std::move(onTextureFinished), std::move(onTextureFailed));
}

// The callbacks are taken by value and so live in the coroutine across both awaits.
Task<> StreamReader::_download(Action<const std::shared_ptr<Texture>&> onTextureFinished, Action<> onTextureFailed) {
    net::Response answer = co_await net::Send({.url = _uri, .timeoutSeconds = kTimeoutSeconds});
    // Covers a bad status as well as no answer at all. A 404 is logged as "HttpStatus" with
    // "Inner: 404", a lost connection as "Failure" with "Inner: none".
    if (!answer.IsSuccess()) {
        Log::Error("[StreamReader] Download error: {}: {} Inner: {}", answer.WasAnswered() ? "HttpStatus" : "Failure",
                   answer.Error(), answer.WasAnswered() ? std::to_string(answer.status) : "none");
        co_return onTextureFailed();
    }
    if (answer.body.empty()) {
        Log::Error("[StreamReader] Download returned null/empty result from {}", _uri);
        co_return onTextureFailed();
    }
    // Both buffers are moved, so neither the file nor the old pixels are copied.
    const std::shared_ptr<DecodedStreamFrame> decoded =
        co_await DecodeStreamFrame(std::move(answer.body), std::move(_spent));
    DecodedStreamFrame& frame = *decoded;
    // The texture has not been touched yet, so after a bad frame it still holds the last good one.
    if (!frame.error.empty()) {
        Log::Error("{}", frame.error);
        co_return onTextureFailed();
    }
    graphics::Image& image = frame.image;
    // True for the first frame and after a change of size. Whoever still holds the earlier texture
    // keeps that object, which gets no more frames.
    if (!_currentTexture || _currentTexture->Width() != image.width || _currentTexture->Height() != image.height) {
        _currentTexture = std::make_shared<Texture>(std::move(image), false);
        _currentTexture->filter = graphics::Filter::Bilinear;
        _currentTexture->wrap = graphics::Wrap::Clamp;
        // The size is read from the texture, since `image` has been moved from.
        Log::Info("[StreamReader] Created new texture {}x{}", _currentTexture->Width(), _currentTexture->Height());
    } else {
        // The same size: the pixels change places, and nothing is copied.
        _currentTexture->SwapPixels(image.pixels);
        // Freed with the next frame's work.
        _spent = std::move(image.pixels);
    }
    onTextureFinished(_currentTexture);
}

}  // namespace atrium::media

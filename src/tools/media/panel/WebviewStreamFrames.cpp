/*
 * Carries one frame at a time from the host's page to the clients' listeners. A repeated call
 * takes the page's pixels, a worker turns them into a JPEG, the writer uploads it, and only then
 * does a remote call tell the clients to fetch it. _isWriting is held from the tick until the
 * upload has succeeded or failed, so a way out in between that left it set would stop the stream
 * for good. _isReading does the same for a download, and neither begins while the other runs.
 */
#include "platform/base/Jobs.h"
#include "platform/browser/WebSurface.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/JpegFile.h"
#include "platform/graphics/Texture.h"
#include "platform/relay/Client.h"
#include "tools/media/panel/WebviewStreamManager.h"
#include "tools/media/streaming/StreamReader.h"
#include "tools/media/streaming/StreamWriter.h"

namespace atrium::media {

using relay::Client;

namespace {

/// A JPEG, or what went wrong; made on a worker, which may not log.
struct Encoded {
    // Stays empty when the encoder threw; error then holds the text.
    Bytes jpeg;
    std::string error;
};

/// The rows of a texture come bottom first, as an image's do; three bytes a pixel are taken as RGB, four as RGBA.
Encoded Encode(ByteView pixels, int width, int height, int quality) {
    Encoded encoded;
    try {
        const size_t count = size_t(width) * size_t(height);
        // Three bytes a pixel are widened to four with full alpha, so the encoder gets one layout:
        // a 2x1 frame of 6 bytes becomes 8. Other sizes are taken as four bytes a pixel, which
        // _encodeAsync has checked beforehand.
        if (pixels.size() == count * 3) {
            Bytes opaque(count * 4);
            for (size_t i = 0; i < count; ++i) {
                std::copy_n(&pixels[i * 3], 3, &opaque[i * 4]);
                opaque[i * 4 + 3] = 255;
            }
            encoded.jpeg = graphics::EncodeJpeg(opaque, width, height, quality);
        } else {
            encoded.jpeg = graphics::EncodeJpeg(pixels, width, height, quality);
        }
    } catch (const std::exception& error) {
        // Caught here so that the failure returns as data and is logged after the worker is done.
        // Should the text be empty, the empty JPEG is still caught in _onJpgEncoded.
        encoded.error = error.what();
    }
    return encoded;
}

}  // namespace

void WebviewStreamManager::_uploadScreenShot() {
    // A tick that finds a frame under way is dropped, not queued. With a tick each second and an
    // upload of 2.5 seconds, the ticks at 1 and 2 do nothing and the one at 3 sends the page as it
    // is then.
    if (!_streamWriter || !_webView || _isWriting || _isReading || !Client::Current().InRoom()) return;
    // Set before the task begins, so that the next tick already sees it; the steps that follow
    // clear it wherever they give up.
    _isWriting = true;
    _frame = _grabScreenShotAsync();
}

Task<> WebviewStreamManager::_grabScreenShotAsync() {
    browser::IWebPage* page = _webView ? _webView->Page() : nullptr;
    if (!page) {
        Log::Error("[WebviewStreamManager] _grabScreenShotAsync: _webView is null");
        _isWriting = false;
        co_return;
    }
    // The size of this frame, which may have changed since the stream began.
    const int width = page->Width(), height = page->Height();
    // The page's own frame, not a copy: the worker reads it as it was.
    co_await _encodeAsync(page->ShareFrame(), width, height);
}

Task<> WebviewStreamManager::_encodeAsync(std::shared_ptr<const ByteView> pixels, int width, int height) {
    if (!pixels || pixels->empty()) {
        Log::Error("[WebviewStreamManager] _encodeAsync called with null/empty data");
        _isWriting = false;
        co_return;
    }
    if (width <= 0 || height <= 0) {
        Log::Error("[WebviewStreamManager] _encodeAsync: invalid dimensions w={0} h={1}", width, height);
        _isWriting = false;
        co_return;
    }
    // Widened before multiplying, so that large dimensions do not overflow an int.
    const size_t count = size_t(width) * size_t(height);
    // A 1280x720 frame must have 2,764,800 bytes as RGB or 3,686,400 as RGBA.
    if (pixels->size() != count * 3 && pixels->size() != count * 4) {
        // Encoded, it would read past the pixels or show them sheared.
        Log::Error("[WebviewStreamManager] _encodeAsync: {0} bytes do not fit a frame of {1}x{2}", pixels->size(),
                   width, height);
        _isWriting = false;
        co_return;
    }
    // The closure takes over the shared pointer and keeps the pixels alive until the encoding is
    // done; pixels is null here afterwards.
    Encoded encoded = co_await OnWorker(
        [pixels = std::move(pixels), width, height] { return Encode(*pixels, width, height, kJpegQuality); });
    if (!encoded.error.empty()) {
        Log::Error("[WebviewStreamManager] The frame could not be encoded: {}", encoded.error);
        _isWriting = false;
        co_return;
    }
    _onJpgEncoded(std::move(encoded.jpeg));
}

void WebviewStreamManager::_onJpgEncoded(Bytes jpeg) {
    if (jpeg.empty()) {
        Log::Error("[WebviewStreamManager] _onJpgEncoded: received null/empty JPEG data — encode failed");
        _isWriting = false;
        return;
    }
    // The tick checked the writer too, but the encoding has run since then.
    if (!_streamWriter) {
        Log::Error("[WebviewStreamManager] _onJpgEncoded: _streamWriter is null");
        _isWriting = false;
        return;
    }
    // The clients are told only after the upload has succeeded, so they do not fetch a frame that
    // is still on its way. From here on, one of the two callbacks has to clear _isWriting.
    _streamWriter->UploadData(std::move(jpeg),
                              {this,
                               [this] {
                                   // Cleared before the call goes out, because _downloadScreenshot
                                   // turns a frame away while this flag is set, and the call is
                                   // addressed to this client as well.
                                   _isWriting = false;
                                   if (const Ref<relay::View> view = GetView())
                                       view->Call(relay::Target::All, kDownloadCall,
                                                  Client::Current().Me().ActorNumber());
                               }},
                              {this, [this](const std::string& message) {
                                   // Nothing is announced after a failure; a later tick tries
                                   // again with a new frame.
                                   _isWriting = false;
                                   Log::Error("stream upload error: {}", message);
                               }});
}

void WebviewStreamManager::_downloadScreenshot(int uploader, const relay::MessageInfo& info) {
    // Whoever calls names only themselves as the host.
    if (uploader != info.senderActor) {
        Log::Warning("A frame of {0} was announced by another player, {1}, and is ignored", streamId, info.senderActor);
        return;
    }
    const Ref<relay::Room> room = Client::Current().CurrentRoom();
    const Value flag = room ? room->Property(streamId) : Value();
    // The room's flag is checked besides the local state, so a call that arrives after the stream
    // has ended is dropped. So is a frame nobody listens for, and one announced while another is
    // still loading; the next announcement makes up for it.
    if (!_streamReader || !room || (_state != StreamState::Sending && _state != StreamState::Receiving) ||
        !flag.Is(Value::Kind::Bool) || !flag.AsBool() || !OnStreamReceived.HasSubscribers() || _isWriting || _isReading)
        return;
    _hostId = uploader;
    _isReading = true;
    _streamReader->DownloadTexture({this,
                                    [this](const std::shared_ptr<graphics::Texture>& texture) {
                                        _isReading = false;
                                        // The stream may have ended during the download; its late
                                        // picture is then not passed on.
                                        if (_state == StreamState::Sending || _state == StreamState::Receiving)
                                            OnStreamReceived(texture);
                                    }},
                                   {this, [this] {
                                        _isReading = false;
                                        Log::Error("Failed to load new texture");
                                        OnStreamReceived(nullptr);
                                    }});
}

}  // namespace atrium::media

/*
 * Captures a web page at a limited rate, encodes it on a worker and raises an event for each
 * message, which the transport sends on. `OnUpdate` keeps the page and its size current,
 * `_sendLoop` sets the pace, and `_capture` does the work for one picture. `_needsPicture` marks a
 * request and `_isEncoding` a capture under way, so requests made during one are ignored. Enabling
 * connects the transport to the event, and disabling undoes that and stops both coroutines.
 */
#include "tools/media/webview/WebViewEncoder.h"

#include "platform/base/Jobs.h"
#include "platform/browser/WebSurface.h"
#include "platform/graphics/JpegFile.h"
#include "platform/graphics/Texture.h"
#include "platform/xr/Input.h"
#include "tools/media/webview/WebViewFrameTransport.h"

namespace atrium::media {
namespace {

/// Before that, the app is still starting.
constexpr double kFirstSeconds = 3;
// Seconds between accepting a request and reading the page's size and picture.
constexpr double kCaptureDelay = 0.05;

}  // namespace

void WebViewEncoder::ListFields(Fields& fields) {
    ATRIUM_FIELDS(Quality, StreamFPS, GZipMode, captureMode, label, maxID, chunkSize, source, transport);
}

void WebViewEncoder::RequestTextureUpdate() {
    if (!_webView || _isEncoding) return;
    _needsPicture = true;
    // With `MainCamera` the request stays marked but no capture starts.
    if (captureMode != CaptureMode::MainCamera) _picture = _capture();
}

void WebViewEncoder::StartAll() {
    // An encoder enabled this early gets its loop from `OnStart` instead.
    if (Time::Real() < kFirstSeconds) return;
    _stop = false;
    _loop.Cancel();
    _loop = _sendLoop();
    _needsPicture = _isEncoding = false;
}

void WebViewEncoder::StopAll() {
    _stop = true;
    _loop.Cancel();
    _picture.Cancel();
    // A cancelled capture cannot clear this itself, and while it is set every request is turned
    // away.
    _isEncoding = false;
    if (transport) transport->Close();
}

void WebViewEncoder::OnEnable() {
    if (!transport) transport = WebViewFrameTransport::Find();
    Log::Info("Start streaming server");
    if (transport) {
        transport->SetNetworkType(WebViewFrameTransport::NetworkType::Server);
        transport->StartTransport();
        OnDataByteReadyEvent.Add(transport.Get(), &WebViewFrameTransport::SendToOthers);
    }
    StartAll();
}

void WebViewEncoder::OnStart() {
    if (!source) source = GetNode().GetInChildren<browser::WebSurface>(scene::Search::All);
    _stop = false;
    // `StartAll` may have started the loop already; a second one is not wanted.
    if (!_loop.IsRunning()) _loop = _sendLoop();
}

void WebViewEncoder::OnUpdate() {
    if (xr::Input::Current().WasPressed(xr::Key::M)) RequestTextureUpdate();
    // `_webView` is a plain pointer into the source, so it is dropped once the source is gone and
    // fetched again when a source is initialized.
    if (!source) _webView = nullptr;
    if (!_webView && source && source->IsInitialized()) {
        _webView = source->Page();
        Log::Info("init web view");
    }
    if (_webView) _resolution = {float(_webView->Width()), float(_webView->Height())};
}

void WebViewEncoder::OnDisable() {
    Log::Info("Stop streaming server");
    // Removes every listener, not just the transport; `OnEnable` adds only the transport back.
    OnDataByteReadyEvent.Clear();
    StopAll();
}

Task<> WebViewEncoder::_sendLoop() {
    while (!_stop) {
        bool fired = false;
        if (Time::Real() > _next && StreamFPS > 0) {
            // Counted from now and not from the last due time, so a delay is not followed by a
            // burst. 20 pictures a second give a gap of 0.05 s.
            _next = Time::Real() + 1.0 / StreamFPS;
            RequestTextureUpdate();
            fired = true;
        }
        co_await Frames(fired ? 2 : 1);
    }
}

Task<> WebViewEncoder::_capture() {
    if (!_needsPicture || _isEncoding) co_return;
    _needsPicture = false;
    _isEncoding = true;
    co_await Seconds(kCaptureDelay);
    // The size of this capture, read now: the page may have been resized since the last.
    const int width = std::max(1, int(std::nearbyint(_resolution.x)));
    const int height = std::max(1, int(std::nearbyint(_resolution.y)));
    std::shared_ptr<graphics::Texture> picture = source && _webView ? _webView->Picture() : nullptr;
    // The picture may lag behind a resize, so it must match the page's size at 4 bytes a pixel:
    // 1280 by 720 needs 3686400 bytes. Otherwise this capture is given up and a later request
    // tries again.
    if (!picture || picture->Width() != width || picture->Height() != height ||
        picture->Pixels().size() != size_t(width) * size_t(height) * 4) {
        _isEncoding = false;
        co_return;
    }
    // The page's own frame, not a copy: the worker reads it as it was.
    std::shared_ptr<const ByteView> pixels = _webView->ShareFrame();
    co_await Frames(1);
    // Copied before the worker starts, so that it reads no member, and so that the `gzip` flag
    // sent with the messages matches how the data was packed even if `GZipMode` changes meanwhile.
    const int quality = Quality;
    const bool gzip = GZipMode;
    Bytes encoded = co_await OnWorker([pixels = std::move(pixels), width, height, quality, gzip] {
        Bytes jpeg = graphics::EncodeJpeg(*pixels, width, height, quality);
        return gzip ? Gzip(jpeg) : jpeg;
    });
    // All messages of a picture carry the same id and go out in one run, with no wait between
    // them.
    for (const Bytes& message : WebViewFrameChunk::Cut(encoded, _dataId, gzip, label, chunkSize)) {
        OnDataByteReadyEvent(message);
    }
    // Runs from 0 to `maxID` inclusive: with a `maxID` of 3 the ids are 0, 1, 2, 3, 0.
    _dataId = _dataId >= maxID ? 0 : _dataId + 1;
    _isEncoding = false;
}

}  // namespace atrium::media

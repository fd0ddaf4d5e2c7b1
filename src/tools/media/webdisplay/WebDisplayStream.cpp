/*
 * Streams a web page's picture to the room as a run of JPEG uploads under one file name built from
 * the relay view's id. `ToggleStream` begins `_startStreaming`, which waits until this client owns
 * the view and then launches `_captureLoop`. The loop compares a sampled hash with the last one,
 * encodes a changed frame and hands it to the `StreamWriter`, whose callbacks clear
 * `_uploadInFlight` and so let the next frame go. `_isHost` holds the whole together: it is set
 * before the loop starts, tested after its waits, and cleared by `StopStreaming`, which also
 * cancels the coroutines.
 */
#include "tools/media/webdisplay/WebDisplayStream.h"

#include "foundation/model/media/MediaNode.h"
#include "platform/base/Random.h"
#include "platform/browser/WebSurface.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Texture.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "tools/media/mirrors/WebStream.h"
#include "tools/media/streaming/StreamFrames.h"
#include "tools/media/streaming/StreamWriter.h"
#include "world/room/Connection.h"

namespace atrium::media {

WebDisplayStream::WebDisplayStream() = default;
WebDisplayStream::~WebDisplayStream() = default;

using model::MediaType;

uint32_t WebDisplayStream::ComputeSampledHash(ByteView data) {
    if (data.empty()) return 0;
    // The step is at least 1, so the loop advances on short input too. 1000 bytes give a step of 3
    // and 334 samples; 511 bytes still give a step of 1, which is the largest sample.
    const size_t step = data.size() >= size_t(HashSampleCount) ? data.size() / size_t(HashSampleCount) : 1;
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < data.size(); i += step) hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

void WebDisplayStream::OnStart() {
    // The screen's own view and viewer, or else the first of the tree, as a screen's template has them.
    _displayFacade = GetNode().GetInParents<IDisplayFacade>(scene::Search::All);
    if (!_displayFacade) _displayFacade = GetNode().Root().GetInChildren<IDisplayFacade>(scene::Search::All);
    _photonView = relay::View::Of(*this);
    if (!_photonView) _photonView = GetNode().Root().GetInChildren<relay::View>(scene::Search::All);
    // Both are used without a further search later on, so the component switches itself off when
    // either is missing, and `ToggleStream` then does nothing. `_webStream` is optional and tested
    // where it is used.
    if (!_photonView || !_displayFacade) return SetEnabled(false);
    _viewId = _photonView->Id();
    _fileName = fmt::format("{}_{}", _viewId, UploadFile);
    _streamWriter = std::make_unique<StreamWriter>(UploadDirectory, _fileName);
    // The facade is an interface, so its node is reached through the component that implements it.
    // The cast is to a reference and throws `std::bad_cast` if the facade is no component.
    const scene::Node& screen = dynamic_cast<const scene::Component&>(*_displayFacade).GetNode();
    _webStream = screen.GetInChildren<WebStream>(scene::Search::All);
    if (!_webStream) _webStream = GetNode().Root().GetInChildren<WebStream>(scene::Search::All);
    _displayFacade->OnMediaChanged.Add(this, &WebDisplayStream::_onMediaChanged);
}

void WebDisplayStream::OnDestroy() {
    _streamingCoroutine.Cancel();
}

void WebDisplayStream::_onMediaChanged(const std::shared_ptr<model::MediaNode>& media) {
    // The stream goes on while the screen shows the page or the stream made from it. Any other
    // media, null included, ends it.
    if (media && (media->MediaType == MediaType::Web || media->MediaType == MediaType::WebStream)) return;
    StopStreaming();
    if (_webStream) _webStream->Hide();
}

void WebDisplayStream::ToggleStream(bool) {
    if (!_displayFacade || !IsEnabled()) return;
    // The first frame makes the stream the screen's media: the toggle must stop it all the same.
    if (_isHost) return StopStreaming();
    const std::shared_ptr<model::MediaNode> media = _displayFacade->CurrentMedia();
    if (media && media->MediaType == MediaType::Web) _starting = _startStreaming();
}

Task<> WebDisplayStream::_startStreaming() {
    if (_isHost) co_return;
    _webView = GetNode().GetInChildren<browser::WebSurface>();
    if (!_webView || !_webView->Page()) co_return;
    if (!_photonView->IsMine()) {
        // Ownership is granted over the network, so it is polled ten times a second.
        // `StopStreaming` can end this wait, since the task is held in `_starting`.
        _photonView->TransferOwnership(relay::Client::Current().Me().ActorNumber());
        while (!_photonView->IsMine()) co_await RealSeconds(0.1);
    }
    // The draw is in milliseconds and the wait in seconds: 150 waits 0.15 s.
    co_await RealSeconds(Random::Current().Range(5, 300) / 1000.0);
    // A scene's view may have taken its id only once its client came into the room.
    if (_photonView->Id() != _viewId) {
        _viewId = _photonView->Id();
        _fileName = fmt::format("{}_{}", _viewId, UploadFile);
        _streamWriter = std::make_unique<StreamWriter>(UploadDirectory, _fileName);
    }
    // Clears what an earlier stream left. Otherwise a page that had not changed since then would
    // match the old hash and its first frame would not be sent.
    _previousHash = 0;
    _unchangedCount = 0;
    _uploadInFlight = false;
    // Must come before `_captureLoop` is called, because the loop tests the flag first and would
    // end at once.
    _isHost = true;
    _streamingCoroutine.Cancel();
    _streamingCoroutine = _captureLoop();
    room::PlaySystemSound(model::SystemSoundsEnum::ScreenBroadcastStarted);
    OnStreamingStarted();
}

void WebDisplayStream::StopStreaming(bool) {
    // Cleared first, so that a second call, even one made from within the notifications below,
    // finds false and returns: listeners hear of each stop once. A start that is still waiting for
    // ownership is cancelled without any notification.
    const bool wasHost = std::exchange(_isHost, false);
    _starting.Cancel();
    _streamingCoroutine.Cancel();
    if (!wasHost) return;
    if (_displayFacade) _displayFacade->NotifyStreamingStopped();
    OnStreamingStopped();
}

Task<> WebDisplayStream::_captureLoop() {
    while (_isHost) {
        const double cycleStart = Time::Real();
        // Intervals count from the start of the cycle, so the time spent waiting and encoding is
        // part of them: after 0.05 s of work, an interval of 0.12 s leaves 0.07 s to wait.
        const auto pause = [cycleStart](double interval) {
            return RealSeconds(interval - (Time::Real() - cycleStart));
        };
        // One upload at a time: the frame is taken once the last is up, so that no frame is held while it waits.
        for (float waited = 0; _uploadInFlight; waited += Time::UnscaledDelta()) {
            // Without this limit, an upload that never calls back would hold the loop here for
            // good.
            if (waited > UploadTimeoutSeconds) {
                _uploadInFlight = false;
                break;
            }
            co_await NextFrame();
        }
        if (!_isHost) co_return;
        browser::IWebPage* page = _webView ? _webView->Page() : nullptr;
        // Checked anew in each cycle, since the page, the view's ownership and the room can all go
        // while the loop waits. It ends through `StopStreaming` so that the screen and the
        // listeners are told.
        if (!_streamWriter || !OnUploaded || !page || !_photonView->IsMine() || !relay::Client::Current().InRoom()) {
            StopStreaming();
            co_return;
        }
        // The size is the picture's own, as it is now: a page that was resized streams at its new size.
        const std::shared_ptr<graphics::Texture> picture = page->Picture();
        const ByteView data = picture ? picture->Pixels() : ByteView();
        const int width = picture ? picture->Width() : 0, height = picture ? picture->Height() : 0;
        const size_t pixels = size_t(width) * size_t(height);
        // Passes only packed frames of 3 or 4 bytes a pixel: 1280 by 720 is 921600 pixels, so
        // 2764800 or 3686400 bytes. A missing picture has size 0 and is skipped here too, and the
        // loop looks again in the next frame.
        if (picture == graphics::Texture::Black() || pixels == 0 ||
            (data.size() != pixels * 3 && data.size() != pixels * 4)) {
            co_await NextFrame();
            continue;
        }

        const uint32_t hash = ComputeSampledHash(data);
        if (hash == _previousHash) {
            ++_unchangedCount;
            // The first unchanged look waits 0.42 s, the second 0.72 s, the ninth 2.82 s, and from
            // the tenth on the cap of 3 s holds. A change sets the count back to 0.
            co_await pause(std::min(MinInterval + IntervalGrowth * float(_unchangedCount), MaxInterval));
            continue;
        }
        _previousHash = hash;
        _unchangedCount = 0;

        // The page's own frame, not a copy: the frames that come while it is encoded go to pictures of their own.
        std::shared_ptr<Bytes> jpeg;
        try {
            jpeg = co_await EncodeStreamFrame(page->ShareFrame(), width, height, jpegQuality);
        } catch (const graphics::ImageError& error) {
            Log::Error("[WebDisplayStream] The frame could not be encoded: {}", error.what());
        }
        // Covers a failed encoding, which leaves the pointer null, and a stream stopped meanwhile,
        // which the loop's condition then ends.
        if (!jpeg || jpeg->empty() || !_isHost) {
            co_await NextFrame();
            continue;
        }
        // Set before the call, so that a callback that came during it would not have its false
        // overwritten.
        _uploadInFlight = true;
        _upload = _streamWriter->UploadData(std::move(*jpeg), {this, &WebDisplayStream::_onUploaded},
                                            {this, &WebDisplayStream::_onUploadFailed});
        co_await pause(MinInterval);
    }
}

void WebDisplayStream::_onUploaded() {
    _uploadInFlight = false;
    // An upload that completes after the stream was stopped is not announced.
    if (_isHost) OnUploaded(_viewId);
}

void WebDisplayStream::_onUploadFailed(const std::string& message) {
    Log::Error("[WebDisplayStream] Upload error: {}", message);
    // Lets the loop send the next changed frame; viewers are not told of the failed one.
    _uploadInFlight = false;
}

}  // namespace atrium::media

// What the face does with its page: addresses, sharing them with the room, pointers and keys.

#include "foundation/core/DebugFlag.h"
#include "platform/base/Text.h"
#include "platform/browser/PointerDetector.h"
#include "platform/browser/WebSurface.h"
#include "platform/relay/Client.h"
#include "tools/media/webdisplay/WebDisplay.h"

namespace atrium::media {

namespace {

// Matches the path anywhere in the address, whatever the host.
bool IsSlideshow(std::string_view url) {
    return Contains(url, "view/slideshow") || Contains(url, "frontend/slideshow");
}

int LocalActor() {
    return relay::Client::Current().Me().ActorNumber();
}

}  // namespace

// Can turn sharing on but not off: an ordinary page opened while synced is true stays shared.
// SetSynced runs in either case, so the click handler matches the flag.
void WebDisplay::_checkSlideshow(const std::string& url) {
    if (Contains(url, "view/slideshow")) {
        slideShow = true;
        SetSynced(true);
        return;
    }
    slideShow = Contains(url, "frontend/slideshow");
    SetSynced(slideShow || synced);
}

void WebDisplay::SetSynced(bool state) {
    if (!_mainWebViewPrefab) return;
    synced = state;
    // Removed before it is added, so that setting true twice still leaves one handler. Without a
    // surface the flag itself does not change either.
    _mainWebViewPrefab->OnClicked.Remove(this, &WebDisplay::_onClicked);
    if (state) _mainWebViewPrefab->OnClicked.Add(this, &WebDisplay::_onClicked);
}

void WebDisplay::ToggleSynced() {
    if (!_mainWebViewPrefab) return;
    // A slideshow stays shared.
    SetSynced(synced ? slideShow : true);
}

void WebDisplay::_onClicked() {
    // A click cannot know whether it will open a page, so it only arms sharing for 0.25 s; each
    // further click starts that time again.
    syncNextClick = true;
    CancelCalls("StopSyncNextClick");
    CallAfter("StopSyncNextClick", kClickWindowSeconds, {this, &WebDisplay::_stopSyncNextClick});
}

void WebDisplay::SetUrl(const std::string& url) {
    if (_isDisposed()) return;
    if (core::IsDebug()) Log::Info("[WebDisplay] {} SetUrl: {}", LocalActor(), url);
    _checkSlideshow(url);
    // Tested after _checkSlideshow, which may just have turned sharing on, and set before Load,
    // because _onUrlChanged reads it when the address changes.
    if (synced) syncNextClick = true;
    Page()->Load(url);
}

void WebDisplay::SetUrlRemote(const std::string& url) {
    // An address that is already open is left alone. This also keeps the remote flag from being
    // set with no address change to use it up.
    if (_isDisposed() || Page()->Address() == url) return;
    // It comes from a peer: no local files, and no scripts in everyone's page.
    if (!browser::CanLoad(url)) return Log::Warning("[WebDisplay] An address from the room was refused: {}", url);
    Page()->StopLoading();
    _pageLoadWaitSource.Cancel();
    if (core::IsDebug()) Log::Info("[WebDisplay] {} SetUrlRemote: {}", LocalActor(), url);
    _checkSlideshow(url);
    // Used up by the next _onUrlChanged, which then does not send the address back to the room.
    _isRemoteUrlChange = true;
    Page()->Load(url);
}

std::string WebDisplay::GetUrl() const {
    return Page() ? Page()->Address() : "";
}

// Takes its own copy of the address, since the coroutine lives on past the caller's string while
// it waits.
Task<> WebDisplay::_onUrlChanged(std::string url) {
    // Ends the wait of the previous change, which would otherwise clear syncNextClick in the
    // middle of this one.
    _pageLoadWaitSource.Cancel();
    _pageLoadWaitSource = CancelSource();
    const CancelToken window = _pageLoadWaitSource.Token();
    _lastUrl = url;
    OnUrlChanged(url);
    const bool wasRemote = std::exchange(_isRemoteUrlChange, false);
    slideShow = !url.empty() && IsSlideshow(url);
    // A slideshow's pages need no click; other pages need both sharing and an armed click.
    if (!wasRemote && (slideShow || (syncNextClick && synced))) {
        _sendUrlToOthers(url);
        // The wait below takes over from the click's timer, so redirects are shared too. With a
        // click at 0 s and a change at 0.2 s, a redirect at 0.3 s still goes out, and the flag
        // falls at 0.55 s.
        CancelCalls("StopSyncNextClick");
    }
    co_await Seconds(kClickWindowSeconds, window);
    syncNextClick = false;
}

void WebDisplay::_sendUrlToOthers(const std::string& url) {
    if (!_displayFacade) return;
    // Nothing is sent while the facade runs an asynchronous trigger or is in asynchronous mode.
    if (_displayFacade->CurrentTriggerContext() == TriggerContext::InsideAsync ||
        _displayFacade->CurrentSyncMode() == SyncMode::Asynchronous) {
        return;
    }
    _displayFacade->BroadcastWebUrlChange(url);
}

void WebDisplay::OnStreamUploaded(int viewId) {
    if (_displayFacade) _displayFacade->BroadcastWebStreamUpdate(viewId);
}

void WebDisplay::GoBack() {
    if (!_isDisposed()) Page()->GoBack();
}

void WebDisplay::Cancel() {
    if (!_isDisposed()) Page()->StopLoading();
}

void WebDisplay::Reload() {
    if (!_isDisposed()) Page()->Reload();
}

void WebDisplay::ReloadNoCache() {
    if (!_isDisposed()) Page()->RunScript("window.location.reload()");
}

void WebDisplay::TypeChar(const std::string& key) {
    if (_isDisposed()) return;
    // A name of several letters is a key that types nothing itself; one character types itself.
    const bool isNamed = CharacterCount(key) > 1;
    browser::KeyEvent event{.key = key, .text = isNamed ? "" : key};
    Page()->Key(event);
    event.isDown = false;
    Page()->Key(event);
}

// The screen's pointers.

void WebDisplay::_subscribePointer(bool subscribe) {
    // Unhooks the detector that was really subscribed, as inputDetector is a public field and may
    // name another one by now.
    if (_subscribedDetector) {
        browser::PointerDetector& old = *_subscribedDetector;
        for (auto* event : {&old.OnEntered, &old.OnExited, &old.OnDown, &old.OnUp}) event->RemoveAll(this);
        _subscribedDetector = {};
    }
    if (!subscribe || !inputDetector) return;
    inputDetector->OnEntered.Add(this, &WebDisplay::_onPointerEntered);
    inputDetector->OnExited.Add(this, &WebDisplay::_onPointerExited);
    inputDetector->OnDown.Add(this, &WebDisplay::_onPointerDown);
    inputDetector->OnUp.Add(this, &WebDisplay::_onPointerUp);
    _subscribedDetector = inputDetector;
}

void WebDisplay::_onPointerEntered(const browser::SurfacePointer&) {
    _isPointerInside = true;
}

void WebDisplay::_onPointerExited(const browser::SurfacePointer&) {
    _isPointerInside = false;
    // OnUpdate sets the drag mode only while the pointer is inside, so the mode must be put back
    // here.
    if (_mainWebViewPrefab) _mainWebViewPrefab->dragMode = browser::DragMode::DragToScroll;
}

void WebDisplay::_onPointerDown(const browser::SurfacePointer& pointer) {
    // A press may arrive without an enter before it, so it counts as being inside.
    _isPointerInside = true;
    if (_isDisposed()) return;
    const Vec2 pixel = _mainWebViewPrefab->PixelOf(pointer.point);
    Page()->Pointer({.kind = browser::PointerEvent::Kind::Down, .x = int(pixel.x), .y = int(pixel.y)});
}

// Sent whether or not the pointer is still inside, so a press that ends outside the face is still
// released in the page.
void WebDisplay::_onPointerUp(const browser::SurfacePointer& pointer) {
    if (_isDisposed()) return;
    const Vec2 pixel = _mainWebViewPrefab->PixelOf(pointer.point);
    Page()->Pointer({.kind = browser::PointerEvent::Kind::Up, .x = int(pixel.x), .y = int(pixel.y)});
}

}  // namespace atrium::media

/*
 * Checks an item's address, hands the item to the web view and reports ready after a fixed delay,
 * without asking the view how loading went. Playing and pausing are a flag here: `Play` also shows
 * the view, `Stop` hides it, and `Pause` leaves it as it is. Most other calls go straight to the
 * view and do nothing without one.
 */
#include "tools/display/players/WebPlayerAdapter.h"

#include "foundation/model/media/MediaNode.h"
#include "tools/display/players/WebAddress.h"

namespace atrium::display {

void WebPlayerAdapter::Initialize(std::shared_ptr<model::MediaNode> media) {
    // A delay still running for the item before must not report this one ready.
    CancelCalls("MarkReady");
    if (!media) {
        OnError("Media is null");
        return;
    }
    _isReady = false;
    _isPlaying = false;
    const std::string& address = media->FilePath;
    if (address.empty()) {
        Log::Error("[WebPlayerAdapter] Initialize failed: URL is empty");
        OnError("Media URL is empty");
        return;
    }
    if (!IsAllowedAddress(address)) {
        Log::Error("[WebPlayerAdapter] Initialize failed: the address {} is not a web page", address);
        OnError("Media URL is not allowed");
        return;
    }
    _currentUrl = address;
    if (!webDisplay) {
        Log::Error("[WebPlayerAdapter] Initialize failed: WebDisplay component not assigned");
        OnError("WebDisplay component not assigned");
        return;
    }
    webDisplay->Init(std::move(media));
    // `OnReady` comes from this later call and not from within `Initialize`, so a caller can still
    // subscribe after it returns.
    CallAfter("MarkReady", kReadyDelaySeconds, {this, &WebPlayerAdapter::MarkReady});
}

void WebPlayerAdapter::MarkReady() {
    _isReady = true;
    OnReady();
}

void WebPlayerAdapter::Show() {
    // The container goes on before the view is shown and, in `Hide`, off after the view is hidden,
    // so the view is called while its container is active.
    if (webViewContainer) webViewContainer->SetActive(true);
    if (webDisplay) webDisplay->Show();
}

void WebPlayerAdapter::Hide() {
    if (webDisplay) webDisplay->Hide();
    if (webViewContainer) webViewContainer->SetActive(false);
}

void WebPlayerAdapter::Dispose() {
    // Otherwise a delay still running would make a disposed player ready again.
    CancelCalls("MarkReady");
    if (webDisplay) webDisplay->Hide();
    _isReady = false;
    _isPlaying = false;
    _currentUrl.clear();
    Hide();
}

void WebPlayerAdapter::Play() {
    if (!_isReady) return;
    _isPlaying = true;
    Show();
    OnStarted();
}

void WebPlayerAdapter::Pause() {
    _isPlaying = false;
    OnPaused();
}

void WebPlayerAdapter::Stop() {
    _isPlaying = false;
    if (webDisplay) webDisplay->Hide();
    Hide();
    OnStopped();
}

void WebPlayerAdapter::SetUrl(const std::string& url) {
    if (!webDisplay) return;
    _currentUrl = url;
    webDisplay->SetUrl(url);
}

std::string WebPlayerAdapter::GetUrl() const {
    // The view is asked first because its page can change without `SetUrl`, as through `GoBack`;
    // the stored address only stands in when there is no view.
    return webDisplay ? webDisplay->GetUrl() : _currentUrl;
}

void WebPlayerAdapter::SetUrlRemote(const std::string& url) {
    if (!webDisplay) return;
    _currentUrl = url;
    webDisplay->SetUrlRemote(url);
}

void WebPlayerAdapter::SetSynced(bool synced) {
    if (webDisplay) webDisplay->SetSynced(synced);
}

void WebPlayerAdapter::ToggleSynced() {
    if (webDisplay) webDisplay->ToggleSynced();
}

void WebPlayerAdapter::GoBack() {
    if (webDisplay) webDisplay->GoBack();
}

void WebPlayerAdapter::Cancel() {
    if (webDisplay) webDisplay->Cancel();
}

void WebPlayerAdapter::SetRendererVisible(bool visible) {
    // Touches rendering only: the container, the address and the playing flag stay as they are.
    if (webDisplay) webDisplay->SetRenderingEnabled(visible);
}

}  // namespace atrium::display

/*
 * Makes, shows, hides and destroys the browser surface of a screen. Init starts a coroutine that
 * waits for the web views and the voice handler, queues at a gate shared by all screens, creates
 * the surface and then calls Show, which loads the media node's address. While shown, page events
 * only raise flags and counters; OnUpdate copies a waiting frame into a texture, and a repeating
 * check switches rendering with visibility. Hide undoes Show and destroys the surface, unless one
 * is still being made. Nearly every method may run without a page, so Page() is tested first.
 */
#include "tools/media/webdisplay/WebDisplay.h"

#include "foundation/core/device/DeviceInfo.h"
#include "foundation/model/media/MediaNode.h"
#include "foundation/session/Workspace.h"
#include "foundation/view/camera/CameraManager.h"
#include "people/voice/handler/DissonanceHandler.h"
#include "platform/browser/PointerDetector.h"
#include "platform/browser/WebSurface.h"
#include "platform/canvas/Image.h"
#include "platform/graphics/Rendering.h"
#include "tools/media/webdisplay/WebDisplayKeyboard.h"
#include "tools/media/webdisplay/WebDisplayStream.h"
#include "tools/media/webview/WebViewLowerThreadPriority.h"
#include "tools/media/webview/WebViewManager.h"
#include "world/interaction/input/XRInput.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::media {

using browser::WebSurface;

namespace {

/// The app's one gate: screens make their browsers one after another.
struct BrowserGate {
    bool displayBrowserInitializing = false;
    // The holder's identity matters as much as the flag: only this screen can open the gate again,
    // and a newer start of the same screen may pass while the older one still holds it.
    Ref<WebDisplay> displayCurrentlyCreatingWebView;
};

BrowserGate& Gate() {
    return Slot<BrowserGate>();
}

/// Pixels a metre, so that a page is about 2160 pixels across whatever the screen's size.
float ResolutionFor(Vec2 scale) {
    // The longer side decides. A side of 1.8 m gives 3.6 / 1.8 * 600 = 1200 pixels a metre, and
    // 1.8 * 1200 = 2160 pixels across. Very small or very large screens leave that figure because
    // of the clamp, and a scale of zero takes the minimum instead of dividing by it.
    const float side = std::max(scale.x, scale.y);
    if (side <= 0) return WebSurface::kMinResolution;
    return std::clamp(std::floor(3.6f / side * 600), WebSurface::kMinResolution, WebSurface::kMaxResolution);
}

}  // namespace

// Creation.

void WebDisplay::OnCreate() {
    _webDisplayKeyboard = Get<WebDisplayKeyboard>();
    _webDisplayStream = Get<WebDisplayStream>();
    // The nearest facade above wins; the search of the whole tree is only the fallback. With
    // neither, the face still works but sends nothing to the room.
    _displayFacade = GetNode().GetInParents<IDisplayFacade>(scene::Search::All);
    if (!_displayFacade) _displayFacade = GetNode().Root().GetInChildren<IDisplayFacade>(scene::Search::All);
}

void WebDisplay::OnStart() {
    const auto& config = session::Workspace::Loaded().Config;
    // Without a loaded config the buttons stay; only a config that says no takes them away.
    if (config && !config->browser) _removeBrowserButtons();
}

// The menu is found through the first button, so an empty list or a null first entry leaves the
// menu untouched.
void WebDisplay::_removeBrowserButtons() {
    if (webViewButtons.empty() || !webViewButtons.front()) return;
    Ref<widgets::MenuView> menu = webViewButtons.front()->GetInParents<widgets::MenuView>(scene::Search::All);
    if (!menu) return;
    auto& items = menu->itemObjects;
    // Runs backwards, so that erasing an item does not shift those still to be looked at. The
    // break after an erase is needed too, since index i then names another item or none.
    for (size_t i = items.size(); i-- > 0;) {
        for (size_t b = webViewButtons.size(); b-- > 0;) {
            const Ref<scene::Node>& button = webViewButtons[b];
            if (!button || !items[i].menuViewItem || &items[i].menuViewItem->GetNode() != button.Get()) continue;
            items.erase(items.begin() + ptrdiff_t(i));
            button->SetActive(false);
            break;
        }
    }
}

// Initialisation.

void WebDisplay::Init(std::shared_ptr<model::MediaNode> mediaNode) {
    // A newer node replaces the one that an earlier start was still making its browser for.
    if (_localDisplayInitializing) _cancellation.Cancel();
    _cancellation = CancelSource();
    _currentMediaNode = std::move(mediaNode);
    _initialisation = _init(_cancellation.Token(), ++_initRun);
}

// The run number tells this start from later ones of the same screen, which share the gate and the
// flag with it.
Task<> WebDisplay::_init(CancelToken token, int run) {
    try {
        while (!WebViewManager::IsInitialized()) co_await Seconds(kPollSeconds, token);
        while (!voice::DissonanceHandler::isRunning()) co_await Seconds(kPollSeconds, token);
        if (_mainWebViewPrefab) {
            co_await _mainWebViewPrefab->Initialized();
            token.ThrowIfCancelled();
            // The start that made it may have given way to this one before it could set it up.
            _setUpSurface();
        } else {
            _localDisplayInitializing = true;
            BrowserGate& gate = Gate();
            // Polls once a second while another screen holds the gate. A destroyed holder opens it
            // in OnDestroy, so the queue moves on.
            while (gate.displayBrowserInitializing && gate.displayCurrentlyCreatingWebView.Get() != this) {
                co_await Seconds(kGateSeconds, token);
            }
            gate.displayBrowserInitializing = true;
            gate.displayCurrentlyCreatingWebView = this;
            if (!token.IsCancelled()) co_await _createWebView(token);
            _releaseGate();
            _localDisplayInitializing = false;
        }
        if (!token.IsCancelled() && _mainWebViewPrefab) {
            Show();
            _enableInput(true);
            _renderer = _mainWebViewPrefab->Screen();
        }
    } catch (const Cancelled&) {
    } catch (const std::exception& error) {
        Log::Error("[WebDisplay] Init failed: {}", error.what());
    }
    // A later start has the gate and the flag to itself.
    if (run == _initRun) {
        // Reached after success, cancellation and failure alike, so a failed start does not block
        // the other screens. An overtaken run must skip it: the gate knows only the screen, and
        // the older run would open it under the newer one.
        _releaseGate();
        _localDisplayInitializing = false;
    }
}

Task<> WebDisplay::_createWebView(CancelToken token) {
    const Vec3 scale = GetNode().LocalScale();
    WebSurface& surface = browser::AddWebSurface(GetNode(), "WebViewPrefab", {scale.x, scale.y});
    // Below the face's scale, at its own size in metres.
    surface.GetNode().SetLocalScale({scale.x != 0 ? 1 / scale.x : 1, scale.y != 0 ? 1 / scale.y : 1, 1});
    surface.dragMode = browser::DragMode::DragToScroll;
    surface.hoveringEnabled = true;
    surface.resolution = ResolutionFor({scale.x, scale.y});
    // Stored before the wait, so that a start arriving meanwhile finds this surface and waits for
    // it instead of making a second one.
    _mainWebViewPrefab = surface;
    WebViewManager::FixAndroidInputSystem();
    co_await surface.Initialized();
    token.ThrowIfCancelled();
    if (_cancellation.IsCancelled()) {
        surface.GetNode().SetActive(false);
        co_return;
    }
    _setUpSurface();
}

void WebDisplay::_setUpSurface() {
    // Both paths of _init may come here for one surface; the flag keeps the handlers from being
    // added twice. It is set only once there is a page, and _tearDownSurface clears it for the
    // next surface.
    if (_isSurfaceSetUp || !Page()) return;
    _isSurfaceSetUp = true;
    WebSurface& surface = *_mainWebViewPrefab;
    browser::IWebPage& page = *surface.Page();
    if (startMuted) page.AddScriptForEachLoad(std::string(kMuteScript));
    page.OnAddressChanged.Add(this, &WebDisplay::_onUrlChanged);
    page.OnFrame.Add(this, [this] { _hasNewFrame = true; });
    page.OnLoaded.Add(this, [this] { ++_loads; });
    // A failed load counts as well, or _followSlideshow would go on waiting after an error.
    page.OnLoadFailed.Add(this, [this] { ++_loads; });
    surface.OwnPointerDetector()->SetEnabled(false);
    // The page's processes give way to the app's frame loop.
    surface.GetNode().Add<WebViewLowerThreadPriority>();
}

void WebDisplay::_releaseGate() {
    BrowserGate& gate = Gate();
    // Does nothing for a screen that is not the holder, which lets OnDestroy and the end of _init
    // call it without asking.
    if (gate.displayCurrentlyCreatingWebView.Get() != this) return;
    gate.displayBrowserInitializing = false;
    gate.displayCurrentlyCreatingWebView = {};
}

// Showing and hiding.

void WebDisplay::Show() {
    // The sharing flags are cleared before _checkSlideshow below, which may set them again for the
    // new address.
    synced = syncNextClick = slideShow = _isRemoteUrlChange = false;
    _enableInput(true);
    if (!_mainWebViewPrefab || !Page()) return;

    WebSurface& surface = *_mainWebViewPrefab;
    surface.GetNode().SetActive(true);
    if (!_originalPointer) _originalPointer = surface.OwnPointerDetector();
    surface.SetPointerDetector(inputDetector);
    Page()->SetRendering(true);
    // Clicks reach the page through this face.
    surface.clickingEnabled = false;
    // Drops earlier subscriptions first, so a repeated Show does not double the pointer events.
    _subscribePointer(true);
    _switchMaterial();

    const std::string url = _currentMediaNode ? _currentMediaNode->FilePath : "";
    _checkSlideshow(url);
    // Started before Load, so that its starting count cannot already include the page requested
    // next.
    _slideshowFollow = _followSlideshow(_cancellation.Token());
    if (!url.empty() && !_isDisposed()) Page()->Load(url);
    if (_webDisplayStream) _webDisplayStream->OnUploaded = {this, &WebDisplay::OnStreamUploaded};
    SetSize({});

    _webDisplayActive = true;
    // A second Show would otherwise leave two repeating checks running.
    CancelCalls("CheckIsVisibleInView");
    _checkIsVisibleInView();
    CallEvery("CheckIsVisibleInView", kPollSeconds, kPollSeconds, {this, &WebDisplay::_checkIsVisibleInView});
}

Task<> WebDisplay::_followSlideshow(CancelToken token) {
    const int loads = _loads;
    co_await Until([this, loads] { return _loads != loads; }, token);
    // Read after the load has ended, since an address change during it may have altered slideShow.
    if (slideShow) syncNextClick = true;
}

void WebDisplay::Hide() {
    _webDisplayActive = false;
    _pageLoadWaitSource.Cancel();
    _enableInput(false);
    // While the browser is being made, the node is kept because the Show at the end of _init takes
    // its address from it.
    if (!_localDisplayInitializing) _currentMediaNode.reset();
    synced = syncNextClick = slideShow = _isRemoteUrlChange = false;
    _lastUrl.clear();
    // Must come before the teardown, as it needs the surface to take the texture off.
    _restoreMaterial();
    // A browser on its way is kept: it is shown with the node once it is ready.
    if (!_localDisplayInitializing) _tearDownSurface();
    if (_webDisplayKeyboard) _webDisplayKeyboard->DetachKeyboard();
    if (_webDisplayStream) {
        _webDisplayStream->OnUploaded = {};
        _webDisplayStream->StopStreaming();
    }
    CancelCalls("StopSyncNextClick");
    CancelCalls("CheckIsVisibleInView");
}

void WebDisplay::_tearDownSurface() {
    // Stands before the early return, so the screen's detector is let go even when there is no
    // surface.
    _subscribePointer(false);
    if (!_mainWebViewPrefab) return;
    if (browser::IWebPage* page = Page()) {
        page->StopLoading();
        page->RunScript(std::string(kPauseScript));
        page->SetRendering(false);
    }
    _mainWebViewPrefab->GetNode().SetActive(false);
    // The screen's detector is lent to the surface; its own one goes back before the node is
    // destroyed.
    if (_originalPointer) _mainWebViewPrefab->SetPointerDetector(_originalPointer);
    _mainWebViewPrefab->GetNode().Destroy();
    // An empty reference makes the next Init create a new surface rather than wait for this one.
    _mainWebViewPrefab = {};
    _isSurfaceSetUp = false;
    _originalPointer = {};
    _renderer = {};
    _slideshowFollow.Cancel();
}

void WebDisplay::_enableInput(bool enabled) {
    if (inputDetector) inputDetector->SetEnabled(enabled);
    if (touchInput) touchInput->SetEnabled(enabled);
}

void WebDisplay::SetSize(Vec2) {
    if (!_mainWebViewPrefab) return;
    const Vec3 scale = GetNode().LocalScale();
    _mainWebViewPrefab->GetNode().SetLocalScale({scale.x != 0 ? 1 / scale.x : 1, scale.y != 0 ? 1 / scale.y : 1, 1});
    _mainWebViewPrefab->Resize({scale.x, scale.y});
}

// The copy of the page.

void WebDisplay::_switchMaterial() {
    browser::IWebPage* page = Page();
    if (!page) return;
    // Trilinear filtering reads between mipmap levels, so the filter below follows this choice.
    const bool mipmaps = textureMipMapped && !core::DeviceInfo::IsLowEndDevice();
    _renderTexture = std::make_shared<graphics::RenderTexture>(
        graphics::TextureLayout{.width = page->Width(), .height = page->Height(), .mipmaps = mipmaps});
    _renderTexture->filter = mipmaps ? graphics::Filter::Trilinear : graphics::Filter::Bilinear;
    _renderTexture->wrap = graphics::Wrap::Clamp;
    _mainWebViewPrefab->SetShownTexture(_renderTexture);
    // The new texture is empty. Without this a still page, which sends no further frames, would
    // never be copied into it.
    _hasNewFrame = true;
}

void WebDisplay::_restoreMaterial() {
    if (_mainWebViewPrefab) _mainWebViewPrefab->SetShownTexture(nullptr);
    _renderTexture.reset();
}

void WebDisplay::_blit() {
    browser::IWebPage* page = Page();
    // The exchange stands last, so a waiting frame is used up only when there is a page and a
    // texture to copy into.
    if (!_renderTexture || !page || !std::exchange(_hasNewFrame, false)) return;
    const std::shared_ptr<graphics::Texture>& picture = page->Picture();
    // After a resize this makes a new texture and raises the flag again, so the next update copies
    // once more.
    if (_renderTexture->Width() != page->Width() || _renderTexture->Height() != page->Height()) _switchMaterial();
    try {
        graphics::Blit(picture, *_renderTexture);
    } catch (const graphics::GraphicsError& error) {
        // Without a GPU the page shows as it is, without mipmaps.
        Log::Warning("[WebDisplay] The page is shown without its copy: {}", error.what());
        // Dropping the texture also stops further attempts: _blit returns at its first test until
        // _switchMaterial runs again.
        _restoreMaterial();
    }
}

void WebDisplay::OnUpdate() {
    // Out of view the frame flag stays raised, so the first update back in view copies the latest
    // picture.
    if (_webDisplayActive && _isVisibleInView) _blit();
    if (_isPointerInside && _mainWebViewPrefab) {
        using interaction::XRInput;
        const bool inPage = XRInput::Get(XRInput::Button::Two, XRInput::Controller::BothControllers);
        _mainWebViewPrefab->dragMode = inPage ? browser::DragMode::DragWithinPage : browser::DragMode::DragToScroll;
    }
}

// Rendering only in view.

void WebDisplay::_checkIsVisibleInView() {
    if (!_renderer || !_mainWebViewPrefab || !Page()) return;
    // A stream's host counts as in view wherever the camera looks, so its page goes on rendering.
    // Without a camera any other screen counts as out of view.
    bool visible = _webDisplayStream && _webDisplayStream->IsHost();
    if (!visible) {
        const Ref<graphics::Camera> camera = view::CameraManager::CurrentCamera();
        visible = camera && camera->GetFrustum().Intersects(_renderer->WorldBounds());
    }
    // The page is told only on a change, so a state set through SetRenderingEnabled lasts until
    // visibility next flips.
    if (visible != _isVisibleInView && !_isDisposed()) Page()->SetRendering(visible);
    _isVisibleInView = visible;
}

void WebDisplay::SetRenderingEnabled(bool enabled) {
    if (_isDisposed()) return;
    Page()->SetRendering(enabled);
    if (_renderer) _renderer->SetEnabled(enabled);
}

browser::IWebPage* WebDisplay::Page() const {
    return _mainWebViewPrefab ? _mainWebViewPrefab->Page() : nullptr;
}

bool WebDisplay::_isDisposed() const {
    // Also true before a surface has its page, not only after it is gone.
    return Page() == nullptr;
}

void WebDisplay::OnDestroy() {
    _webDisplayActive = false;
    _pageLoadWaitSource.Cancel();
    // Stops the coroutines that wait on this token; the gate is then opened for the screens still
    // queuing.
    _cancellation.Cancel();
    _releaseGate();
    _subscribePointer(false);
    if (browser::IWebPage* page = Page()) {
        page->StopLoading();
        page->SetRendering(false);
    }
}

void WebDisplay::ListFields(Fields& fields) {
    ATRIUM_FIELDS(inputDetector, touchInput, startMuted, textureMipMapped, webViewButtons);
}

}  // namespace atrium::media

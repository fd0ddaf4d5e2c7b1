/*
 * Runs the panel's page from start-up until the room is left. `OnStart` launches `_startUp`, which
 * waits for the browser and the voice chat, makes the main surface, has the keyboard set up,
 * clears the served screen, loads the start page and last begins the visibility checks. The
 * surface can vanish during a wait, so later steps ask `MainWebView` again instead of keeping a
 * pointer. Load events write `_loadOutcome`, which `_startUp` and `_blank` reset and then poll.
 * `_currentWebview` is the focused page, and `_focus` points the keyboard at it as well.
 */
#include "tools/media/panel/WebView.h"

#include <cmath>

#include "foundation/model/media/MediaNode.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/App.h"
#include "platform/base/Random.h"
#include "platform/browser/PointerDetector.h"
#include "platform/browser/WebSurface.h"
#include "platform/canvas/Image.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/scene/Layers.h"
#include "tools/media/DisplayControls.h"
#include "tools/media/mirrors/WebClone.h"
#include "tools/media/panel/PanelButton.h"
#include "tools/media/slides/SlideshowManager.h"
#include "tools/media/webview/WebViewManager.h"
#include "tools/media/webview/WebViewTouchInput.h"
#include "world/room/Connection.h"
#include "world/room/IVoiceControl.h"

namespace atrium::media {

using browser::WebSurface;
using scene::Node;

namespace {

constexpr float kPollSeconds = 0.2f;
constexpr float kDisplayWaitSeconds = 1.5f;
constexpr float kVisibilityStart = 2, kVisibilityPeriod = 0.2f;

bool IsDebugBuild() {
    return App::Current().Options().isDebugBuild;
}

bool IsVoiceRunning() {
    // Without a voice chat there is nothing to wait for.
    const auto* voice = FindPort<room::IVoiceControl>();
    return !voice || voice->IsRunning();
}

}  // namespace

void WebView::_addTouch(WebSurface& surface) {
    AddTouchInput(surface);
    // Gathers the detectors anew, so that this surface's own are switched with the panel's
    // visibility too.
    _findInputDetectors();
}

Ref<Node> WebView::MainWebViewPrefab() const {
    return _mainWebViewPrefab ? Ref<Node>(_mainWebViewPrefab->GetNode()) : Ref<Node>();
}

browser::IWebPage* WebView::MainWebView() const {
    return _mainWebViewPrefab ? _mainWebViewPrefab->Page() : nullptr;
}

void WebView::OnCreate() {
    if (m_PreviewPlane) m_PreviewPlane->SetActive(false);
    // Without a session config the address set on the component stays.
    if (const auto& config = session::SessionManager::Current().SessionConfig) _defaultUrl = config->browserStartUrl;
    room::Connection::Current().OnLeave.Add(this, &WebView::_onLeave);
}

void WebView::OnStart() {
    _startUpTask = _startUp();
}

void WebView::OnEnable() {
    _camera = graphics::Camera::Main();
    // There is no surface yet at the first enabling; `_startUp` sets the renderer then.
    if (_mainWebViewPrefab) _renderer = _mainWebViewPrefab->Screen();
    // A panel that is shown again looks again whether it is in view, once it has its page.
    if (_currentWebview)
        CallEvery("_checkVisibility", kVisibilityPeriod, kVisibilityPeriod, {this, &WebView::_checkVisibility});
}

void WebView::OnDisable() {
    CancelCalls("_checkVisibility");
}

void WebView::OnDestroy() {
    room::Connection::Current().OnLeave.RemoveAll(this);
    // This subscription is made in `_setUpKeyboard`.
    session::SessionManager::Current().OnSlideshowsUpdated.RemoveAll(this);
}

Task<> WebView::_startUp() {
    // The panels of a scene start their browsers one after the other.
    co_await Seconds(0.05);
    // Between 0.1 and 2 seconds, drawn separately by each panel, which spreads their starts.
    co_await Seconds(Random::Current().Range(100, 2000) / 1000.0);
    Log::Info("Load Browser - {}", GetNode().name);
    while (!WebViewManager::IsInitialized()) co_await Seconds(kPollSeconds);
    while (!IsVoiceRunning()) co_await Seconds(kPollSeconds);

    WebSurface& surface = browser::AddWebSurface(GetNode(), "MainWebView", WebViewSize);
    // Set before `_addTouch`, because `_findInputDetectors` returns early without it.
    _mainWebViewPrefab = surface;
    _addTouch(surface);
    surface.scrollSensitivity *= ScrollSpeed;
    // About 1440 pixels across, however wide the panel is.
    const float resolution = std::floor(ResolutionScale * ((3.6f / WebViewSize.x) * 400.f));
    // In pixels per metre: at the default width of 2 this is 3.6 / 2 * 400 = 720, so 1440 across.
    surface.SetResolution(resolution);
    Log::Info("{0} size: {1}", GetNode().name, resolution);
    co_await surface.Initialized();

    browser::IWebPage& page = *surface.Page();
    // Added before the first load, so that the start page is muted as well.
    if (startMuted) page.AddScriptForEachLoad(std::string(MuteMedia));
    surface.Resize(WebViewSize);
    page.OnAddressChanged.Add(this, &WebView::_onUrlChanged);
    // An empty text means success, while no value at all means that the load is still under way.
    page.OnLoaded.Add(this, [this](const std::string&) { _loadOutcome = std::string(); });
    page.OnLoadFailed.Add(this, [this](const std::string& address, const std::string& error) { _loadOutcome = error; });

    if (ActivateKeyboard) {
        _setUpKeyboard();
        while (!_keyboard || !_keyboardSurface()) co_await Seconds(0.1);
        // Only the keys' surface is waited for; the control bar is built later, on its own delay.
        co_await _keyboardSurface()->Initialized();
    }
    // The page goes with its surface, which `Dispose` may have taken away meanwhile.
    if (!MainWebView()) co_return;
    if (!_enableVideo) MainWebView()->AddScriptForEachLoad(std::string(DisableVideo1));

    bool showsOwnMedia = false;
    if (targetDisplay) {
        // What the screen shows is asked only after this pause, which leaves it time to get its
        // media.
        co_await Seconds(kDisplayWaitSeconds);
        showsOwnMedia = _displayShowsOwnMedia();
    }
    // Web clones stay visible here; the home button hides them too.
    if (targetDisplay && !showsOwnMedia) _hideDisplayParts(false);
    const Ref<SlideshowManager> slideshows = Get<SlideshowManager>();
    if (!showsOwnMedia && slideshows) {
        // Set before `Init`, so that the slideshow starts with the panel's video setting.
        slideshows->allowMedia = _enableVideo;
        slideshows->Init();
    }

    // A room that was left in its slideshow gets its page from the slideshow mode.
    const auto& saved = session::SessionManager::Current().ToolConfig;
    // A screen with media of its own rules the slideshow out, so the start page is loaded even if
    // the room was saved in its slideshow.
    const bool slideshowFromRoom =
        !showsOwnMedia && saved && saved->browserConfig && saved->browserConfig->browserSlideshowEnabled;
    // Forgets earlier loads; otherwise the loop below could end on an old result.
    _loadOutcome.reset();
    if (!MainWebView()) co_return;
    // A workspace without a start page leaves the page blank.
    if (!slideshowFromRoom && !_defaultUrl.empty()) {
        if (IsDebugBuild()) Log::Info("Load {}", _defaultUrl);
        MainWebView()->Load(_defaultUrl);
        while (!_loadOutcome && MainWebView()) co_await NextFrame();
        // No value here means that the page went away while loading, which is not reported as an
        // error.
        if (_loadOutcome && !_loadOutcome->empty())
            Log::Error("The browser panel {} could not load its start page {}: {}", GetNode().name, _defaultUrl,
                       *_loadOutcome);
    }

    if (!_mainWebViewPrefab) co_return;
    _focus(MainWebView());
    _renderer = _mainWebViewPrefab->Screen();
    _findInputDetectors();
    // Starts after 2 seconds and repeats every 0.2. `OnEnable` starts the checks itself only when
    // `_currentWebview` is set, which `_focus` has just done.
    CallEvery("_checkVisibility", kVisibilityStart, kVisibilityPeriod, {this, &WebView::_checkVisibility});
}

namespace {

bool IsWebClone(const IDisplay& part) {
    return dynamic_cast<const WebClone*>(&part) != nullptr;
}

}  // namespace

bool WebView::_hasDisplayControl() const {
    return targetDisplay && targetDisplay->GetInChildren<IDisplayFacade>(scene::Search::All);
}

std::shared_ptr<model::MediaNode> WebView::_displayedMedia() const {
    const Ref<IDisplayFacade> control =
        targetDisplay ? targetDisplay->GetInChildren<IDisplayFacade>(scene::Search::All) : nullptr;
    return control ? control->CurrentMedia() : nullptr;
}

bool WebView::_displayShowsOwnMedia() const {
    const std::shared_ptr<model::MediaNode> media = _displayedMedia();
    // An empty screen and a web clone do not count as media of its own.
    if (!media || media->MediaType == model::MediaType::WebClone) return false;
    const auto& account = session::SessionManager::Current().AccountObject;
    // The account's poster is only a placeholder, so a screen that shows it gives way to the page.
    // Without an account there is no poster to compare with, and the media counts as the screen's
    // own.
    return !account || media->FilePath != account->videodisplayposter;
}

void WebView::_hideDisplayParts(bool clonesToo) const {
    if (!targetDisplay) return;
    for (const Ref<IDisplay>& part : targetDisplay->GetAllInChildren<IDisplay>(scene::Search::All)) {
        if (!clonesToo && IsWebClone(*part)) continue;
        part->Hide();
    }
}

void WebView::_focus(browser::IWebPage* page) {
    // Focusing the same page again does not take its focus away first.
    if (_currentWebview && _currentWebview != page) _currentWebview->SetFocus(false);
    _currentWebview = page;
    // With null the old page loses its focus, but the keyboard keeps its target.
    if (!page) return;
    page->SetFocus(true);
    _focusKeyboard(page);
}

void WebView::_findInputDetectors() {
    // The page, the bar, the keys and the buttons all stand below the page's surface.
    if (!_mainWebViewPrefab) return;
    Node& surfaces = _mainWebViewPrefab->GetNode();
    // Replaces the whole list, so whoever adds a surface or a button below must call this again.
    _inputDetectors = surfaces.GetAllInChildren<browser::PointerDetector>(scene::Search::All);
    // Fingers touch the surfaces' volumes, and rays pass through them to the pages and the buttons.
    for (const Ref<Node>& node : surfaces.Tree())
        node->SetLayer(node->Get<WebViewTouchInput>() ? scene::layer::kIgnoreRaycast : GetNode().Layer());
}

void WebView::_checkVisibility() {
    // The user's camera of the moment: the app's cameras come and go with its scenes.
    if (const Ref<graphics::Camera> main = graphics::Camera::Main()) _camera = main;
    // Without a camera or a renderer the last result stands, and the detectors stay as they are.
    if (!_camera || !_renderer) return;
    // Tests the bounds against the camera's view only: a panel partly in view counts as visible,
    // and so does one behind a wall.
    isVisible = _camera->GetFrustum().Intersects(_renderer->WorldBounds());
    // A panel out of view takes no pointer or touch.
    for (const Ref<browser::PointerDetector>& detector : _inputDetectors) {
        if (detector && detector->IsEnabled() != isVisible) detector->SetEnabled(isVisible);
    }
}

void WebView::_onLeave() {
    if (MainWebView()) _blank();
}

Task<> WebView::_blank() {
    // Not checked here, so callers must make sure that there is a page, as `_onLeave` does. The
    // pointer is used only before the first wait; afterwards the page is fetched again.
    browser::IWebPage* page = MainWebView();
    _loadOutcome.reset();
    page->Load("about:blank");
    while (!_loadOutcome && MainWebView()) co_await NextFrame();
    if (MainWebView()) MainWebView()->StopLoading();
}

void WebView::TintSlideshowButton(Color color) {
    // A colour that comes before the button is built is dropped, not kept for later.
    const Ref<PanelButton> button = _slideshowButton ? _slideshowButton->Get<PanelButton>() : nullptr;
    if (button && button->cap) button->cap->SetColor(color);
}

void WebView::ListFields(Fields& fields) {
    ATRIUM_FIELDS(ActivateKeyboard, ActivateControls, HomeButtonPrefab, StreamButtonPrefab, SlideshowButtonPrefab,
                  targetDisplay, WebViewSize, ResolutionScale, ScrollSpeed, KeyboardScale, ControlScale, m_PreviewPlane,
                  startMuted, _enableVideo, _defaultUrl);
}

}  // namespace atrium::media

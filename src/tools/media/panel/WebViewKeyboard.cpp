/*
 * Builds the keyboard under the page with a column of buttons beside it, and carries out their
 * presses. `_setUpKeyboard` waits for the keyboard, gives it touch input, schedules the control
 * bar and adds the home and stream buttons. The slideshow button needs the session's slideshows,
 * so it is tried at once and again at each update. Presses arrive through the `OnDown` of the
 * buttons' triggers. `Dispose` takes down the keyboard, the bar and the page together.
 */
#include "foundation/model/media/MediaNode.h"
#include "foundation/session/SessionManager.h"
#include "foundation/view/analytics/Analytics.h"
#include "platform/base/App.h"
#include "platform/browser/Keyboard.h"
#include "platform/browser/WebSurface.h"
#include "platform/canvas/PointerEvents.h"
#include "tools/media/DisplayControls.h"
#include "tools/media/panel/PanelButton.h"
#include "tools/media/panel/WebView.h"
#include "tools/media/panel/WebviewStreamManager.h"
#include "tools/media/webview/WebViewTouchInput.h"

namespace atrium::media {

using scene::Node;

namespace {

constexpr float kKeyboardResolution = 1300;
constexpr float kControlsDelay = 1.5f;

bool IsDebugBuild() {
    return App::Current().Options().isDebugBuild;
}

}  // namespace

Task<> WebView::_setUpKeyboard() {
    if (IsDebugBuild()) Log::Info("Load Keyboard - {}", GetNode().name);
    // Its top a quarter of the page's height below the page.
    const float height = WebViewSize.y, keyboardHeight = browser::Keyboard::kSize.y * KeyboardScale;
    // For the default page height of 1.5 the top edge is at -0.75 - 0.375 = -1.125, and the centre
    // half a keyboard lower.
    browser::Keyboard& keyboard = browser::AddKeyboard(_mainWebViewPrefab->GetNode(), "Keyboard",
                                                       {0, -height / 2 - 0.25f * height - keyboardHeight / 2, 0});
    keyboard.OnKeyPressed.Add(this, &WebView::_onKeyPressed);
    // Stored before the wait, so that `Dispose` can already find the keyboard; `_startUp` polls
    // this field as well.
    _keyboard = keyboard;
    co_await keyboard.Initialized();

    browser::WebSurface& keys = *keyboard.Surface();
    keys.SetResolution(kKeyboardResolution);
    _addTouch(keys);
    // The bar begins 1.5 seconds later, and the buttons below do not wait for it.
    if (ActivateControls) CallAfter("_setUpControls", kControlsDelay, [this] { _controlsTask = _setUpControls(); });
    keyboard.GetNode().SetLocalScale(Vec3(KeyboardScale));

    _homeButton = _addButton(HomeButtonPrefab, "HomeButton");
    // `_addButton` gives nothing back without a template, so a panel may have no home button.
    if (_homeButton) _homeButton->Get<canvas::PointerTrigger>()->OnDown.Add(this, [this](auto&) { _onHome(); });
    if (StreamButtonPrefab) {
        _streamButton = _addButton(StreamButtonPrefab, "StreamButton");
        _streamManager = Get<WebviewStreamManager>();
        // The manager gets the button too, while its presses are handled here.
        if (_streamManager) _streamManager->button = _streamButton;
        _streamButton->Get<canvas::PointerTrigger>()->OnDown.Add(this, [this](auto&) { _onStream(); });
    }
    // The workspace's slideshows may be known now, or come later.
    _addSlideshowButton();
    session::SessionManager::Current().OnSlideshowsUpdated.Add(this, &WebView::_onSlideshowsUpdated);
    _findInputDetectors();
}

/// In a column beside the keys, from the top: home, stream and slideshow.
Ref<Node> WebView::_addButton(const scene::Template& prefab, const std::string& name) {
    if (!prefab || !_keyboard) return {};
    // A name other than the first two lands in the third row.
    const int row = name == "HomeButton" ? 0 : name == "StreamButton" ? 1 : 2;
    const Vec2 keys = browser::Keyboard::kSize;
    // Before the keyboard's scale, the centres lie 0.0256, 0.0768 and 0.128 below the top of the
    // keys: 0.032 times 0.8, 2.4 and 4.
    const Vec3 place{keys.x / 2 + PanelButton::kDiameter, keys.y / 2 - PanelButton::kDiameter * (0.8f + 1.6f * row), 0};
    Node& button = scene::Instantiate(prefab, {.parent = _keyboard->GetNode()});
    button.name = name;
    button.SetLocalPosition(place);
    // Callers use the trigger without a check, so it is ensured here even for a template that
    // brings none.
    button.GetOrAdd<canvas::PointerTrigger>();
    return button;
}

void WebView::_onSlideshowsUpdated(const model::SlideshowsResult&) {
    _addSlideshowButton();
}

void WebView::_addSlideshowButton() {
    const auto& slideshows = session::SessionManager::Current().Slideshows;
    // An existing button ends this, so repeated updates never build a second one.
    if (!SlideshowButtonPrefab || !slideshows || slideshows->count <= 0 || _slideshowButton) return;
    _slideshowButton = _addButton(SlideshowButtonPrefab, "SlideshowButton");
    _slideshowButton->Get<canvas::PointerTrigger>()->OnDown.Add(this, [this](auto&) { _onSlideshowPressed(); });
    // The button may come long after set-up, so its detectors and its layer are taken care of
    // again.
    _findInputDetectors();
}

void WebView::_onSlideshowPressed() {
    // What the button does to the page is the slideshow mode's.
    if (const Ref<view::Analytics>& analytics = view::Analytics::Instance()) analytics->ReportSlideshow();
}

void WebView::_onHome() {
    if (IsDebugBuild()) Log::Info("Go Home");
    if (browser::IWebPage* page = MainWebView()) page->Load(_defaultUrl);
    // A screen that shows this panel's stream or a clone of it stays as it is.
    if (!_hasDisplayControl()) return;
    if (const auto media = _displayedMedia();
        media && (media->MediaType == model::MediaType::WebStream || media->MediaType == model::MediaType::WebClone))
        return;
    // Reached when the screen shows nothing or other media. Going home thus also hides the
    // screen's own media, which start-up leaves alone.
    _hideDisplayParts(true);
    Log::Info("Set correct display type");
}

void WebView::_onStream() {
    if (IsDebugBuild()) Log::Info("Toggle Stream");
    if (!_streamManager) return;
    // The host's button stops the stream; for anyone else it starts one.
    if (_streamManager->isHost) {
        _streamManager->StopStreaming();
    } else {
        _streamManager->StartStreaming();
    }
}

void WebView::_focusKeyboard(browser::IWebPage* page) {
    // Nothing is remembered while there is no keyboard; `_startUp` focuses the page only after the
    // keys are ready.
    if (_keyboard) _keyboard->SetTarget(page);
}

Ref<browser::WebSurface> WebView::_keyboardSurface() const {
    return _keyboard ? _keyboard->Surface() : nullptr;
}

void WebView::Dispose() {
    // The keyboard's target and `_currentWebview` are plain pointers to pages that go with their
    // surfaces, so both are cleared before anything is destroyed.
    if (_keyboard) _keyboard->SetTarget(nullptr);
    _currentWebview = nullptr;
    if (_controlsWebViewPrefab) _controlsWebViewPrefab->GetNode().Destroy();
    if (_keyboard) _keyboard->GetNode().Destroy();
    // Last, because the bar and the keyboard stand below this node.
    if (_mainWebViewPrefab) _mainWebViewPrefab->GetNode().Destroy();
}

}  // namespace atrium::media

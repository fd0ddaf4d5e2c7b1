#include "platform/base/App.h"
#include "platform/base/Json.h"
#include "platform/browser/WebSurface.h"
#include "tools/media/panel/WebView.h"
#include "tools/media/webdisplay/WebDisplayKeyboard.h"
#include "tools/media/webview/WebViewTouchInput.h"

namespace atrium::media {

using browser::WebSurface;

namespace {

/// Of the bar, in metres before it is scaled.
constexpr Vec2 kControlsSize{0.6f, 0.05f};
constexpr float kControlsResolution = 1300;
constexpr float kRefreshSeconds = 1;

}  // namespace

Task<> WebView::_setUpControls() {
    if (App::Current().Options().isDebugBuild) Log::Info("Load Controls - {}", GetNode().name);
    const float height = WebViewSize.y;
    // Its top a tenth of the page's height below the page.
    const float barHeight = kControlsSize.y * ControlScale;
    WebSurface& bar = browser::AddWebSurface(_mainWebViewPrefab->GetNode(), "Controls", kControlsSize,
                                             {0, -height / 2 - height / 10 - barHeight / 2, 0});
    bar.GetNode().SetLocalScale(Vec3(ControlScale));
    bar.dragMode = browser::DragMode::Disabled;
    bar.SetResolution(kControlsResolution);
    _controlsWebViewPrefab = bar;
    _addTouch(bar);
    co_await bar.Initialized();

    browser::IWebPage& page = *bar.Page();
    page.SetTransparent(true);
    page.OnMessage.Add(this, &WebView::_onBarMessage);
    bar.OnClicked.Add(this, [this](Vec2) {
        if (_controlsWebViewPrefab) _focus(_controlsWebViewPrefab->Page());
    });
    // The subscription refers into this frame, and so lapses with it: the bar may close before its page loads.
    const auto frame = co_await ThisFrame();
    bool loaded = false;
    page.OnLoaded.Add({frame, [&loaded](const std::string&) { loaded = true; }});
    page.LoadHtml(std::string(CONTROLS_HTML));
    _findInputDetectors();
    // The bar hears the host only once it has its page.
    while (!loaded) co_await NextFrame();
    _setUrl(MainWebView() && !MainWebView()->Address().empty() ? MainWebView()->Address() : _defaultUrl);
}

void WebView::_onBarMessage(const std::string& json) {
    const std::optional<InputMessage> message = InputMessage::Parse(json);
    if (!message) return;
    messageObject = *message;
    browser::IWebPage* page = MainWebView();
    if (!page) return;
    if (message->type == GoBack) {
        page->GoBack();
    } else if (message->type == GoForward) {
        page->GoForward();
    } else if (message->type == GoUrl) {
        page->Load(message->value);
        _focus(page);
    } else if (message->type == ClearUrl) {
        _setUrl({});
    }
}

void WebView::_sendToBar(const Value::Map& message) {
    if (browser::IWebPage* bar = _controlsWebViewPrefab ? _controlsWebViewPrefab->Page() : nullptr)
        bar->PostMessage(WriteJson(Value(message)));
}

void WebView::_setUrl(const std::string& url) {
    _sendToBar({{"type", "SET_URL"}, {"url", url}});
}

void WebView::_onUrlChanged(const std::string& url) {
    _setUrl(url);
    // After a moment, when the page's history has caught up.
    if (!IsCallPending("_buttonRefreshTimer"))
        CallAfter("_buttonRefreshTimer", kRefreshSeconds, {this, &WebView::_refreshButtons});
}

void WebView::_refreshButtons() {
    if (MainWebView()) _history = _askHistory();
}

Task<> WebView::_askHistory() {
    const bool canGoBack = co_await MainWebView()->CanGoBack();
    if (!MainWebView()) co_return;
    const bool canGoForward = co_await MainWebView()->CanGoForward();
    _sendToBar({{"type", "SET_BUTTONS"}, {"canGoBack", canGoBack}, {"canGoForward", canGoForward}});
}

void WebView::_onKeyPressed(const std::string& key) {
    if (key != "Enter" || !_controlsWebViewPrefab || _currentWebview != _controlsWebViewPrefab->Page()) return;
    _addressRead = _readAddressField();
}

Task<> WebView::_readAddressField() {
    const Value typed = co_await _currentWebview->RunScript("document.getElementById('url').value;");
    browser::IWebPage* page = MainWebView();
    if (!page || !typed.Is(Value::Kind::Text) || typed.AsText().empty()) co_return;
    // As on a screen's address line: "example.org" opens by https, and a word is searched for.
    page->Load(WebDisplayKeyboard::MakeValidUrl(&typed.AsText(), WebDisplayKeyboard::DefaultSearchPrefix()));
    _focus(page);
}

}  // namespace atrium::media

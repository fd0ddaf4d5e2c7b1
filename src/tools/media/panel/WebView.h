#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Template.h"
#include "tools/media/mirrors/MirrorSources.h"
#include "tools/media/slides/ISlideshowPanel.h"

namespace atrium::browser {
class Keyboard;
class PointerDetector;
class WebSurface;
}  // namespace atrium::browser
namespace atrium::model {
struct MediaNode;
struct SlideshowsResult;
}  // namespace atrium::model
namespace atrium::graphics {
class Camera;
class Renderer;
}  // namespace atrium::graphics

namespace atrium::media {

class WebviewStreamManager;

/// A free-standing browser in the room: a page, a control bar with the address and a back button under it, and a
/// keyboard under that with up to three buttons: home, stream and slideshow. It may serve a screen, whose own content
/// it hides so that the page is seen. A stream manager or a slideshow manager on the same node drives its buttons.
class WebView : public scene::Component, public ISlideshowPanel, public IWebViewPanel {
public:
    /// What the control bar sends: a JSON object with these two keys.
    struct InputMessage {
        std::string type;
        std::string value;

        /// Null for what is not a JSON object with a text under "type".
        static std::optional<InputMessage> Parse(std::string_view json);
        void ListFields(Fields& fields);
    };

    // The bar's messages.
    static constexpr std::string_view GoBack = "GO_BACK", GoForward = "GO_FORWARD", GoUrl = "GO_URL",
                                      ClearUrl = "CLEAR_URL";
    /// The control bar's own page.
    static const std::string_view CONTROLS_HTML;
    /// Pauses the video and sound of a page, and keeps them from playing by themselves.
    static const std::string_view DisableVideo1;
    /// Silences the video and sound of a page.
    static const std::string_view MuteMedia;

    bool ActivateKeyboard = true;
    /// Needs the keyboard.
    bool ActivateControls = true;
    /// Built under the keyboard. Without the stream template there is no stream button, and without the slideshow
    /// template or the workspace's slideshows no slideshow button.
    scene::Template HomeButtonPrefab, StreamButtonPrefab, SlideshowButtonPrefab;
    /// The screen this panel serves, or none.
    Ref<scene::Node> targetDisplay;
    /// Of the page, in metres.
    Vec2 WebViewSize{2, 1.5f};
    /// On the page's pixels per metre.
    float ResolutionScale = 1;
    /// On the page's scrolling by wheel.
    float ScrollSpeed = 5;
    float KeyboardScale = 3;
    float ControlScale = 2.5f;
    /// An author's preview of the page, hidden when the panel is made.
    Ref<scene::Node> m_PreviewPlane;
    /// Mutes every video and sound of every page.
    bool startMuted = true;

    /// With video off, pages may show none: they are paused, and kept from playing by themselves.
    void SetEnableVideo(bool enabled) { _enableVideo = enabled; }
    bool IsVideoEnabled() const { return _enableVideo; }
    /// The start page, replaced by the workspace's when the panel is made; the home button goes back to it.
    void SetDefaultUrl(std::string url) { _defaultUrl = std::move(url); }

    // The parts, each none before it is built.
    Ref<browser::WebSurface> MainSurface() const override { return _mainWebViewPrefab; }
    Ref<browser::WebSurface> ControlsSurface() const { return _controlsWebViewPrefab; }
    Ref<browser::Keyboard> KeyboardPrefab() const { return _keyboard; }
    Ref<scene::Node> StreamButton() const { return _streamButton; }
    /// The page that the keyboard types into: the main page or the control bar's.
    browser::IWebPage* FocusedWebView() const { return _currentWebview; }
    /// Whether the main surface was in view at the last look.
    bool IsVisible() const { return isVisible; }

    // What the slideshow mode drives.
    std::string DefaultUrl() const override { return _defaultUrl; }
    Ref<scene::Node> SlideshowButton() const override { return _slideshowButton; }
    Ref<scene::Node> HomeButton() const override { return _homeButton; }
    void TintSlideshowButton(Color color) override;
    Ref<scene::Node> MainWebViewPrefab() const override;
    browser::IWebPage* MainWebView() const override;
    Ref<scene::Node> TargetDisplay() const override { return targetDisplay; }

    /// Takes the control bar, the keyboard and the page away.
    void Dispose();

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // WebView.cpp: the page.
    Task<> _startUp();
    /// The screen has a control, and what it shows.
    bool _hasDisplayControl() const;
    std::shared_ptr<model::MediaNode> _displayedMedia() const;
    bool _displayShowsOwnMedia() const;
    /// Web clones stay, unless `clonesToo`.
    void _hideDisplayParts(bool clonesToo) const;
    void _loadMain(const std::string& address);
    void _focus(browser::IWebPage* page);
    /// Hands work the surface as a touch screen.
    void _addTouch(browser::WebSurface& surface);
    /// Takes every pointer detector below, and keeps rays off the touch volumes.
    void _findInputDetectors();
    void _checkVisibility();
    void _onLeave();
    Task<> _blank();

    // WebViewKeyboard.cpp: the keyboard and its buttons.
    Task<> _setUpKeyboard();
    Ref<scene::Node> _addButton(const scene::Template& prefab, const std::string& name);
    void _addSlideshowButton();
    void _onSlideshowsUpdated(const model::SlideshowsResult& slideshows);
    void _onHome();
    void _onStream();
    void _onSlideshowPressed();
    void _onKeyPressed(const std::string& key);
    void _focusKeyboard(browser::IWebPage* page);
    Ref<browser::WebSurface> _keyboardSurface() const;

    // WebViewControls.cpp: the control bar.
    Task<> _setUpControls();
    void _onBarMessage(const std::string& json);
    void _sendToBar(const Value::Map& message);
    void _setUrl(const std::string& url);
    void _onUrlChanged(const std::string& url);
    void _refreshButtons();
    Task<> _askHistory();
    Task<> _readAddressField();

    std::string _defaultUrl;
    bool _enableVideo = true;
    Ref<browser::WebSurface> _mainWebViewPrefab, _controlsWebViewPrefab;
    Ref<browser::Keyboard> _keyboard;
    Ref<scene::Node> _homeButton, _streamButton, _slideshowButton;
    browser::IWebPage* _currentWebview = nullptr;
    Ref<WebviewStreamManager> _streamManager;
    std::vector<Ref<browser::PointerDetector>> _inputDetectors;
    Ref<graphics::Camera> _camera;
    Ref<graphics::Renderer> _renderer;
    bool isVisible = true;
    InputMessage messageObject;
    /// Of the last load of the main page: empty for a success, or what went wrong.
    std::optional<std::string> _loadOutcome;
    Task<> _startUpTask, _controlsTask, _history, _addressRead;
};

}  // namespace atrium::media

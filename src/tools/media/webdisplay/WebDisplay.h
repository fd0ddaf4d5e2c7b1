#pragma once

#include "platform/base/Cancellation.h"
#include "platform/scene/Component.h"
#include "tools/media/DisplayControls.h"
#include "tools/media/webdisplay/BrowserInput.h"

namespace atrium::browser {
class PointerDetector;
class WebSurface;
class IWebPage;
struct SurfacePointer;
}  // namespace atrium::browser
namespace atrium::graphics {
class RenderTexture;
class Renderer;
}  // namespace atrium::graphics

namespace atrium::media {

class WebDisplayKeyboard;
class WebDisplayStream;

/// The web face of a screen: a live page on a browser surface of its own, sized to the face's scale, worked through
/// the screen's detector and its touch input, drawn only while the screen is in view, and sharing the pages that its
/// user opens with the room through the screen. All screens of the app make their browsers one at a time.
class WebDisplay : public scene::Component, public IDisplay, public IBrowserKeyBoardInput {
public:
    /// Run on every page: its media play silent until the page unmutes them.
    static constexpr std::string_view kMuteScript =
        "document.querySelectorAll('video, audio').forEach(mediaElement => mediaElement.volume = 0.0)";
    static constexpr std::string_view kPauseScript =
        "document.querySelectorAll('video, audio').forEach(mediaElement => mediaElement.pause())";
    static constexpr float kPollSeconds = 0.2f, kClickWindowSeconds = 0.25f, kGateSeconds = 1;

    /// The screen's, which the surface takes while the face is shown.
    Ref<browser::PointerDetector> inputDetector;
    Ref<scene::Component> touchInput;
    bool startMuted = true;
    /// A copy of the page with mipmaps, but not on a small device.
    bool textureMipMapped = true;
    /// The screen menu's browser buttons, which go when the workspace has no browser.
    std::vector<Ref<scene::Node>> webViewButtons;

    /// Pages that its user opens by a click, or with `SetUrl`, go to the room.
    bool synced = false;
    /// The next change of address goes to the room.
    bool syncNextClick = false;
    /// The page is a slideshow's, whose every page goes to the room.
    bool slideShow = false;

    // The screen's side.
    void Init(std::shared_ptr<model::MediaNode> mediaNode) override;
    void Show() override;
    void Hide() override;
    /// The face keeps its own scale: the size given is not used.
    void SetSize(Vec2 size) override;

    // The keyboard's side. Each does nothing without a page.
    void SetUrl(const std::string& url) override;
    /// An address that comes from the room, which is not sent back. Only http, https and "about:blank" are opened.
    void SetUrlRemote(const std::string& url);
    std::string GetUrl() const override;
    void GoBack() override;
    void TypeChar(const std::string& key) override;
    void Cancel() override;
    void Reload();
    void ReloadNoCache();

    void SetSynced(bool state);
    void ToggleSynced();
    void SetRenderingEnabled(bool enabled);
    /// After each upload of the stream's frame.
    void OnStreamUploaded(int viewId);

    bool IsActive() const { return _webDisplayActive; }
    bool IsVisibleInView() const { return _isVisibleInView; }
    Ref<browser::WebSurface> Surface() const { return _mainWebViewPrefab; }
    /// Null without a surface.
    browser::IWebPage* Page() const;
    /// The copy that the surface shows; null while hidden.
    const std::shared_ptr<graphics::RenderTexture>& MirrorTexture() const { return _renderTexture; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    Task<> _init(CancelToken token, int run);
    Task<> _createWebView(CancelToken token);
    /// Once for each surface, by whichever start sees it ready.
    void _setUpSurface();
    Task<> _followSlideshow(CancelToken token);
    void _releaseGate();
    void _switchMaterial();
    void _restoreMaterial();
    void _tearDownSurface();
    void _blit();
    void _checkIsVisibleInView();
    void _checkSlideshow(const std::string& url);
    Task<> _onUrlChanged(std::string url);
    void _sendUrlToOthers(const std::string& url);
    void _onClicked();
    void _stopSyncNextClick() { syncNextClick = false; }
    void _subscribePointer(bool subscribe);
    void _onPointerEntered(const browser::SurfacePointer& pointer);
    void _onPointerExited(const browser::SurfacePointer& pointer);
    void _onPointerDown(const browser::SurfacePointer& pointer);
    void _onPointerUp(const browser::SurfacePointer& pointer);
    void _removeBrowserButtons();
    bool _isDisposed() const;
    void _enableInput(bool enabled);

    Ref<browser::WebSurface> _mainWebViewPrefab;
    bool _isSurfaceSetUp = false;
    CancelSource _cancellation;
    CancelSource _pageLoadWaitSource;
    std::shared_ptr<model::MediaNode> _currentMediaNode;
    Ref<IDisplayFacade> _displayFacade;
    Ref<WebDisplayKeyboard> _webDisplayKeyboard;
    Ref<WebDisplayStream> _webDisplayStream;
    bool _isPointerInside = false;
    bool _isRemoteUrlChange = false;
    bool _isVisibleInView = false;
    std::string _lastUrl;
    bool _localDisplayInitializing = false;
    std::shared_ptr<graphics::RenderTexture> _renderTexture;
    /// A new frame is waiting for the copy.
    bool _hasNewFrame = false;
    Ref<browser::PointerDetector> _originalPointer;
    Ref<graphics::Renderer> _renderer;
    bool _webDisplayActive = false;
    Ref<browser::PointerDetector> _subscribedDetector;
    Task<> _initialisation;
    int _initRun = 0;
    /// Pages that have finished loading, or failed to.
    int _loads = 0;
    Task<> _slideshowFollow;
};

}  // namespace atrium::media

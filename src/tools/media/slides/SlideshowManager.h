#pragma once

#include "platform/relay/Vocabulary.h"
#include "platform/scene/Component.h"
#include "tools/media/slides/ISlideshowPanel.h"

namespace atrium::media {

/// The shared slideshow mode of the browser panel on its object: its page shows the workspace's slideshows, and
/// wherever someone navigates in them, everyone in the room follows, by the room's properties. Addresses from the
/// room are opened only when the browser may open them: http, https or "about:blank".
class SlideshowManager : public scene::Component {
public:
    static constexpr Color kColorActive{1, 0.84f, 0.63f, 1};

    /// Of the slideshow pages; the workspace's own from creation on.
    std::string slidesApiUrl = "/frontend/slideshow/";
    /// Set by the panel; the pages that this loads never play media.
    bool allowMedia = true;
    /// Taken from the panel when none is set.
    Ref<scene::Node> targetDisplay;
    /// What a press on the slideshow button does, and on the home button while the mode is on.
    Action<> entryStream, entryHomeButton;

    /// For the panel, as it starts without media of its own: the master puts the room's saved slideshow back up.
    void Init();

    bool IsOn() const { return _isStartLoading; }
    const std::string& OverviewUrl() const { return _slideShowOverviewUrl; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(slidesApiUrl, allowMedia, targetDisplay); }

private:
    void OnCreate() override;
    void OnStart() override { _waitForThePanel(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { CancelCalls(); }

    Task<> _waitForThePanel();
    void _startSlideShow();
    void _stopSlideShow();
    void _init(const std::string& startUrl);
    void _reset();
    void _sendUrl(const std::string& url);
    void _setSlideshowState(bool state);
    void _send(const relay::Properties& properties);
    void _parseRoomProperties(const relay::Properties& properties);
    void _parseUrl(const std::string& url);
    Task<> _loadUrl(std::string url);
    void _toggleButton(bool active);
    /// Attaches an entry's press to a button, once.
    void _attach(const Ref<scene::Node>& button, void (SlideshowManager::*press)(), bool attached);
    void _onSlideshowButton();
    void _onHomeButton();
    void MainWebViewPrefabOnClicked();
    void WebViewOnUrlChanged(const std::string& url);

    Ref<ISlideshowPanel> _webView;
    bool _isStartLoading = false;
    std::string _slideShowOverviewUrl;
};

}  // namespace atrium::media

#pragma once

#include "platform/scene/Component.h"
#include "tools/display/players/WebPlayer.h"

namespace atrium::display {

/// The web player of a screen: it hands pages, streams and clones to the screen's web view. Playing a page only
/// means showing it; it is ready a moment after it was handed over, whether the page has loaded or not.
class WebPlayerAdapter : public scene::Component, public IWebPlayer {
public:
    static constexpr float kReadyDelaySeconds = 0.1f;

    Ref<IWebDisplay> webDisplay;
    /// Holds the web view; on and off with the player.
    Ref<scene::Node> webViewContainer;

    bool IsReady() const override { return _isReady; }
    void Initialize(std::shared_ptr<model::MediaNode> media) override;
    void Enable() override { SetEnabled(true); }
    void Disable() override { SetEnabled(false); }
    void Show() override;
    void Hide() override;
    void Dispose() override;

    bool IsPlaying() const override { return _isPlaying; }
    bool IntendedIsPlaying() const override { return _isPlaying; }
    float CurrentTime() const override { return 0; }
    float Duration() const override { return 0; }
    /// Only once ready.
    void Play() override;
    /// The page stays on the screen.
    void Pause() override;
    void Stop() override;

    // Passed to the web view; nothing without one.
    void SetUrl(const std::string& url);
    std::string GetUrl() const;
    void SetUrlRemote(const std::string& url);
    void SetSynced(bool synced);
    void ToggleSynced();
    void GoBack();
    void Cancel();
    void SetRendererVisible(bool visible) override;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(webDisplay, webViewContainer); }

private:
    void MarkReady();

    std::string _currentUrl;
    bool _isReady = false;
    bool _isPlaying = false;
};

}  // namespace atrium::display

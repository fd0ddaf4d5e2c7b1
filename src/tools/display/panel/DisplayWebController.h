#pragma once

#include <string>

#include "platform/base/Task.h"
#include "platform/scene/Component.h"
#include "tools/display/state/DisplayEnums.h"

namespace atrium::model {
struct MediaNode;
}
namespace atrium::media {
class WebDisplay;
class WebDisplayKeyboard;
class WebDisplayStream;
}  // namespace atrium::media

namespace atrium::display {

class DisplayFacade;

/// A screen's web functions for its panel: the start page, streaming this client's page with a rest between toggles,
/// the workspace's slideshows, whose overview is reloaded every 20 s and to which a viewer who strays is brought back,
/// and the keyboard. Media changes go through the façade, so the room shares them.
class DisplayWebController final : public scene::Component {
public:
    static constexpr float StreamToggleCooldownSeconds = 2;
    static constexpr int OverviewRefreshIntervalMs = 20000;

    /// Looked up when not set: the façade up the parents, the others among the children, then all of the root's.
    Ref<DisplayFacade> displayFacade;
    /// What opens the keyboard for the page.
    Ref<media::WebDisplayKeyboard> keyboardSpawner;
    Ref<media::WebDisplayStream> webDisplayStream;
    Ref<media::WebDisplay> webDisplay;
    /// The session's start page replaces it when the component is created.
    std::string defaultWebUrl;

    bool IsStreamToggleOnCooldown = false;
    bool IsKeyboardOpen = false;
    Event<> OnStreamStarted, OnStreamStopped, OnStreamingCapabilityChanged, OnStreamToggleCooldownEnded;

    bool IsWebMediaActive() const;
    bool IsStreaming() const;
    bool IsCurrentMediaSlideshow() const;
    bool IsSlideShowActive() const { return IsCurrentMediaSlideshow(); }
    bool CanUseKeyboard() const;
    bool CanStream() const;

    void LoadDefaultWebDisplay();
    void ToggleStream();
    void StopStream();
    void ToggleSlideShow();
    void StartSlideShow();
    void StopSlideShow();
    void ToggleKeyboard();
    void CloseKeyboard();
    /// The page shows the workspace's slideshow overview.
    bool IsOnSlideshowOverview() const;
    static bool IsSlideshowUrl(const std::string& url);
    /// Empty until slideshow mode needs it.
    const std::string& SlideshowOverviewUrl() const { return _slideshowOverviewUrl; }

    /// The controllers whose overview the one shared loop reloads, and whether that loop runs.
    static size_t OverviewInstanceCount();
    static bool IsOverviewRefreshRunning();

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void _activateSlideshowMode();
    void _resetSlideshowMode();
    void _registerOverview();
    void _unregisterOverview();
    static Task<> _refreshOverviews();
    Task<> _cooldown();
    void _handleMediaChanged(const std::shared_ptr<model::MediaNode>& media);
    void _handleTriggerContextChanged(TriggerContext context);
    void _handleSlideshowUrlChanged(const std::string& url);
    Task<> _validateSlideshow(std::string url);
    void _onStreamingStarted() { OnStreamStarted(); }
    void _onStreamingStopped() { OnStreamStopped(); }
    std::shared_ptr<model::MediaNode> _currentMedia() const;

    bool _isSlideShowActive = false;
    std::string _slideshowOverviewUrl;
    Task<> _validateSlideshowTask, _cooldownTask;
};

}  // namespace atrium::display

#pragma once

#include "platform/base/Task.h"
#include "platform/scene/Component.h"

namespace atrium::display {

class DisplayConfig;
class DisplayFacade;
class MediaManager;

/// Pauses the decoder of a screen that is far from the user, and wakes it when the user comes closer. The distances
/// grow with the screen's size, and the screen wakes somewhat closer than it sleeps.
class VideoLodController final : public scene::Component {
public:
    static constexpr int WakeUpCheckMs = 500;
    static constexpr int IdleCheckMs = 5000;
    static constexpr float BaseMaxDistance = 30;
    static constexpr float BaseDisplayWidth = 1.23f;
    static constexpr float HysteresisMargin = 3;

    Ref<DisplayFacade> displayFacade;
    Ref<MediaManager> mediaManager;
    /// The point whose distance counts: the component's own node when not set.
    Ref<scene::Node> distanceTarget;
    /// The screen's size, or none.
    Ref<DisplayConfig> displayConfig;

    /// From the screen's larger side, in metres.
    void RecalculateScaledDistances(float maxDisplayDimension);
    void HandleDisplaySizeChanged(Vec2 newSize, float aspect);
    bool IsPausedForDistance() const { return _pausedForDistance; }
    /// Squared, in square metres.
    float ScaledMaxDistanceSqr() const { return _scaledMaxDistanceSqr; }
    float ScaledReEnterDistanceSqr() const { return _scaledReEnterDistanceSqr; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Task<> _checkLoop();
    void _check();

    float _scaledMaxDistanceSqr = 900;
    float _scaledReEnterDistanceSqr = 729;
    bool _pausedForDistance = false;
    Task<> _loop;
};

}  // namespace atrium::display

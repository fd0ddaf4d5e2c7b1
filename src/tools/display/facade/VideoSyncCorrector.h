#pragma once

#include "platform/scene/Component.h"

namespace atrium::display {

class DisplayFacade;
class DisplaySyncManager;
class ILoadPriorityProvider;

/// Asks the master where the video is when its screen comes into view, and now and then while it is out of view,
/// and puts a hidden screen's video there by a seek: the heartbeat corrects only what is seen.
class VideoSyncCorrector : public scene::Component {
public:
    static constexpr int MaxRetries = 2;
    static constexpr float ResponseTimeoutSeconds = 3;

    /// A hidden screen is corrected only when it is off by this much.
    float syncThresholdSeconds = 0.3f;
    float minSecondsBetweenChecks = 2;
    float hiddenPeriodicCheckSeconds = 30;
    bool enableOcclusionSync = true;
    bool onlySyncWhenPlaying = false;
    // Found when created, unless set.
    Ref<DisplayFacade> displayFacade;
    Ref<ILoadPriorityProvider> visibilityController;
    Ref<DisplaySyncManager> syncManager;

    bool ShouldCheckSync(bool force) const;
    void RequestTimestampFromMaster();
    /// A timestamp of the master's, from its heartbeat or its answer: a hidden screen is put there.
    void HandleTimestampReceived(float masterTimestamp, int32_t serverTimestamp, bool masterIsPlaying);
    float CalculateExpectedMasterTime(float masterTimestamp, int32_t serverTimestamp, bool masterIsPlaying) const;
    /// Seeks the video to the master's expected place when it is off by the threshold or more.
    void ApplyCorrection(float expected);
    void HandleVisibilityChanged(bool visible);
    bool IsNowVisible() const;
    bool IsWaitingForResponse() const { return _isWaitingForResponse; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    Task<> _hiddenPeriodicCheck();
    void _onResponseTimeout();

    bool _isWaitingForResponse = false;
    int _retryCount = 0;
    double _lastSyncCheckTime = 0;
    bool _hasChecked = false;
    Task<> _hiddenCheck;
};

}  // namespace atrium::display

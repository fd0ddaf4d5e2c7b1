/*
 * Puts a distant screen's decoder to sleep and wakes it again, through a loop that runs while the
 * component is enabled. Each round waits, measures the distance from the user's camera and
 * compares it with two squared limits. The limits come from the screen's size and are worked out
 * again when that size changes. The gap between them keeps a user near the border from switching
 * the decoder on and off.
 */
#include "tools/display/visibility/VideoLodController.h"

#include <algorithm>

#include "platform/base/Time.h"
#include "tools/display/config/DisplayConfig.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/managers/MediaManager.h"
#include "tools/display/visibility/UserCamera.h"

namespace atrium::display {

void VideoLodController::ListFields(Fields& fields) {
    ATRIUM_FIELDS(displayFacade, mediaManager, distanceTarget, displayConfig);
}

void VideoLodController::OnCreate() {
    // Without a config the default limits stay, 30 m to sleep and 27 m to wake, until someone
    // calls RecalculateScaledDistances.
    if (!displayConfig) return;
    if (!displayConfig->displays.empty() && displayConfig->displays.front()) {
        const Vec3 scale = displayConfig->displays.front()->LocalScale();
        RecalculateScaledDistances(std::max(scale.x, scale.y));
    }
    displayConfig->onSizeChange.Add(this, &VideoLodController::HandleDisplaySizeChanged);
}

void VideoLodController::OnDestroy() {
    _loop.Cancel();
    if (displayConfig) displayConfig->onSizeChange.RemoveAll(this);
}

void VideoLodController::RecalculateScaledDistances(float maxDisplayDimension) {
    // Smaller screens are not scaled down: 0.8 m keeps 30 m and 27 m, while 2.46 m gives a scale
    // of 2, so 60 m and 54 m.
    const float scale = std::max(1.f, maxDisplayDimension / BaseDisplayWidth);
    const float pause = BaseMaxDistance * scale, resume = pause - HysteresisMargin * scale;
    _scaledMaxDistanceSqr = pause * pause;
    _scaledReEnterDistanceSqr = resume * resume;
}

void VideoLodController::HandleDisplaySizeChanged(Vec2 newSize, float) {
    RecalculateScaledDistances(std::max(newSize.x, newSize.y));
}

void VideoLodController::OnEnable() {
    _loop.Cancel();
    _loop = _checkLoop();
}

void VideoLodController::OnDisable() {
    _loop.Cancel();
    _loop = {};
    // With the loop stopped nothing would wake the screen, so a sleeping one is resumed here.
    if (std::exchange(_pausedForDistance, false) && displayFacade) displayFacade->ResumeAfterOcclusion();
}

Task<> VideoLodController::_checkLoop() {
    while (true) {
        // The wait is chosen anew each round: 0.5 s while asleep, so waking is prompt, and 5 s
        // otherwise.
        co_await RealSeconds((_pausedForDistance ? WakeUpCheckMs : IdleCheckMs) / 1000.0);
        co_await EndOfFrame();
        _check();
    }
}

void VideoLodController::_check() {
    const Ref<scene::Node> camera = UserCamera();
    if (!camera) return;
    const scene::Node& target = distanceTarget ? *distanceTarget : GetNode();
    const float distanceSqr = SquaredLength(camera->Position() - target.Position());
    if (_pausedForDistance) {
        if (distanceSqr < _scaledReEnterDistanceSqr) {
            _pausedForDistance = false;
            if (displayFacade) displayFacade->ResumeAfterOcclusion();
        }
    } else if (distanceSqr >= _scaledMaxDistanceSqr && mediaManager) {
        // If the manager does not pause, the flag stays false and the next check tries again.
        _pausedForDistance = mediaManager->PauseVideoDecoderForDistance();
    }
}

}  // namespace atrium::display

#pragma once

#include "platform/base/Action.h"
#include "platform/physics/Body.h"

namespace atrium::objects {

/// Waits for a body to come to rest, and then puts it to sleep.
struct RigidbodyExtensions {
    static constexpr float kVelocityThreshold = 0.0001f;
    static constexpr int kRequiredFramesBelowThreshold = 5;

    /// Ends when the body sleeps, is gone or is cancelled, or after it was slower than the threshold for 5 physics
    /// steps in a row, when it is put to sleep.
    static Task<> WaitForSleep(Ref<physics::Body> body, CancelToken token = {});
    /// Then calls each action that is set, in order, also when the wait was cancelled.
    static Task<> OnSleepAsync(Ref<physics::Body> body, CancelToken token, std::vector<Action<>> actions);

    static bool IsVelocityBelowThreshold(Vec3 velocity) { return Length(velocity) < kVelocityThreshold; }
    static bool WasVelocityBelowThresholdAcrossFrames(int count) { return count >= kRequiredFramesBelowThreshold; }
};

}  // namespace atrium::objects

/*
 * Polls a body once per physics step until it sleeps, is gone, is cancelled or has stayed slow,
 * and runs queued actions behind that wait.
 */
#include "world/objects/components/RigidbodyExtensions.h"

#include "platform/base/Wait.h"

namespace atrium::objects {

Task<> RigidbodyExtensions::WaitForSleep(Ref<physics::Body> body, CancelToken token) {
    int count = 0;
    while (body && !body->IsSleeping() && !token.IsCancelled()) {
        if (IsVelocityBelowThreshold(body->Velocity())) {
            // The first reading precedes any wait, so a body that is slow from the start sleeps at
            // the fifth reading, four steps later.
            if (WasVelocityBelowThresholdAcrossFrames(++count)) {
                body->Sleep();
                co_return;
            }
        } else {
            count = 0;
        }
        co_await PhysicsSteps(1, token);
    }
}

Task<> RigidbodyExtensions::OnSleepAsync(Ref<physics::Body> body, CancelToken token, std::vector<Action<>> actions) {
    try {
        co_await WaitForSleep(std::move(body), token);
    } catch (const Cancelled&) {
    }
    for (const auto& action : actions) {
        if (action) action();
    }
}

}  // namespace atrium::objects

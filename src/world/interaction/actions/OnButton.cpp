/*
 * Checks in each update whether a key, a controller's button or chance should raise the jobs; a
 * start can also schedule them after a delay. These routes all end in InvokeNow, which checks that
 * the node is active and applies the latch for one firing per press. OnUpdate releases that latch
 * once the button is up. Each start also enters the component in a shared list, through which
 * delayed calls can be cancelled together.
 */
#include "world/interaction/actions/OnButton.h"

#include "platform/base/Random.h"
#include "platform/scene/Scenes.h"
#include "platform/xr/Input.h"

namespace atrium::interaction {

namespace {

struct Registry {
    std::vector<Ref<OnButton>> allOnEvents;
    std::string sceneIs;
};

}  // namespace

std::vector<Ref<OnButton>>& OnButton::allOnEvents() {
    return Slot<Registry>().allOnEvents;
}

std::string& OnButton::sceneIs() {
    return Slot<Registry>().sceneIs;
}

void OnButton::InvokeNow() {
    if (!GetNode().IsActive() || (onClickOnly && isInvoking)) return;
    hasTriggered = true;
    // Only the controller branch of OnUpdate clears the latch, so it is set only when that branch
    // runs. Otherwise a key or chance could fire just once.
    if (onClickOnly && invokeByVRTKButton) isInvoking = true;
    jobList();
}

void OnButton::CancelAllDelayedInvokes() {
    for (const auto& each : allOnEvents()) {
        if (each) each->CancelCalls();
    }
}

void OnButton::ListFields(Fields& fields) {
    ATRIUM_FIELDS(triggerOnce, invokeOnStart, refiresOnEnable, delayForSeconds, invokeByButton, invokeButton,
                  invokeByVRTKButton, onClickOnly, invokeVRTKButton, controller, randomInvoke, waitTimeInSeconds,
                  randomEverySeconds, randomChance);
}

void OnButton::OnEnable() {
    if (refiresOnEnable) _startHandling();
}

void OnButton::OnStart() {
    _startHandling();
}

void OnButton::_startHandling() {
    if (invokeByVRTKButton) {
        for (xr::Side side : xr::kSides) _finding[side] = _findController(side);
    }
    const std::string& scene = scene::ActiveScene().Name();
    // The first start under another scene name empties the list. This has to come before the
    // component adds itself, or its own entry would be lost.
    if (scene != sceneIs()) {
        sceneIs() = scene;
        allOnEvents().clear();
    }
    allOnEvents().emplace_back(this);
    nextInvokeAt = randomEverySeconds * Random::Current().Unit();
    // With refiresOnEnable, enabling and the start both come through here; the check keeps the
    // second from scheduling another call while the first is pending.
    if (invokeOnStart && !IsCallPending("InvokeNow")) InvokeWithDelay(delayForSeconds);
}

Task<> OnButton::_findController(xr::Side side) {
    for (;;) {
        Ref<scene::Node> hand = toolkit::Rig::Hand(side);
        if (hand && hand->IsActive()) break;
        co_await NextFrame();
    }
    (side == xr::Side::Right ? ceRight : ceLeft) = toolkit::Rig::OnHand<toolkit::ControllerButtons>(side);
}

bool OnButton::_isPressed(const Ref<toolkit::ControllerButtons>& events) const {
    return events && events->IsPressed(invokeVRTKButton);
}

void OnButton::OnUpdate() {
    if (triggerOnce && hasTriggered) return;
    if (invokeByButton && xr::Input::Current().WasPressed(invokeButton)) InvokeNow();
    if (invokeByVRTKButton) {
        bool left = _isPressed(ceLeft), right = _isPressed(ceRight);
        if ((controller == Controller::Left && left) || (controller == Controller::Right && right) ||
            (controller == Controller::Both && (left || right)))
            InvokeNow();
        // For Both, the latch opens only when neither button is down: pressing right while left is
        // held, then letting go of left, does not fire again. A single side must have been found
        // before it can count as let go.
        if ((controller == Controller::Left && ceLeft && !left) ||
            (controller == Controller::Right && ceRight && !right) ||
            (controller == Controller::Both && !left && !right))
            isInvoking = false;
    }
    if (!randomInvoke || Time::Now() < nextInvokeAt) return;
    // The next time is set whether or not this chance succeeds. With a wait of 2, a random part of
    // 3 and a draw of 0.5, it comes 3.5 seconds from now.
    nextInvokeAt = Time::Now() + waitTimeInSeconds + randomEverySeconds * Random::Current().Unit();
    if (Random::Current().Unit() < randomChance) InvokeNow();
}

}  // namespace atrium::interaction

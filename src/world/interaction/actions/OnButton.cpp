#include "world/interaction/actions/OnButton.h"

#include "platform/base/Random.h"
#include "platform/scene/Scenes.h"
#include "platform/xr/Input.h"

namespace atrium::interaction {

void OnButton::InvokeNow() {
    if (!GetNode().IsActive() || (onClickOnly && _isInvoking)) return;
    hasTriggered = true;
    _isInvoking = onClickOnly && invokeByVRTKButton;
    jobList();
}

void OnButton::CancelAllDelayedInvokes() {
    for (const auto& each : scene::FindAll<OnButton>(scene::Search::All)) each->CancelCalls();
}

void OnButton::ListFields(Fields& fields) {
    ATRIUM_FIELDS(triggerOnce, invokeOnStart, refiresOnEnable, delayForSeconds, invokeByButton, invokeButton,
                  invokeByVRTKButton, onClickOnly, invokeVRTKButton, controller, randomInvoke, waitTimeInSeconds,
                  randomEverySeconds, randomChance);
}

void OnButton::OnEnable() {
    if (refiresOnEnable) OnStart();
}

void OnButton::OnStart() {
    _nextInvokeAt = randomEverySeconds * Random::Current().Unit();
    if (invokeOnStart && !IsCallPending("InvokeNow")) InvokeWithDelay(delayForSeconds);
}

void OnButton::OnUpdate() {
    if (triggerOnce && hasTriggered) return;
    if (invokeByButton && xr::Input::Current().WasPressed(invokeButton)) InvokeNow();
    if (invokeByVRTKButton) _isPressed() ? InvokeNow() : void(_isInvoking = false);
    if (!randomInvoke || Time::Now() < _nextInvokeAt) return;
    _nextInvokeAt = Time::Now() + waitTimeInSeconds + randomEverySeconds * Random::Current().Unit();
    if (Random::Current().Unit() < randomChance) InvokeNow();
}

bool OnButton::_isPressed() const {
    auto isPressedOn = [&](xr::Side side) {
        auto buttons = toolkit::Rig::OnHand<toolkit::ControllerButtons>(side);
        return buttons && buttons->IsPressed(invokeVRTKButton);
    };
    return (controller != Controller::Left && isPressedOn(xr::Side::Right)) ||
           (controller != Controller::Right && isPressedOn(xr::Side::Left));
}

}  // namespace atrium::interaction

#include "world/interaction/actions/ButtonEvent.h"

namespace atrium::interaction {

void ButtonEvent::OnDisable() {
    _subscribing.Cancel();
    _bindings.Clear();
    CancelCalls();
}

Task<> ButtonEvent::_subscribe() {
    while (!toolkit::Rig::Current()) co_await NextFrame();
    for (xr::Side side : xr::kSides) {
        auto otherOnly = side == xr::Side::Left ? AllowedController::RightOnly : AllowedController::LeftOnly;
        auto buttons = toolkit::Rig::OnHand<toolkit::ControllerButtons>(side);
        if (!buttons || controller == otherOnly) continue;
        _bindings.Add(*buttons, button, toolkit::Edge::Press, {this, &ButtonEvent::_press});
        _bindings.Add(*buttons, button, toolkit::Edge::Release, {this, &ButtonEvent::_release});
    }
}

void ButtonEvent::_press() {
    if (triggerType == TriggerType::AfterTime)
        CallAfter("_callEvent", EventThreshold, {this, &ButtonEvent::_callEvent});
}

void ButtonEvent::_release() {
    triggerType == TriggerType::AfterTime ? CancelCalls() : _callEvent();
}

void ButtonEvent::_callEvent() {
    Log::Info("Button event triggered");
    OnEvent();
    OnEventCallback();
}

}  // namespace atrium::interaction

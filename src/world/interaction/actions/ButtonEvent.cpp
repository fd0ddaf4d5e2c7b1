/*
 * Turns a press and a release on a hand's controller into one event. Enabling starts a waiting
 * task for each side, and that task binds the press and release handlers once the hand exists.
 * Depending on the trigger type, the press schedules the call and the release drops it, or the
 * release makes the call itself. Disabling cancels the tasks, the bindings and a pending call, so
 * that enabling can start afresh.
 */
#include "world/interaction/actions/ButtonEvent.h"

namespace atrium::interaction {

// Listening again once enabled again: a button event that was hidden and shown would be dead otherwise.
void ButtonEvent::OnEnable() {
    for (xr::Side side : xr::kSides) _subscribing[side] = _subscribe(side);
}

void ButtonEvent::OnDisable() {
    for (xr::Side side : xr::kSides) _subscribing[side].Cancel();
    _bindings.Clear();
    ce_left = ce_right = {};
    CancelCalls();
}

Task<> ButtonEvent::_subscribe(xr::Side side) {
    while (!toolkit::Rig::Hand(side)) co_await NextFrame();
    auto otherOnly = side == xr::Side::Left ? AllowedController::RightOnly : AllowedController::LeftOnly;
    auto buttons = toolkit::Rig::OnHand<toolkit::ControllerButtons>(side);
    // With LeftOnly, the right side's `otherOnly` is LeftOnly as well, so that side ends here
    // unbound; Both matches neither side's value.
    if (!buttons || controller == otherOnly) co_return;
    (side == xr::Side::Left ? ce_left : ce_right) = buttons;
    Log::Info("[ButtonEvent] Listens to {}", buttons->GetNode().Path());
    _bindings.Add(*buttons, button, toolkit::Edge::Press, {this, &ButtonEvent::_press});
    _bindings.Add(*buttons, button, toolkit::Edge::Release, {this, &ButtonEvent::_release});
}

void ButtonEvent::_press() {
    startTime = Time::Now();
    if (triggerType == TriggerType::AfterTime)
        CallAfter("_callEvent", EventThreshold, {this, &ButtonEvent::_callEvent});
}

void ButtonEvent::_release() {
    // For AfterTime, letting go before EventThreshold has passed drops the call that the press
    // scheduled.
    triggerType == TriggerType::AfterTime ? CancelCalls() : _callEvent();
}

void ButtonEvent::_callEvent() {
    Log::Info("Button event triggered {}", GetNode().Path());
    OnEvent();
    OnEventCallback();
}

}  // namespace atrium::interaction

/*
 * Forwards the grab and touch events of both controllers to four callbacks, adding which hand it
 * was. The constructor finds the components and subscribes, `_report` does the forwarding, and
 * `Dispose` unsubscribes.
 */
#include "world/interaction/grab/ControllerDataProvider.h"

#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/grab/Toucher.h"
#include "platform/toolkit/rig/Rig.h"

namespace atrium::interaction {

using toolkit::Rig;

VRTK_ControllerDataProvider::VRTK_ControllerDataProvider() {
    for (xr::Side side : xr::kSides) {
        Ref<scene::Node> controller = Rig::Hand(side);
        // A hand that is missing now leaves its components empty, and it is not looked up again
        // later.
        if (!controller) continue;
        (side == xr::Side::Left ? _grabberLeft : _grabberRight) =
            controller->GetInChildren<toolkit::Grabber>(scene::Search::All);
        (side == xr::Side::Left ? _touchLeft : _touchRight) =
            controller->GetInChildren<toolkit::Toucher>(scene::Search::All);
    }
    for (const Ref<toolkit::Grabber>& grabber : {_grabberLeft, _grabberRight}) {
        if (!grabber) continue;
        // The callback member goes in by reference and is read when the event fires, so it may be
        // assigned after construction.
        grabber->OnGrabbed.Add(this, [this](const toolkit::Interaction& by) { _report(_onGrab, by, true); });
        grabber->OnReleased.Add(this, [this](const toolkit::Interaction& by) { _report(_onUngrab, by, false); });
    }
    for (const Ref<toolkit::Toucher>& toucher : {_touchLeft, _touchRight}) {
        if (!toucher) continue;
        toucher->OnTouched.Add(this, [this](const toolkit::Interaction& by) { _report(_onTouch, by, true); });
        toucher->OnUntouched.Add(this, [this](const toolkit::Interaction& by) { _report(_onUntouch, by, false); });
    }
}

// The listeners capture `this`, so they must be gone before the object is; the destructor calls
// this too. Called from there, it runs this class's version, not an override.
void VRTK_ControllerDataProvider::Dispose() {
    for (const Ref<toolkit::Grabber>& grabber : {_grabberLeft, _grabberRight}) {
        if (!grabber) continue;
        grabber->OnGrabbed.RemoveAll(this);
        grabber->OnReleased.RemoveAll(this);
    }
    for (const Ref<toolkit::Toucher>& toucher : {_touchLeft, _touchRight}) {
        if (!toucher) continue;
        toucher->OnTouched.RemoveAll(this);
        toucher->OnUntouched.RemoveAll(this);
    }
}

ControllerManager::HandEnum VRTK_ControllerDataProvider::_handOf(const toolkit::Interaction& interaction) const {
    // Without a left grabber or toucher, every interaction counts as the right hand's.
    bool isLeft = (_grabberLeft || _touchLeft) && interaction.side == xr::Side::Left;
    return isLeft ? ControllerManager::HandEnum::Left : ControllerManager::HandEnum::Right;
}

void VRTK_ControllerDataProvider::_report(Callback& callback, const toolkit::Interaction& interaction,
                                          bool withTarget) {
    if (!callback) return;
    // Calls a copy, so the callback may replace or clear itself while it runs.
    Callback call = callback;
    call(_handOf(interaction), withTarget ? interaction.target : nullptr);
}

}  // namespace atrium::interaction

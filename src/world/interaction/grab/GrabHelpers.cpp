/*
 * Reacts to the hands' grab events and to the use of an interactable. One component subscribes to
 * both hands' grabbers at start, turns a hand's controller helper off on a grab and on again on
 * release, and unsubscribes when destroyed. Another works on a single hand: it records the attach
 * point's local pose and writes it back when a grab begins or ends, with subscriptions that last
 * while it is enabled. The pointer passes the start and stop of use on as events of its own.
 */
#include "world/interaction/grab/GrabHelpers.h"

#include "platform/physics/Body.h"
#include "platform/toolkit/rig/Rig.h"
#include "world/interaction/rig/ControllerHelper.h"

namespace atrium::interaction {

void ToggleControllerOnGrab::OnStart() {
    for (xr::Side side : xr::kSides) {
        Ref<scene::Node> controller = toolkit::Rig::Hand(side);
        if (!controller) continue;
        bool isLeft = side == xr::Side::Left;
        (isLeft ? _grabberLeft : _grabberRight) = controller->GetInChildren<toolkit::Grabber>(scene::Search::All);
        Ref<scene::Node> model =
            controller->Get<toolkit::Controller>() ? controller->Get<toolkit::Controller>()->model : Ref<scene::Node>();
        if (model)
            (isLeft ? _controllerHelpLeft : _controllerHelpRight) =
                model->GetInChildren<ControllerHelper>(scene::Search::All);
    }
    // With one grabber missing, neither hand is subscribed and both controllers stay as they are.
    if (!_grabberLeft || !_grabberRight) return;
    for (xr::Side side : xr::kSides) {
        toolkit::Grabber& grabber = *(side == xr::Side::Left ? _grabberLeft : _grabberRight);
        grabber.OnGrabbed.Add(this, [this, side] { _switch(side, false); });
        grabber.OnReleased.Add(this, [this, side] { _switch(side, true); });
    }
}

void ToggleControllerOnGrab::OnDestroy() {
    for (const Ref<toolkit::Grabber>& grabber : {_grabberLeft, _grabberRight}) {
        if (!grabber) continue;
        grabber->OnGrabbed.RemoveAll(this);
        grabber->OnReleased.RemoveAll(this);
    }
}

void ToggleControllerOnGrab::_switch(xr::Side side, bool active) {
    bool isLeft = side == xr::Side::Left;
    Ref<ControllerHelper>& helper = isLeft ? _controllerHelpLeft : _controllerHelpRight;
    const Ref<toolkit::Grabber>& grabber = isLeft ? _grabberLeft : _grabberRight;
    // The helper may not have been found at start, so it is looked for again below the grabber.
    // `helper` refers to the member, so a find is kept for later calls.
    if (!helper && grabber) helper = grabber->GetNode().GetInChildren<ControllerHelper>(scene::Search::All);
    if (helper) helper->GetNode().SetActive(active);
}

void VRTK_FixAttachPoint::OnEnable() {
    if (!_interactGrab) return;
    // Removing first keeps a single subscription to each event, even if this runs twice in a row.
    OnDisable();
    _interactGrab->OnGrabbing.Add(this, &VRTK_FixAttachPoint::_onGrabChanged);
    _interactGrab->OnReleasing.Add(this, &VRTK_FixAttachPoint::_onGrabChanged);
}

void VRTK_FixAttachPoint::OnDisable() {
    if (!_interactGrab) return;
    _interactGrab->OnGrabbing.RemoveAll(this);
    _interactGrab->OnReleasing.RemoveAll(this);
}

void VRTK_FixAttachPoint::OnStart() {
    if (!(_attachPoint = _findAttachPoint())) return;
    _originalAttachPointPosition = _attachPoint->GetNode().LocalPosition();
    _originalAttachPointRotation = _attachPoint->GetNode().LocalRotation();
}

Ref<physics::Body> VRTK_FixAttachPoint::_findAttachPoint() const {
    if (!_interactGrab) return {};
    if (_interactGrab->attachBody) return _interactGrab->attachBody;
    Ref<toolkit::Controller> controller = _interactGrab->Get<toolkit::Controller>();
    Ref<scene::Node> point = controller && controller->model ? controller->model->Find("AttachPoint") : nullptr;
    if (!point) return {};
    Log::Info("[VRTK_FixAttachPoint] The attach point is {}", point->Path());
    return point->Get<physics::Body>();
}

void VRTK_FixAttachPoint::_onGrabChanged() {
    // When start found no attach point, each grab change looks again. The pose captured at the
    // first success becomes the one to restore, so that call leaves the point where it is and
    // later calls bring it back there.
    if (!_attachPoint) {
        if ((_attachPoint = _findAttachPoint())) {
            _originalAttachPointPosition = _attachPoint->GetNode().LocalPosition();
            _originalAttachPointRotation = _attachPoint->GetNode().LocalRotation();
        } else {
            _originalAttachPointPosition = {};
            _originalAttachPointRotation = {};
        }
    }
    if (_attachPoint)
        _attachPoint->GetNode().SetLocalPose({_originalAttachPointPosition, _originalAttachPointRotation});
}

void TriggerPointer::StartUsing(scene::Node& hand) {
    Interactable::StartUsing(hand);
    onUsing();
}

void TriggerPointer::StopUsing() {
    // Read before the base class ends the use, so that onStopUsing is raised only when a use was
    // under way.
    bool wasUsed = IsUsed();
    Interactable::StopUsing();
    if (wasUsed) onStopUsing();
}

}  // namespace atrium::interaction

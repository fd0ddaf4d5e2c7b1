#include "world/interaction/grab/GrabbableObject.h"

#include "platform/toolkit/grab/Grabber.h"
#include "world/interaction/rig/ControllerManager.h"

namespace atrium::interaction {

using toolkit::Rig;

void BaseGrabbableObject::Announce(bool grabbed, Ref<scene::Node> sender) {
    for (const auto& listener : _grabbables) {
        if (listener) grabbed ? listener->OnGrabbedCallback(sender) : listener->OnUngrabbedCallback(sender);
    }
    isGrabbed = grabbed;
}

void VRTK_GrabbableObject::Ungrab() {
    if (_grabber) _grabber->ForceRelease();
}

void VRTK_GrabbableObject::OnEnable() {
    if (!_interactableObject) _interactableObject = GetNode().GetInChildren<toolkit::Interactable>(scene::Search::All);
    if (!_interactableObject) return;
    _interactableObject->OnGrabbed.Add(this, &VRTK_GrabbableObject::_grabbed);
    _interactableObject->OnReleased.Add(this, &VRTK_GrabbableObject::_ungrabbed);
}

void VRTK_GrabbableObject::OnDisable() {
    if (!_interactableObject) return;
    _interactableObject->OnGrabbed.RemoveAll(this);
    _interactableObject->OnReleased.RemoveAll(this);
}

void VRTK_GrabbableObject::_grabbed(const toolkit::Interaction& by) {
    _grabber = by.hand->Get<toolkit::Grabber>();
    Announce(true, by.hand);
}

void VRTK_GrabbableObject::_ungrabbed(const toolkit::Interaction& by) {
    _grabber = {};
    Announce(false, by.hand);
}

void ColliderGrabbableObject::OnUntoucheddCallback(Ref<scene::Node> sender) {
    Announce(false, sender);
    _handGo = {};
}

void ColliderGrabbableObject::OnUpdate() {
    // Untouched, with no grip held since a grab, there is nothing to do: the hands' buttons are not looked up.
    if (!_handGo && !_grabExecuted[xr::Side::Left] && !_grabExecuted[xr::Side::Right]) return;
    for (xr::Side side : xr::kSides) {
        auto buttons = Rig::OnHand<toolkit::ControllerButtons>(side);
        if (!buttons || !buttons->IsPressed(toolkit::ButtonAlias::GripPress)) {
            _grabExecuted[side] = false;
            continue;
        }
        bool touches = _handGo && ControllerManager::IsLeftHand(_handGo) == (side == xr::Side::Left);
        if (!touches || (singleGrab && isGrabbed) || std::exchange(_grabExecuted[side], true)) continue;
        Announce(true, Rig::Hand(side));
    }
}

}  // namespace atrium::interaction

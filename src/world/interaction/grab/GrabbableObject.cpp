/*
 * Turns grabs from two sources into the same callbacks to a list of listeners and an isGrabbed
 * flag. One source is an interactable's grab and release events, subscribed to while the component
 * is enabled. The other polls the grips on each update while a touchable on the same node is
 * touched: the touch callbacks supply the hand, a squeeze starts the grab, and the end of the
 * touch ends it.
 */
#include "world/interaction/grab/GrabbableObject.h"

#include "platform/toolkit/grab/Grabber.h"
#include "world/interaction/rig/ControllerManager.h"

namespace atrium::interaction {

using toolkit::Rig;

void BaseGrabbableObject::_objectGrabbed(Ref<scene::Node> sender) {
    for (const auto& listener : _grabbables) {
        if (listener) listener->OnGrabbedCallback(sender);
    }
    // Set after the listeners have run, so inside their callbacks the flag still holds its former
    // value.
    isGrabbed = true;
}

void BaseGrabbableObject::_objectUngrabbed(Ref<scene::Node> sender) {
    for (const auto& listener : _grabbables) {
        if (listener) listener->OnUngrabbedCallback(sender);
    }
    isGrabbed = false;
}

void VRTK_GrabbableObject::OnCreate() {
    BaseGrabbableObject::OnCreate();
    _interactableObject = GetNode().GetInChildren<toolkit::Interactable>(scene::Search::All);
}

void VRTK_GrabbableObject::Ungrab() {
    if (_grabber) _grabber->ForceRelease();
}

void VRTK_GrabbableObject::_subscribeListener() {
    if (!_interactableObject) _interactableObject = GetNode().GetInChildren<toolkit::Interactable>(scene::Search::All);
    if (!_interactableObject) return;
    _interactableObject->OnGrabbed.Add(this, &VRTK_GrabbableObject::_vrtkObjectGrabbed);
    _interactableObject->OnReleased.Add(this, &VRTK_GrabbableObject::_vrtkObjectUngrabbed);
}

void VRTK_GrabbableObject::_unsubscribeListener() {
    if (!_interactableObject) return;
    _interactableObject->OnGrabbed.RemoveAll(this);
    _interactableObject->OnReleased.RemoveAll(this);
}

void VRTK_GrabbableObject::_vrtkObjectGrabbed(const toolkit::Interaction& event) {
    _grabber = event.hand ? event.hand->Get<toolkit::Grabber>() : nullptr;
    _objectGrabbed(event.hand);
}

void VRTK_GrabbableObject::_vrtkObjectUngrabbed(const toolkit::Interaction& event) {
    // Cleared before the listeners hear of the release, so an Ungrab call from one of them does
    // nothing.
    _grabber = {};
    _objectUngrabbed(event.hand);
}

void ColliderGrabbableObject::OnCreate() {
    BaseGrabbableObject::OnCreate();
    _touchable = Get<BaseTouchableObject>();
}

void ColliderGrabbableObject::OnUntoucheddCallback(Ref<scene::Node> sender) {
    _handGo = sender;
    _objectUngrabbed(sender);
    // Without a hand, OnUpdate starts no grab until the next touch supplies one.
    _handGo = {};
}

bool ColliderGrabbableObject::_gripPressed(const Ref<toolkit::ControllerButtons>& events) const {
    return events && events->IsPressed(toolkit::ButtonAlias::GripPress);
}

void ColliderGrabbableObject::OnUpdate() {
    if (!_touchable) _touchable = Get<BaseTouchableObject>();
    if (!_touchable || !_touchable->IsEnabled() || !_touchable->isTouched || (singleGrab && isGrabbed)) return;
    if (!_leftControllerEvents) _leftControllerEvents = Rig::OnHand<toolkit::ControllerButtons>(xr::Side::Left);
    if (!_rightControllerEvents) _rightControllerEvents = Rig::OnHand<toolkit::ControllerButtons>(xr::Side::Right);
    if (_gripPressed(_leftControllerEvents)) {
        if (!_handGo) return;
        if (ControllerManager::IsLeftHand(_handGo)) {
            // The flag lets one squeeze grab once: with the grip down for three updates, only the
            // first calls _objectGrabbed, and an update that sees the grip up arms it again. While
            // the left hand is the one touching, the right grip is not looked at.
            if (!std::exchange(_leftGrabExecuted, true)) _objectGrabbed(Rig::Hand(xr::Side::Left));
            return;
        }
    } else {
        _leftGrabExecuted = false;
    }
    if (!_gripPressed(_rightControllerEvents)) {
        _rightGrabExecuted = false;
    } else if (_handGo && !ControllerManager::IsLeftHand(_handGo) && !std::exchange(_rightGrabExecuted, true)) {
        _objectGrabbed(Rig::Hand(xr::Side::Right));
    }
}

}  // namespace atrium::interaction

/*
 * Turns button edges into grabs and releases of what the hand's Toucher touches, and keeps the
 * hand's side of a grab while the Interactable keeps the other. A grab asks the thing for room,
 * raises the first event, has the thing take the hand in, and raises the second. A shift of the
 * hand's parent is passed on to the hold in fixed and late updates.
 */
#include "platform/toolkit/grab/Grabber.h"

#include "platform/physics/Body.h"
#include "platform/toolkit/follow/VelocityMeter.h"
#include "platform/toolkit/grab/Hold.h"
#include "platform/toolkit/grab/Toucher.h"

namespace atrium::toolkit {
namespace {

Pose PlayAreaOf(const Node& hand) {
    return hand.Parent() ? hand.Parent()->WorldPose() : Pose{};
}

}  // namespace

bool Grabber::AttemptGrab() {
    Ref<Interactable> thing = Require<Toucher>()->Touched();
    if (_grabbed || !IsActiveAndEnabled() || !thing || !thing->isGrabbable) return false;

    Interaction interaction = With(thing->GetNode());
    if (!thing->_makeRoomForHand()) return false;
    OnGrabbing(interaction);
    // Subscribers to the event may have filled the hand or done away with the thing, so both are
    // checked again.
    if (_grabbed || !thing || !thing->IsActiveAndEnabled()) return false;

    // Set before the thing's own event, so that its subscribers can already make this hand let go;
    // the check after the call then fails, and OnGrabbed is not raised.
    _grabbed = thing;
    _playArea = PlayAreaOf(GetNode());
    if (!thing->_grab(*this)) _grabbed = {};
    if (!_grabbed || _grabbed != thing) return false;
    OnGrabbed(interaction);
    return true;
}

bool Grabber::AttemptGrab(Node& target) {
    ForceRelease();
    Require<Toucher>()->ForceTouch(target);
    return AttemptGrab();
}

void Grabber::ForceRelease(bool withVelocity) {
    // The hand is emptied first, so that a release called again by a subscriber finds nothing to
    // do.
    Ref<Interactable> thing = std::exchange(_grabbed, {});
    if (!thing) return;
    Interaction interaction = With(thing->GetNode());
    OnReleasing(interaction);
    if (thing) thing->_release(*this, withVelocity);
    OnReleased(interaction);
}

Vec3 Grabber::ThrowVelocity() const {
    Ref<VelocityMeter> meter = Get<VelocityMeter>();
    return meter ? meter->Velocity() * throwMultiplier : Vec3();
}

Vec3 Grabber::ThrowSpin() const {
    Ref<VelocityMeter> meter = Get<VelocityMeter>();
    return meter ? meter->Spin() : Vec3();
}

void Grabber::ListFields(Fields& fields) {
    ATRIUM_FIELDS(button, attachBody, throwMultiplier);
}

void Grabber::OnEnable() {
    _bindings.Add(*Require<ControllerButtons>(), button, Edge::Press, {this, &Grabber::_press});
    _bindings.Add(*Require<ControllerButtons>(), button, Edge::Release, {this, &Grabber::_letGo});
}

void Grabber::OnDisable() {
    _bindings.Clear();
    ForceRelease();
}

void Grabber::_press() {
    if (!_grabbed) {
        AttemptGrab();
    } else if (!_grabbed->holdToGrab) {
        // Without holdToGrab a second press lets go, and the button's release is ignored.
        ForceRelease(true);
    }
}

void Grabber::_letGo() {
    if (_grabbed && _grabbed->holdToGrab) ForceRelease(true);
}

void Grabber::_keepUpWithPlayArea() {
    if (!_grabbed) return;
    Pose now = PlayAreaOf(GetNode()), before = std::exchange(_playArea, now);
    if (now.position == before.position && now.rotation == before.rotation) return;
    Ref<Hold> hold = _grabbed->hold;
    // The step takes the old play area to the new: when it moves from x = 1 to x = 3 without
    // turning, a thing at 1.5 goes to 3.5. Only the carrying hand passes it on, or two hands would
    // move the thing twice.
    if (hold && hold->IsHolding() && _grabbed->GrabbingHand() == &GetNode()) hold->Carry(now * before.Inverted());
}

}  // namespace atrium::toolkit

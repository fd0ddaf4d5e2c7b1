/*
 * Records which thing is in which hand, and works out from the attach point's present pose where
 * the thing belongs. Begin stores either the thing's offset or a handle, and TargetPose reads
 * whichever is there. End may throw the thing before everything is forgotten.
 */
#include "platform/toolkit/grab/Hold.h"

#include "platform/physics/Body.h"
#include "platform/toolkit/grab/Grabber.h"

namespace atrium::toolkit {

bool Hold::Begin(Node& hand, Node& thing, Ref<physics::Body> attachBody) {
    Reset();
    _hand = hand;
    _thing = thing;
    _body = thing.Get<physics::Body>();
    _attachPoint = attachBody ? attachBody->GetNode() : hand;
    if (precisionGrab) {
        _offset = _attachPoint->WorldPose().Inverted() * thing.WorldPose();
    } else {
        // Each hand prefers its own handle and falls back on the other; with neither, the thing's
        // origin goes to the attach point.
        _handle = (Rig::SideOf(hand) == Side::Left && leftHandle) || !rightHandle ? leftHandle : rightHandle;
    }
    return true;
}

void Hold::End(bool withVelocity) {
    if (withVelocity && _hand && _thing) Throw(*_hand, *_thing);
    Reset();
}

void Hold::Reset() {
    _hand = _thing = _attachPoint = _handle = nullptr;
    _body = {};
    _offset.reset();
}

void Hold::Carry(const Pose& step) {
    _thing->SetWorldPose(step * (_body ? Pose{_body->Position(), _body->Rotation()} : _thing->WorldPose()));
}

void Hold::Throw(Node& hand, Node& thing) const {
    Ref<Grabber> grabber = hand.Get<Grabber>();
    Ref<physics::Body> body = thing.Get<physics::Body>();
    if (!grabber || !body) return;
    Vec3 spin = grabber->ThrowSpin();
    // A turning hand swings the thing around itself: a spin of 2 rad/s about y, with the centre of
    // mass 0.5 m away along x, adds 1 m/s along -z.
    Vec3 swing = Cross(spin, body->WorldCenterOfMass() - hand.Position());
    body->SetVelocity((grabber->ThrowVelocity() + swing) * throwMultiplier);
    body->SetAngularVelocity(spin);
}

void Hold::LoseGrip() {
    if (Ref<Interactable> thing = _thing ? _thing->Get<Interactable>() : nullptr) thing->ForceRelease();
}

std::optional<Vec3> Hold::TipGoal() const {
    if (!tip) return std::nullopt;
    return GoalOf(tip->Position());
}

std::optional<Vec3> Hold::GoalOf(Vec3 point) const {
    if (!_thing || !_hand) return std::nullopt;
    // The point is taken into the thing's own space and out again at the target pose, which leaves
    // out how far the thing trails.
    return TargetPose() * (_thing->WorldPose().Inverted() * point);
}

Pose Hold::TargetPose() const {
    Pose attachPoint = (_attachPoint ? _attachPoint : _hand)->WorldPose();
    if (_offset) return attachPoint * *_offset;
    // The thing is placed so that its handle meets the attach point: a handle 0.2 m along its z
    // puts its origin 0.2 m behind that point.
    if (_handle) return attachPoint * (_handle->WorldPose().Inverted() * _thing->WorldPose());
    return attachPoint;
}

}  // namespace atrium::toolkit

/*
 * Carries a thing in one of three ways: as a child of the attach point, by a joint to a body, or
 * by steering its own body's velocity. Each Begin runs the base's first and then moves the thing
 * to TargetPose, which needs the attach point and offset stored there. The joint and velocity
 * kinds can also end the grab themselves.
 */
#include "platform/toolkit/grab/Holds.h"

#include "platform/physics/FixedJoint.h"
#include "platform/toolkit/follow/Followers.h"

namespace atrium::toolkit {
namespace {

/// Lets physics move a thing. One that had no body gets one, which turns kinematic when it is let go.
void Unleash(Node& thing) {
    thing.GetOrAdd<physics::Body>().SetKinematic(false);
}

}  // namespace

bool ChildHold::Begin(Node& hand, Node& thing, Ref<physics::Body> attachBody) {
    // A hold begun again while it holds must first give the old parent back, or the attach point
    // would be recorded as the former parent.
    if (IsHolding()) End(false);
    Hold::Begin(hand, thing, attachBody);
    if (_body) _body->SetKinematic(true);
    _formerParent = thing.Parent();
    thing.SetParent(_attachPoint);
    thing.SetWorldPose(TargetPose());
    return true;
}

void ChildHold::End(bool withVelocity) {
    // A parent that the thing was given in the meantime is left alone here.
    if (_thing && _attachPoint && _thing->Parent() == _attachPoint) _thing->SetParent(_formerParent);
    Hold::End(withVelocity);
}

bool JointHold::Begin(Node& hand, Node& thing, Ref<physics::Body> attachBody) {
    if (!attachBody) attachBody = hand.Get<physics::Body>();
    // A joint needs a body at the hand's end. Failing here leaves the thing unchanged, and the
    // grab is refused.
    if (!attachBody) return false;
    _dropJoint();
    // Comes before the base's Begin, which looks up the body that this may just have added.
    Unleash(thing);
    Hold::Begin(hand, thing, attachBody);
    thing.SetWorldPose(TargetPose());

    _joint = thing.Add<physics::FixedJoint>([&](physics::FixedJoint& joint) {
        joint.breakForce = breakForce;
        joint.Connect(attachBody);
    });
    _joint->OnBroken.Add(this, [this] {
        // Cleared before the grip is lost, since that leads to End, which would destroy the joint
        // a second time.
        _joint = {};  // it destroys itself
        LoseGrip();
    });
    return true;
}

void JointHold::End(bool withVelocity) {
    _dropJoint();
    Hold::End(withVelocity);
}

void JointHold::Carry(const Pose& step) {
    if (!_joint) return;
    _thing->SetWorldPose(TargetPose());
    _joint->Connect(_joint->ConnectedBody());  // afresh, or it would take the jump for a swing
}

void JointHold::ListFields(Fields& fields) {
    Hold::ListFields(fields);
    ATRIUM_FIELDS(breakForce);
}

void JointHold::_dropJoint() {
    if (Ref<physics::FixedJoint> joint = std::exchange(_joint, {})) joint->DestroyNow();
}

bool TrackingHold::Begin(Node& hand, Node& thing, Ref<physics::Body> attachBody) {
    Unleash(thing);
    Hold::Begin(hand, thing, attachBody);
    thing.SetWorldPose(TargetPose());
    return true;
}

void TrackingHold::FollowInPhysics() {
    Pose goal = TargetPose();
    if (!_body || Distance(goal.position, _body->Position()) > detachDistance) return LoseGrip();
    SteerBody(*_body, goal);
    // Steering aims to arrive within one step: at 0.02 s a step, a gap of 0.5 m asks for 25 m/s,
    // while 0.8 m asks for 40 and is cut to the default maxSpeed of 30.
    _body->SetVelocity(ClampLength(_body->Velocity(), maxSpeed));
}

void TrackingHold::ListFields(Fields& fields) {
    Hold::ListFields(fields);
    ATRIUM_FIELDS(detachDistance, maxSpeed);
}

}  // namespace atrium::toolkit

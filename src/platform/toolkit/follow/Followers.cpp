#include "platform/toolkit/follow/Followers.h"

#include "platform/physics/Body.h"

namespace atrium::toolkit {
namespace {

/// After this many time constants, 95% of the way is covered.
constexpr float kTimeConstants = 3;

Vec3 Towards(Vec3 from, Vec3 to, float maxStep) {
    return Distance(from, to) <= maxStep ? to : MoveTowards(from, to, maxStep);
}

}  // namespace

void Follower::ListFields(Fields& fields) {
    ATRIUM_FIELDS(target, moved, followsPosition, followsRotation, followsScale, smoothingSeconds);
}

Pose Follower::NextPose() const {
    float share = smoothingSeconds > 0 ? 1 - std::exp(-kTimeConstants * Time::Delta() / smoothingSeconds) : 1;
    // Where it is now counts only on the way, or for what it does not follow: a node that nothing else reads is then
    // never brought up to date.
    if (share >= 1 && followsPosition && followsRotation) return target->WorldPose();
    Pose pose = Moved().WorldPose();
    if (followsPosition) pose.position = Lerp(pose.position, target->Position(), share);
    if (followsRotation) pose.rotation = Slerp(pose.rotation, target->Rotation(), share);
    return pose;
}

void Follower::FollowScale() const {
    if (!followsScale || (Moved().HasUnitScale() && target->HasUnitScale())) return;
    if (Moved().LocalScale() != target->LocalScale()) Moved().SetLocalScale(target->LocalScale());
}

void TransformFollower::OnAskAhead(int step) const noexcept {
    // The target, and its parent and grandparent, which a read of its pose may have to bring up to date too.
    if (step == kAskSteps - 1) return target.AskAhead();
    if (const scene::Node* followed = target.Get()) followed->AskForWorldAbove(kAskSteps - 2 - step);
    if (step == 0) Moved().AskForMove();
}

void TransformFollower::Follow() {
    if (!target) return;
    Moved().SetWorldPose(NextPose());
    FollowScale();
}

void BodyFollower::ListFields(Fields& fields) {
    Follower::ListFields(fields);
    ATRIUM_FIELDS(method, maxVelocityChange);
}

void BodyFollower::OnFixedUpdate() {
    Ref<physics::Body> body = Moved().Get<physics::Body>();
    if (!target || !body) return;
    Pose pose = NextPose();
    switch (method) {
        case Method::Set:
            body->SetPosition(pose.position);
            body->SetRotation(pose.rotation);
            break;
        case Method::Move:
            body->MovePosition(pose.position);
            body->MoveRotation(pose.rotation);
            break;
        case Method::Track: SteerBody(*body, pose, maxVelocityChange); break;
    }
    FollowScale();
}

void SteerBody(physics::Body& body, const Pose& goal, float maxVelocityChange) {
    Vec3 center = (goal * Pose{body.Position(), body.Rotation()}.Inverted()) * body.WorldCenterOfMass();
    Vec3 velocity = (center - body.WorldCenterOfMass()) / Time::FixedDelta();
    Vec3 spin = TurnBetween(body.Rotation(), goal.rotation) / Time::FixedDelta();
    body.SetVelocity(Towards(body.Velocity(), velocity, maxVelocityChange));
    body.SetAngularVelocity(Towards(body.AngularVelocity(), spin, maxVelocityChange));
}

Vec3 TurnBetween(Quat from, Quat to) {
    Quat turn = to * Inverse(from);
    if (turn.w < 0) turn = -turn;
    Vec3 axis{turn.x, turn.y, turn.z};
    float sine = Length(axis);
    return sine > 0 ? axis * (2 * std::atan2(sine, turn.w) / sine) : Vec3();
}

}  // namespace atrium::toolkit

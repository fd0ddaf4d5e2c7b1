/*
 * Holds two bodies, or a body and the world, in the relative pose they had when the joint was
 * made. Construction records the joint's frame on each side and lists the weld with the
 * simulation. For a step, each side yields a Bullet object and a constraint is built between the
 * two; ending it reports whether it held and discards it.
 */
#include "platform/physics/detail/Weld.h"

#include "platform/physics/detail/World.h"

namespace atrium::physics::detail {
namespace {

/// The share of its error that a joint takes back in one step.
constexpr double kStiffness = 0.8;

}  // namespace

Weld::Weld(FixedJoint& joint, Body& own, Ref<Body> other)
    : joint(joint), _world(World::Shared()), _holdsToWorld(!other) {
    _sides[0].body = own;
    _sides[1].body = other;
    for (Side& side : _sides) {
        // Side 0 goes first: the joint sits at its origin, so both frames are derived from its
        // pose.
        side.lastPose = side.body ? ToBullet(Rigid::Of(*side.body).TruePose()) : btTransform::getIdentity();
        side.frame = side.lastPose.inverseTimes(_sides[0].lastPose);
    }
    _world->simulation.welds.Add(*this);
    _link(true);
}

Weld::~Weld() {
    _world->simulation.welds.Remove(*this);
    _link(false);
}

void Weld::_link(bool linked) {
    for (int i = 0; i < 2; ++i) {
        if (!_sides[i].body) continue;
        Rigid& rigid = Rigid::Of(*_sides[i].body);
        if (linked) {
            rigid.welded.push_back(_sides[1 - i].body);
        } else if (auto link = std::ranges::find(rigid.welded, _sides[1 - i].body); link != rigid.welded.end()) {
            rigid.welded.erase(link);
        }
        rigid.needsRebuild = true;
    }
}

btTransform Weld::Side::NextPose() const {
    if (!body) return lastPose;
    const Rigid& rigid = Rigid::Of(*body);
    return ToBullet(rigid.goal.value_or(rigid.TruePose()));
}

btRigidBody& Weld::Side::Begin(double seconds, btTransform& frameInObject) {
    frameInObject = frame;
    btTransform from = std::exchange(lastPose, NextPose());
    if (IsDynamic()) {
        // Bullet puts an object's origin at its centre of mass, while the frame counts from the
        // node's.
        frameInObject.getOrigin() -= Rigid::Of(*body).centerOfMass;
        return Rigid::Of(*body).object;
    }
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(from * frame, lastPose * frame, seconds, linear, angular);
    // It starts at the old pose, and the velocity carries it to the new one within the step.
    standIn.setWorldTransform(from * frame);
    frameInObject.setIdentity();
    World::Current().simulation.Drive(standIn, linear, angular);
    return standIn;
}

btTypedConstraint* Weld::Begin(double seconds) {
    if (!_sides[0].body || (!_holdsToWorld && !_sides[1].body)) return nullptr;
    btTransform frames[2];
    // Both sides begin even if neither proves dynamic, which keeps their last poses current.
    btRigidBody* objects[2] = {&_sides[0].Begin(seconds, frames[0]), &_sides[1].Begin(seconds, frames[1])};
    if (!_sides[0].IsDynamic() && !_sides[1].IsDynamic()) return nullptr;
    for (int i = 0; i < 2; ++i) {
        if (objects[i]->isKinematicObject()) objects[1 - i]->activate();
    }
    _constraint.emplace(*objects[0], *objects[1], frames[0], frames[1]);
    for (int axis = 0; axis < 6; ++axis) _constraint->setParam(BT_CONSTRAINT_STOP_ERP, kStiffness, axis);
    // Bullet compares impulses: a force of 100 over 0.02 seconds gives a threshold of 2. An
    // infinite force keeps Bullet's default, which never breaks.
    if (std::isfinite(joint.breakForce)) _constraint->setBreakingImpulseThreshold(joint.breakForce * seconds);
    return &*_constraint;
}

bool Weld::End() {
    // Bullet disables a constraint that exceeds its threshold; having had none counts as held.
    bool held = !_constraint || _constraint->isEnabled();
    _constraint.reset();
    return held;
}

}  // namespace atrium::physics::detail

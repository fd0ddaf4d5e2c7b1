/*
 * Passes what callers ask of a body on to its `detail::Rigid`, which holds the Bullet object.
 * Changes of role are reported there at once, while a new centre of mass only marks the rigid for
 * a rebuild. Forces and torques become velocity changes, summed in the rigid's two kicks. A move
 * is a teleport or, for an enabled kinematic body, a goal for the next step.
 */
#include "platform/physics/Body.h"

#include "platform/physics/detail/World.h"

namespace atrium::physics {

using detail::Accept;
using detail::FromBullet;
using detail::ToBullet;

namespace {

bool ScalesWithMass(ForceMode mode) {
    return mode == ForceMode::Force || mode == ForceMode::Impulse;
}

// Force and Acceleration act over one fixed step, so they are multiplied by its length; the other
// two modes are applied whole.
double DurationOf(ForceMode mode) {
    return mode == ForceMode::Force || mode == ForceMode::Acceleration ? Time::FixedDelta() : 1;
}

/// The pose that a kinematic body will take in the next step, to be changed.
Pose& GoalOf(detail::Rigid& rigid) {
    rigid.world->simulation.movingKinematics.Add(rigid);
    // Starts from the present pose, so that moving only the position keeps the rotation, and a
    // move and a turn before the same step add up to one goal.
    if (!rigid.goal) rigid.goal = rigid.TruePose();
    return *rigid.goal;
}

}  // namespace

Body::Body() : _rigid(std::make_unique<detail::Rigid>(*this)) {}
Body::~Body() = default;

void Body::SetKinematic(bool kinematic) {
    if (kinematic == _isKinematic) return;
    _isKinematic = kinematic;
    if (kinematic) _rigid->Stop();
    _rigid->RoleChanged();
}

void Body::SetDetectsCollisions(bool detects) {
    if (detects != std::exchange(_detectsCollisions, detects)) _rigid->RoleChanged();
}

void Body::SetExcludedLayers(scene::LayerMask layers) {
    if (layers != std::exchange(_excludedLayers, layers)) _rigid->RoleChanged();
}

Vec3 Body::CenterOfMass() const {
    _rigid->SyncNow();
    return _centerOfMass.value_or(FromBullet(_rigid->centerOfMass));
}

Vec3 Body::WorldCenterOfMass() const {
    return _rigid->TruePose() * CenterOfMass();
}

void Body::SetCenterOfMass(Vec3 center) {
    // An unset centre equals nothing, so setting the very value that the colliders give still pins
    // it.
    if (!Accept(IsFinite(center), "centre of mass") || _centerOfMass == center) return;
    _centerOfMass = center;
    _rigid->needsRebuild = true;
}

void Body::ResetCenterOfMass() {
    _centerOfMass.reset();
    _rigid->needsRebuild = true;
}

Vec3 Body::Position() const {
    return _rigid->TruePose().position;
}

Quat Body::Rotation() const {
    return _rigid->TruePose().rotation;
}

void Body::SetPosition(Vec3 position) {
    // A teleport takes a whole pose, so the half that is not being set is read back from the
    // simulation.
    if (Accept(IsFinite(position), "position")) _rigid->Teleport({position, Rotation()});
}

void Body::SetRotation(Quat rotation) {
    if (Accept(IsFinite(rotation), "rotation")) _rigid->Teleport({Position(), Normalized(rotation)});
}

void Body::MovePosition(Vec3 position) {
    if (!_isKinematic || !_rigid->IsEnabled()) return SetPosition(position);
    if (Accept(IsFinite(position), "position")) GoalOf(*_rigid).position = position;
}

void Body::MoveRotation(Quat rotation) {
    if (!_isKinematic || !_rigid->IsEnabled()) return SetRotation(rotation);
    if (Accept(IsFinite(rotation), "rotation")) GoalOf(*_rigid).rotation = Normalized(rotation);
}

Vec3 Body::Velocity() const {
    return FromBullet(_rigid->object.getLinearVelocity());
}

Vec3 Body::AngularVelocity() const {
    return FromBullet(_rigid->object.getAngularVelocity());
}

Vec3 Body::VelocityAt(Vec3 point) const {
    // A spin of 2 about Y, at a point 3 along X from the centre of mass, adds -6 along Z.
    return Velocity() + Cross(AngularVelocity(), point - WorldCenterOfMass());
}

void Body::SetVelocity(Vec3 velocity) {
    if (!Accept(IsFinite(velocity), "velocity") || _isKinematic) return;
    _rigid->object.setLinearVelocity(ToBullet(velocity));
    // Setting zero leaves a sleeping body asleep.
    if (velocity != Vec3()) WakeUp();
}

void Body::SetAngularVelocity(Vec3 velocity) {
    if (!Accept(IsFinite(velocity), "velocity") || _isKinematic) return;
    _rigid->object.setAngularVelocity(ToBullet(velocity));
    if (velocity != Vec3()) WakeUp();
}

void Body::AddForce(Vec3 force, ForceMode mode) {
    if (!Accept(IsFinite(force), "force") || _isKinematic || force == Vec3()) return;
    // With a step of 0.02 s and a mass of 2, a Force of 10 adds 10 * 0.02 / 2 = 0.1 to the
    // velocity, an Impulse of 10 adds 5, and a VelocityChange of 10 adds 10.
    _rigid->linearKick += ToBullet(force) * (DurationOf(mode) / (ScalesWithMass(mode) ? _rigid->Mass() : 1));
    WakeUp();
}

void Body::AddTorque(Vec3 torque, ForceMode mode) {
    if (!Accept(IsFinite(torque), "torque") || _isKinematic || torque == Vec3()) return;
    // The inertia tensor is read below, so the rigid has to be up to date first.
    _rigid->SyncNow();
    btVector3 kick = ToBullet(torque) * DurationOf(mode);
    _rigid->angularKick += ScalesWithMass(mode) ? _rigid->object.getInvInertiaTensorWorld() * kick : kick;
    WakeUp();
}

void Body::AddForceAt(Vec3 force, Vec3 point, ForceMode mode) {
    if (!Accept(IsFinite(force) && IsFinite(point), "force")) return;
    AddForce(force, mode);
    // Undoes the mode, so that the torque can be passed on as an impulse: an Acceleration of 10 on
    // a mass of 2 over 0.02 s is an impulse of 0.4. Forces that ignore mass are multiplied by it
    // here because the inverse inertia in AddTorque divides it out again.
    Vec3 impulse = force * float(DurationOf(mode) * (ScalesWithMass(mode) ? 1 : _rigid->Mass()));
    AddTorque(Cross(point - WorldCenterOfMass(), impulse), ForceMode::Impulse);
}

bool Body::IsSleeping() const {
    return _isKinematic ? _rigid->kinematicPlace < 0 : !_rigid->IsAwake();
}

void Body::Sleep() {
    _rigid->SyncNow();
    _rigid->Stop();
    // Forced, because the plain setter of Bullet leaves an object alone whose deactivation is
    // disabled.
    _rigid->object.forceActivationState(ISLAND_SLEEPING);
}

void Body::WakeUp() {
    // True wakes static and kinematic objects too, which Bullet would otherwise skip; it also
    // restarts the time until sleep.
    _rigid->object.activate(true);
}

void Body::ListFields(Fields& fields) {
    ATRIUM_FIELDS(mass, linearDamping, angularDamping, useGravity, maxLinearVelocity, maxAngularVelocity,
                  maxDepenetrationVelocity, sleepThreshold, constraints, interpolation, detection);
    fields("isKinematic", _isKinematic);
    fields("detectsCollisions", _detectsCollisions);
    fields("excludedLayers", _excludedLayers);
    fields("centerOfMass", _centerOfMass);
}

void Body::OnEnable() {
    _rigid->SetEnabled(true);
}

void Body::OnUpdate() {
    if (interpolation != Interpolation::None) _rigid->ShowBetweenSteps(Time::FixedFraction(), Time::FixedDelta());
}

void Body::OnDisable() {
    _rigid->SetEnabled(false);
}

void Body::OnMoved() noexcept {
    _rigid->NodeMoved();
}

Body& AddKinematicBody(scene::Node& node) {
    return node.Add<Body>([](Body& body) {
        body.useGravity = false;
        body.SetKinematic(true);
    });
}

}  // namespace atrium::physics

// How followers stream a physics object, and how a client that loses it blends into the new owner's stream.

#include <cmath>

#include "foundation/view/camera/CameraManager.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Physics.h"
#include "world/objects/sync/PhysicSync.h"

namespace atrium::objects {

namespace {

// Compares the squared length, so a speed below 0.00001 counts as zero.
bool IsZero(Vec3 v) {
    return glm::dot(v, v) < 1e-10f;
}

// Returns degrees. The absolute value treats q and -q as the same turn, and the cap at 1 keeps
// rounding from pushing acos out of its domain. Turns under about 0.16 degrees come back as 0.
float AngleBetween(Quat a, Quat b) {
    const float dot = std::min(std::abs(glm::dot(a, b)), 1.f);
    return dot > 0.999999f ? 0 : glm::degrees(2 * std::acos(dot));
}

// Snaps to 1 once the rest is no more than a step, then caps the result at MaxLerpSpeed.
float StepTowardsOne(float speed, float step) {
    return std::min(1 - speed <= step ? 1.f : speed + step, PhysicSync::MaxLerpSpeed);
}

}  // namespace

// The predictive branch serves a client that asked for the object but does not own it. With the
// speeds at 0 the copy ignores the stream's pose until the transition raises them. The request
// flag is used up here, so one request gives one transition.
void PhysicSync::SwitchToSmoothSync(bool isPhysicsActive) {
    ClearSyncBuffer();
    if (!IsMine() && _isPredictiveOwnershipRequest && isPhysicsActive) {
        _smoothSync->SetSerialization(false);
        SetLerpSpeeds(0);
        StartSmoothTransitionAsync();
        _isPredictiveOwnershipRequest = false;
        return;
    }
    _smoothSync->SetSerialization(true);
}

void PhysicSync::SwitchToNoSync() {
    _smoothSync->SetSerialization(false);
}

void PhysicSync::ClearSyncBuffer() {
    // The cleared flag stays set until the view changes owner, so a second call under the same
    // owner leaves newly received states alone.
    if (!_smoothSync->IsBufferCleared()) _smoothSync->ClearBuffer();
}

void PhysicSync::SetLerpSpeeds(float speed) {
    _smoothSync->positionLerpSpeed = speed;
    _smoothSync->rotationLerpSpeed = speed;
}

void PhysicSync::UpdateSmoothSyncInterpolationBackTime() {
    _isGrabbedByOtherClient ? TryToInterpolate() : TryToExtrapolate();
}

// The reset comes first so that repeated calls do not add up: the offset ends at exactly one step,
// +0.027 s here and -0.027 s in TryToExtrapolate.
void PhysicSync::TryToInterpolate() {
    _smoothSync->ResetDelayOffset();
    _smoothSync->ChangeDelayOffset(SmoothSync::kDelayStep);
}

void PhysicSync::TryToExtrapolate() {
    _smoothSync->ResetDelayOffset();
    _smoothSync->ChangeDelayOffset(-SmoothSync::kDelayStep);
}

void PhysicSync::UpdateLastKnownLocalVelocities() {
    if (!_rigidbody) return;
    // Zero never overwrites a stored velocity, so the last real motion is still there for
    // MaintainLocalVelocities after the body stops.
    if (!IsZero(_rigidbody->Velocity())) _lastKnownLocalVelocity = _rigidbody->Velocity();
    if (!IsZero(_rigidbody->AngularVelocity())) _lastKnownLocalAngularVelocity = _rigidbody->AngularVelocity();
}

Task<> PhysicSync::StartSmoothTransitionAsync() {
    _smoothSync->SetSerialization(true);
    // Keeps SmoothSync from placing a non-kinematic body or zeroing its velocities while the local
    // motion is carried on.
    _smoothSync->maintainVelocity = true;
    const bool hasVelocity = co_await WaitForValidVelocityAsync();
    _smoothSync->maintainVelocity = false;
    // No velocity came in time, so there is no motion to blend into and the copy follows the
    // stream at full speed.
    if (!hasVelocity) co_return SetLerpSpeeds(MaxLerpSpeed);
    co_await AdjustLerpSpeedsAsync();
}

Task<bool> PhysicSync::WaitForValidVelocityAsync() {
    // Half a second counted in physics steps: 25 at a fixed step of 0.02 s.
    const int maxWaitFrames = int(0.5f / Time::FixedDelta());
    for (int counter = 0;;) {
        if (!IsZero(_smoothSync->LastReceived().velocity)) co_return true;
        MaintainLocalVelocities();
        if (++counter >= maxWaitFrames) co_return false;
        co_await PhysicsSteps(1);
    }
}

void PhysicSync::MaintainLocalVelocities() {
    if (!_rigidbody) return;
    const float dt = Time::FixedDelta();
    _rigidbody->interpolation = physics::Interpolation::None;
    // maintainVelocity only protects a body that is not kinematic.
    _rigidbody->SetKinematic(false);
    const Vec3 p = GetNode().Position();
    const Quat r = GetNode().Rotation();
    Vec3 v = _lastKnownLocalVelocity;
    const Vec3 w = _lastKnownLocalAngularVelocity;
    // Share of the speed left after a step: damping 0.5 at 0.02 s keeps 0.99. The clamp stops
    // strong damping from reversing the motion.
    const float kv = std::clamp(1 - dt * _rigidbody->linearDamping, 0.f, 1.f);
    const float kw = std::clamp(1 - dt * _rigidbody->angularDamping, 0.f, 1.f);
    // A body without vertical speed gets no gravity, so one sliding on a level surface is not
    // pressed into it.
    if (std::abs(v.y) >= 0.001f) v += physics::Gravity() * dt;
    if (!IsZero(kv * v)) _rigidbody->MovePosition(p + kv * v * dt);
    if (!IsZero(kw * w)) {
        // The angles are in radians, turned z, then x, then y.
        const Vec3 angles = glm::degrees(kw * w * dt);
        _rigidbody->MoveRotation(r * Euler(angles));
    }
}

// Raises both speeds once per physics step until they reach the maximum, or jumps there early when
// the copy has nearly met the stream.
Task<> PhysicSync::AdjustLerpSpeedsAsync() {
    while (_smoothSync->positionLerpSpeed < MaxLerpSpeed || _smoothSync->rotationLerpSpeed < MaxLerpSpeed) {
        UpdateLerpSpeeds();
        if (ShouldFinalizeLerp()) co_return SetLerpSpeeds(MaxLerpSpeed);
        co_await PhysicsSteps(1);
    }
}

void PhysicSync::UpdateLerpSpeeds() {
    const float dt = Time::FixedDelta();
    const SmoothSync::State& last = _smoothSync->LastReceived();
    const Vec3 position = _rigidbody ? _rigidbody->Position() : GetNode().Position();
    const Quat rotation = _rigidbody ? _rigidbody->Rotation() : GetNode().Rotation();
    const float errorPosition = glm::distance(position, last.position);
    const float errorRotation = AngleBetween(rotation, last.rotation);

    float distance = 0;
    if (const Ref<graphics::Camera> camera = view::CameraManager::CurrentCamera())
        distance = glm::distance(camera->GetNode().Position(), GetNode().Position());
    // Distance from the camera stretches the ramp: 0.8 right at it or without a camera, 1 at 8
    // units, 1.2 from 16 on.
    const float b = std::clamp(distance / 40 + 0.8f, 0.8f, 1.2f);
    const float latency = _smoothSync->Latency();
    const float minRamp = MinRampTime * (latency + 1) * b;
    const float maxRamp = MaxRampTime * (latency + 1) * b;
    // A larger error gives a longer, gentler ramp, up to MaxPosDiff, beyond which it grows no
    // further.
    const float rampPosition =
        (minRamp + (maxRamp - minRamp) * std::clamp(errorPosition / MaxPosDiff, 0.f, 1.f)) * 1.2f;
    const float rampRotation =
        (minRamp + (maxRamp - minRamp) * std::clamp(errorRotation / MaxRotDiff, 0.f, 1.f)) * 1.2f;
    // The ramp is the time from 0 to 1: at 0.5 s and a step of 0.02 s, the speed rises by 0.04 a
    // step.
    _smoothSync->positionLerpSpeed = StepTowardsOne(_smoothSync->positionLerpSpeed, dt / rampPosition);
    _smoothSync->rotationLerpSpeed = StepTowardsOne(_smoothSync->rotationLerpSpeed, dt / rampRotation);
}

// Pose and speeds must both be close, so that the final jump in speed does not show.
bool PhysicSync::ShouldFinalizeLerp() const {
    const SmoothSync::State& last = _smoothSync->LastReceived();
    const Vec3 position = _rigidbody ? _rigidbody->Position() : GetNode().Position();
    const Quat rotation = _rigidbody ? _rigidbody->Rotation() : GetNode().Rotation();
    return glm::distance(position, last.position) < PosThreshold &&
           AngleBetween(rotation, last.rotation) < RotThreshold && _smoothSync->positionLerpSpeed >= 0.85f &&
           _smoothSync->rotationLerpSpeed >= 0.85f;
}

}  // namespace atrium::objects

// Who owns a physics object simulates it: ownership goes to whoever grabs it or hits it, and the new owner carries
// on the motion of a body that was still moving.

#include <cmath>

#include "platform/base/Wait.h"
#include "platform/physics/Physics.h"
#include "platform/relay/Client.h"
#include "platform/toolkit/grab/Interactable.h"
#include "world/objects/physics/PhysicObject.h"
#include "world/objects/sync/PhysicSync.h"

namespace atrium::objects {

namespace {

bool IsZero(Vec3 v) {
    return glm::dot(v, v) <= 0;
}

}  // namespace

void PhysicObject::ForceTransferOwnership() {
    if (_data.Sync && !IsMine()) _data.Sync->Send_OwnershipRequest(true);
}

void PhysicObject::RequestOwnershipPredictively() {
    if (_data.Sync && !_data.IsPrimaryGrabbedByOtherClient) _data.Sync->Send_PredictiveOwnershipRequest();
}

void PhysicObject::_handleReceivedOwnershipRequest(bool isForcedRequest, int playerId) {
    if (!IsMine()) return;
    if (isForcedRequest || !_interactableObject || !_interactableObject->IsGrabbed()) _forceTransferOwnership(playerId);
}

void PhysicObject::_forceTransferOwnership(int playerId) {
    _stopOverlapCheck();
    if (_interactableObject && _interactableObject->IsGrabbed()) {
        _interactableObject->ForceRelease();
        SetKinematicState(true);
    }
    _data.Sync->TransferOwnershipToPlayer(playerId, true);
}

void PhysicObject::_startSimulatingNonSleepingRigidbody() {
    _simulateNonSleepingRigidbody(++_handOvers);
}

int PhysicObject::CatchUpSteps(int32_t now, int32_t atOwnerChange) {
    // The stamps wrap, and a peer's or a stale one must not make a client simulate for ever.
    const int64_t elapsed =
        std::min<int64_t>(std::abs(int64_t(WrappingDifference(now, atOwnerChange))), MaxCatchUpMilliseconds);
    const double stepMilliseconds = std::round(double(Time::FixedDelta()) * 1e6) / 1e3;
    return stepMilliseconds > 0 ? int(std::ceil(double(elapsed) / stepMilliseconds)) : 0;
}

void PhysicObject::SimulatePhysics(Vec3& v, Vec3& w, int physicUpdates) const {
    const float dt = Time::FixedDelta();
    const Vec3 g = physics::Gravity();
    const float linear = _data.Rigidbody ? _data.Rigidbody->linearDamping : 0;
    const float angular = _data.Rigidbody ? _data.Rigidbody->angularDamping : 0;
    const float kL = std::clamp(1 - dt * linear, 0.f, 1.f);
    const float kA = std::clamp(1 - dt * angular, 0.f, 1.f);
    for (int i = 0; i < physicUpdates; ++i) {
        // A body that hardly moves up or down is taken to rest on something.
        if (std::abs(v.y) >= 0.01f) v += g * dt;
        v *= kL;
        w *= kA;
    }
}

Task<> PhysicObject::_simulateNonSleepingRigidbody(int handOver) {
    const SmoothSync::State& last = _data.Sync->GetSmoothSync()->LastReceived();
    Vec3 v = last.velocity, w = last.angularVelocity;
    if (IsZero(v) && IsZero(w)) co_return;
    const int maxSteps = int(std::ceil(OwnershipWaitSeconds / Time::FixedDelta()));
    for (int step = 0; !IsMine(); ++step) {
        if (step >= maxSteps) co_return;
        co_await PhysicsSteps(1);
        if (handOver != _handOvers) co_return;
    }
    const Ref<physics::Body> body = _data.Rigidbody;
    if (!body) co_return;
    SetKinematicState(false);
    SimulatePhysics(
        v, w, CatchUpSteps(relay::Client::Current().ServerTimestamp(), _data.Sync->GetTimestampFromOwnerChange()));
    body->SetVelocity({});
    body->SetAngularVelocity({});
    body->AddForce(v, physics::ForceMode::VelocityChange);
    body->AddTorque(w, physics::ForceMode::VelocityChange);
}

}  // namespace atrium::objects

/*
 * Copies the manager's start setting to the shared one whenever they differ, and raises a body's
 * linear and angular speed limits to 500.
 */
#include "world/objects/presets/PhysicManager.h"

#include "platform/physics/Body.h"

namespace atrium::objects {

void PhysicManager::OnUpdate() {
    if (AutoEnablePhysics() != enablePhysicsAtStart) AutoEnablePhysics() = enablePhysicsAtStart;
}

void PhysiscsConfig::OnStart() {
    const Ref<physics::Body> body = Get<physics::Body>();
    if (!body) return;
    body->maxAngularVelocity = kSpeedLimit;
    body->maxLinearVelocity = kSpeedLimit;
}

}  // namespace atrium::objects

#pragma once

#include "platform/physics/Body.h"

namespace atrium::objects {

class PhysicSync;

/// The state that a physics object shares with its current mode.
struct PhysicObjectData {
    Ref<physics::Body> Rigidbody;
    Ref<objects::PhysicSync> Sync;
    bool IsPrimaryGrabbedLocally = false;
    bool IsPrimaryGrabbedByOtherClient = false;
    /// Meaningful only while physics is enabled: simulated, rather than resting.
    bool IsPhysicsActive = false;

    bool IsPhysicsEnabled() const { return _isPhysicsEnabled; }
    /// Switching it off also ends the simulation.
    void SetPhysicsEnabled(bool enabled) {
        _isPhysicsEnabled = enabled;
        if (!enabled) IsPhysicsActive = false;
    }
    void LimitLinearVelocity() {
        if (Rigidbody) Rigidbody->maxLinearVelocity = 8;
    }

private:
    bool _isPhysicsEnabled = false;
};

}  // namespace atrium::objects

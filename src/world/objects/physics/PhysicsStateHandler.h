#pragma once

#include "platform/base/Cancellation.h"
#include "world/objects/physics/PhysicObjectData.h"

namespace atrium::objects {

/// The mode of a physics object: how it reacts to changes of owner, to grabs elsewhere and to collision pauses.
/// It works on the object's shared data, which outlives it.
class PhysicsStateHandler : public Object {
public:
    explicit PhysicsStateHandler(PhysicObjectData& data) : _data(&data) {}
    ~PhysicsStateHandler() override { Dispose(); }

    virtual void HandleOwnershipChange(bool isOwner) = 0;
    virtual void HandlePrimaryGrabOnNonOwner();
    /// Turns collisions back on; the modes add to it.
    virtual void HandlePrimaryUngrabOnNonOwner();
    /// Cancels a pending re-enable and lets go of the data.
    virtual void Dispose();

    /// The object's state is streamed from its owner and followed by the others.
    void StartStream();
    /// Makes the body non-kinematic while physics is enabled, even in a hand.
    void StartSimulation();
    void StopSimulation();
    void HandleGrabbingOnNonOwner(bool isCurrentlyGrabbed);

    // Collision pauses, which the owner counts so that overlapping ones end with the last.
    void EnableCollisionDetection();
    void DisableCollisionDetection();
    Task<> EnableCollisionDetectionWithDelay(int delayInMilliseconds);
    void ResetCollisionReEnableCount() { _collisionReEnableCount = 0; }
    int CollisionReEnableCount() const { return _collisionReEnableCount; }
    bool IsReEnablePending() const { return _isReEnablePending; }

    PhysicObjectData* Data() const { return _data; }

protected:
    bool IsOwner() const;

    PhysicObjectData* _data;

private:
    CancelSource _enableCollisionCts;
    bool _isReEnablePending = false;
    int _collisionReEnableCount = 0;
};

/// For objects that are simulated as rigid bodies.
class ActivePhysicsStateHandler final : public PhysicsStateHandler {
public:
    explicit ActivePhysicsStateHandler(PhysicObjectData& data);

    void HandleOwnershipChange(bool isOwner) override;
    void HandlePrimaryUngrabOnNonOwner() override;
    /// On the owner after a respawn.
    void RestartSimulation();
    void HandleRespawnOnClient();

private:
    void _initializeWhenReady();
    Task<> _initializeDirectly();
    void _initializeOnSessionRestore();
};

/// For objects that stay kinematic.
class PassivePhysicsStateHandler final : public PhysicsStateHandler {
public:
    explicit PassivePhysicsStateHandler(PhysicObjectData& data);

    void HandleOwnershipChange(bool isOwner) override;
    void HandlePrimaryUngrabOnNonOwner() override;
};

}  // namespace atrium::objects

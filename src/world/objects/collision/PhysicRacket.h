#pragma once

#include "world/objects/physics/PhysicCompanions.h"

namespace atrium::toolkit {
class Interactable;
struct Interaction;
}  // namespace atrium::toolkit

namespace atrium::objects {

class PhysicObject;
class TriggerCollider;
class IgnoreCollisionManager;

/// Makes a grabbable physics object a hitting tool: what it hits flies off its hitting surface for everybody. Its
/// proximity trigger sorts out what comes near: a physics object that may be hit from here is asked for in advance,
/// one that cannot is let through until it has gone, and scenery passes through the surface for good. While it is
/// held here it measures the hand's velocity, which tells a stroke that presses a thing down onto the surface.
class PhysicRacket : public scene::Component, public IRacket {
public:
    static constexpr float kTemporaryIgnoreCleanupInterval = 5;
    /// Physics steps of contact in a downward stroke before the pressed thing is lifted onto the surface.
    static constexpr int kMaxStuckSteps = 75;

    /// Solid; its forward is the surface's normal.
    Ref<physics::Collider> hittingSurfaceCollider;
    /// A sphere, box or capsule around the surface.
    Ref<TriggerCollider> proximityTrigger;
    /// When empty at creation: "Default" and "TransparentFX".
    scene::LayerMask validTriggerLayers = 0;

    /// In the racket's own frame.
    Vec3 HittingSurfaceNormal() const { return _hittingSurfaceNormal; }
    const Ref<physics::Collider>& HittingSurfaceCollider() const { return hittingSurfaceCollider; }
    bool IsRacketGrabbedLocally() const;
    bool IsRacketGrabbedByOtherClient() const;
    IgnoreCollisionManager* GetIgnoreCollisionManager() const;
    bool CheckDownwardMovement() const;
    Vec3 ControllerVelocity() const { return _controllerVelocity; }
    const Ref<PhysicObject>& RacketPhysicObject() const { return _racketPhysicObject; }

    /// Lifts the thing onto the surface if it stays pressed into it through a downward stroke.
    Task<> EnsureColliderSeparation(Ref<physics::Collider> hitCollider);
    /// After a hit: kinematic for two physics steps, so that the racket does not push on through.
    Task<> EnsureCollisionResolution();

    void StartVelocityUpdate();
    void StopVelocityUpdate() { _isVelocityUpdateActive = false; }
    bool IsStillGrabbed() const;

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void _replaceGrabAttachMechanicOnRoot();
    Task<> _destroyFixedJoint();
    void _disableUnneededComponents();
    void _handlePrimaryGrab(const toolkit::Interaction& interaction);
    void _onPrimaryUngrab(const toolkit::Interaction&) { _handlePrimaryUngrab(); }
    Task<> _handlePrimaryUngrab();
    Task<> _updateVelocity();
    void _handleObjectBasedOnType(physics::Collider& collider);
    bool _shouldIgnoreCollisions(const PhysicObject& object) const;
    void _temporarilyIgnoreCollisions(scene::Node& top);
    void _handleActivePhysicObject(PhysicObject& object);
    void _handleNonPhysicObject(physics::Collider& collider);
    Task<> _toggleHittingColliderWithDelay(int steps);
    void _startCleanupRoutine();
    Task<> _temporaryIgnoreCleanupRoutine();
    void _cleanUpTemporarilyIgnoredColliders();
    bool _isObjectStillInContact(const Ref<physics::Collider>& hitCollider) const;
    void _moveHitColliderAbove(const Ref<physics::Collider>& hitCollider) const;

    Ref<toolkit::Interactable> _interactableObject;
    Ref<scene::Node> _grabbingController;
    Ref<physics::Body> _rigidbody;
    Ref<PhysicObject> _racketPhysicObject;
    Vec3 _lastControllerPosition;
    Vec3 _controllerVelocity;
    Vec3 _hittingSurfaceNormal{0, 0, 1};
    bool _isVelocityUpdateActive = false;
    bool _isOverlapRoutineRunning = false;
    /// In the steps after a hit, when it stays kinematic.
    bool _isResolving = false;
};

}  // namespace atrium::objects

#pragma once

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/physics/detail/Solid.h"

namespace atrium::physics::detail {

/// A body as the world knows it. Bullet's object stands at its centre of mass, and is in the simulation only while
/// the body is dynamic.
class Rigid {
public:
    explicit Rigid(Body& body);
    ~Rigid();
    static Rigid& Of(const Body& body) { return *body._rigid; }

    void SetEnabled(bool enabled);
    bool IsEnabled() const { return _enabled; }
    bool IsDynamic() const { return _enabled && !body.IsKinematic(); }
    bool IsAwake() const { return object.isActive(); }
    /// Call when it turns kinematic or dynamic, or its colliders' rules change.
    void RoleChanged();
    void NodeMoved();
    bool NodeWasMoved() const { return _nodeWasMoved; }
    void Stop();

    void AddPart(Solid& solid);
    void RemovePart(Solid& solid);
    /// Catches up with its node, its parts and its public fields.
    void Sync();
    /// The same with all else that it depends on, for a question between two steps.
    void SyncNow();

    /// Where the node's origin is in the simulation.
    Pose TruePose() const;
    void Teleport(const Pose& pose);
    /// The body's mass, made safe to divide by.
    float Mass() const;

    // A dynamic body's step.
    void Accelerate(double seconds, const btVector3& gravity);
    void LimitSpeed();
    void StopShortOfWalls();
    void WriteNode();
    void ShowBetweenSteps(float fraction, float stepSeconds);

    Body& body;
    const std::shared_ptr<World> world;
    btRigidBody object{0, nullptr, nullptr};
    btVector3 centerOfMass = kZero;
    /// What forces add to the velocities in the next step.
    btVector3 linearKick = kZero, angularKick = kZero;
    /// The velocities with which it entered the last step.
    btVector3 linearBefore = kZero, angularBefore = kZero;
    /// Where a kinematic body goes in the next step.
    std::optional<Pose> goal;
    /// The bodies that joints hold it to.
    std::vector<Ref<Body>> welded;
    bool needsRebuild = true;
    bool isWritingNode = false;
    /// While it shows its node between two steps, which leaves its colliders where the simulation has them.
    bool isShowingBetweenSteps = false;
    int dynamicPlace = -1, kinematicPlace = -1;
    /// The last step in which its box in the broad phase met another's.
    int64_t crowdedInStep = -1;

private:
    void _rebuild();
    void _weigh();
    void _applyMass();
    void _show(const Pose& pose);
    void _leaveSimulation();

    std::vector<Solid*> _parts;
    btEmptyShape _nothing;
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    btVector3 _inertiaPerMass{1, 1, 1};
    btTransform _before = btTransform::getIdentity();
    float _mass = 0;
    int _constraints = 0;
    bool _usedGravity = false;
    bool _enabled = false;
    bool _nodeWasMoved = true;
    bool _nodeLags = false;
};

}  // namespace atrium::physics::detail

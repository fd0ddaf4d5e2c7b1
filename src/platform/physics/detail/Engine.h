#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "platform/physics/detail/Simulation.h"

namespace atrium::physics::detail {

/// What Bullet's world is made from, and must outlive it.
struct EngineParts {
    struct Dispatcher final : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    };

    EngineParts();

    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
};

/// Bullet's world, taught our rules: who collides with whom, and how surfaces combine. Each shape points to its
/// `Solid`, and each contact point carries the ids of its two as its indices.
class Simulation::Engine final : public EngineParts, public btDiscreteDynamicsWorld {
public:
    Engine();

    void AddFixture(btRigidBody& object);
    void MoveFixture(btRigidBody& object, const btTransform& pose);
    void RemoveFixture(btRigidBody& object);
    void WakeAround(const btCollisionObject& object);
    void Step(double seconds);
    /// Marks the bodies whose boxes in the broad phase meet another's. Those boxes span the whole of the step's move
    /// as it was foreseen before the solver, and a little more.
    void MarkCrowded(int64_t step);

private:
    void solveConstraints(btContactSolverInfo& info) override;

    int _balancedLeaves = 0;
};

}  // namespace atrium::physics::detail

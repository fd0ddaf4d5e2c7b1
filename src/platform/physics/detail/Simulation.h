#pragma once

#include "platform/physics/detail/ContactWatch.h"
#include "platform/physics/detail/Weld.h"
#include "platform/physics/detail/WorkList.h"

namespace atrium::physics::detail {

/// A static or kinematic collider in the simulation. It stands in the broad phase alone, and not in Bullet's list
/// of objects, so that a step never visits it.
struct Fixture {
    std::unique_ptr<btCollisionShape> shape;
    btRigidBody object{0, nullptr, nullptr};
};

/// Whether two solid colliders push each other.
bool Collide(const Solid& a, const Solid& b);

/// Moves the dynamic bodies. Until there is one, Bullet's world is not even made; while all sleep, it is not stepped.
class Simulation {
public:
    Simulation();
    ~Simulation();

    btVector3 gravity{0, -9.81, 0};
    WorkList<Solid, &Solid::simulationPlace> changed;
    WorkList<Rigid, &Rigid::dynamicPlace> dynamics;
    WorkList<Rigid, &Rigid::kinematicPlace> movingKinematics;
    WorkList<Weld, &Weld::place> welds;

    void Step(double seconds);
    /// Raises what the step has found.
    void TellListeners();

    void SyncColliders();
    void Remove(Solid& solid);
    void Add(btRigidBody& dynamic);
    void Moved(btRigidBody& dynamic);
    void Remove(btRigidBody& dynamic);
    /// Gives an object without mass a velocity for this step, which the solver hands on to what it touches.
    void Drive(btRigidBody& object, const btVector3& linear, const btVector3& angular);

private:
    class Engine;

    Engine& _started();
    void _sync(Solid& solid);
    void _syncFixture(Solid& solid);
    void _dropFixture(Solid& solid);
    void _aimKinematics(double seconds);
    void _moveKinematics();
    void _moveDynamics(double seconds);

    std::unique_ptr<Engine> _engine;
    ContactWatch _contacts;
    std::vector<btRigidBody*> _driven;
    std::vector<Ref<FixedJoint>> _broken;
    int64_t _steps = 0;
    bool _lostBody = false;
};

}  // namespace atrium::physics::detail

/*
 * Carries the world through a step: collider changes are taken in, bodies catch up, kinematic
 * bodies get their velocities, joints join in, Bullet steps, and the results go back to the nodes.
 * A blocking collider is either a part of its dynamic body or a fixture of its own, and `_sync`
 * moves it between the two. The engine is made when the first fixture or dynamic body needs it.
 * Contacts and broken joints wait for `TellListeners`.
 */
#include "platform/physics/detail/Simulation.h"

#include "platform/physics/detail/Engine.h"

namespace atrium::physics::detail {
Simulation::Simulation() = default;
Simulation::~Simulation() = default;

Simulation::Engine& Simulation::_started() {
    if (!_engine) _engine = std::make_unique<Engine>();
    return *_engine;
}

void Simulation::Step(double seconds) {
    // This comes before the bodies' own `Sync`, since it adds and removes their parts and marks
    // them for a rebuild. Without dynamic bodies the changes stay queued.
    if (!dynamics.empty()) SyncColliders();
    for (Rigid* rigid : dynamics) rigid->Sync();
    _aimKinematics(seconds);
    for (Weld* weld : welds) {
        if (btTypedConstraint* constraint = weld->Begin(seconds)) _engine->addConstraint(constraint);
    }
    if (!dynamics.empty() || _lostBody) _moveDynamics(seconds);
    // Driven fixtures are kinematic only while Bullet steps. Left with their velocities, they
    // would go on pushing what touches them after they had stopped.
    for (btRigidBody* object : _driven) {
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->setLinearVelocity(kZero);
        object->setAngularVelocity(kZero);
    }
    _driven.clear();
    _moveKinematics();
}

void Simulation::_moveDynamics(double seconds) {
    bool anyAwake = std::ranges::any_of(dynamics, &Rigid::IsAwake);
    // When all bodies sleep, Bullet's step is skipped. Kinematic movers have done their waking by
    // now, so whatever they woke is counted.
    if (anyAwake) {
        for (Rigid* rigid : dynamics) {
            if (rigid->IsAwake()) rigid->Accelerate(seconds, gravity);
        }
        _engine->Step(seconds);
        // A body whose box met nobody else's went nowhere near a wall, unless the solver turned it: a joint can, and so
        // can gravity, by more than the margin that Bullet gives each box only in a long step or a strong field.
        const bool gravityStaysInBoxes = gravity.length() * seconds * seconds < gContactBreakingThreshold / 2;
        // The crowded bodies are marked at most once a step, and only if an awake body needs it.
        // The new step number makes older marks stale.
        bool marked = false;
        for (Rigid* rigid : dynamics) {
            rigid->LimitSpeed();
            if (!rigid->IsAwake() || rigid->body.detection == Detection::Discrete) continue;
            if (!std::exchange(marked, true)) _engine->MarkCrowded(++_steps);
            if (rigid->crowdedInStep == _steps || !rigid->welded.empty() || !gravityStaysInBoxes) {
                rigid->StopShortOfWalls();
            }
        }
        for (Rigid* rigid : dynamics) rigid->WriteNode();
        // A body below another may have been carried off by that one's write.
        for (Rigid* rigid : dynamics) {
            if (rigid->NodeWasMoved()) rigid->WriteNode();
        }
    }
    // The exchange stands first so that the flag is cleared even when a body is awake. A lost body
    // needs its contacts collected again although nothing else moves.
    if (std::exchange(_lostBody, false) || anyAwake) _contacts.Collect(_engine->dispatcher);

    while (int count = _engine->getNumConstraints()) _engine->removeConstraint(_engine->getConstraint(count - 1));
    for (Weld* weld : welds) {
        if (!weld->End()) _broken.push_back(weld->joint);
    }
}

void Simulation::TellListeners() {
    _contacts.Tell();
    // The list is emptied before the calls, so a joint that breaks during them is kept for the
    // next time. `OnBroken` may destroy the joint, hence the second test.
    for (const Ref<FixedJoint>& joint : std::exchange(_broken, {})) {
        if (joint) joint->OnBroken();
        if (joint) joint->DestroyNow();
    }
}

void Simulation::Drive(btRigidBody& object, const btVector3& linear, const btVector3& angular) {
    if (linear.fuzzyZero() && angular.fuzzyZero()) return;
    object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    object.setLinearVelocity(linear);
    object.setAngularVelocity(angular);
    // The solver tells kinematic objects apart by this number.
    object.setWorldArrayIndex(int(_driven.size()));
    _driven.push_back(&object);
}

void Simulation::_aimKinematics(double seconds) {
    for (Rigid* rigid : movingKinematics) {
        btVector3 linear = kZero, angular = kZero;
        btTransform from = ToBullet(rigid->TruePose());
        // The velocity is the way to the goal over the step: 0.1 units in 0.02 seconds make 5 per
        // second. Without a goal it stays zero.
        if (rigid->goal) btTransformUtil::calculateVelocity(from, ToBullet(*rigid->goal), seconds, linear, angular);
        rigid->linearBefore = linear;
        rigid->angularBefore = angular;
        rigid->object.setLinearVelocity(linear);
        rigid->object.setAngularVelocity(angular);
        if (!rigid->goal || dynamics.empty()) continue;

        for (const Ref<Collider>& collider : rigid->body.GetNode().GetAllInChildren<Collider>()) {
            Solid& solid = Solid::Of(*collider);
            // The search through the children also finds colliders that belong to other bodies,
            // which must not be driven from here.
            if (!solid.fixture || solid.body != &rigid->body) continue;
            btVector3 arm = solid.shape.pose.getOrigin() - from.getOrigin();
            // A fixture away from the body's origin also moves with its turning: 2 radians per
            // second about y and an arm of 3 along x add 6 along -z.
            Drive(solid.fixture->object, linear + angular.cross(arm), angular);
            _engine->WakeAround(solid.fixture->object);
        }
    }
}

/// A body stays on the list for one step after its last move, in which its velocity goes back to zero.
void Simulation::_moveKinematics() {
    // Counts down, as `Remove` shrinks the list during the walk.
    for (ptrdiff_t i = std::ranges::distance(movingKinematics); i-- > 0;) {
        Rigid& rigid = *movingKinematics.begin()[i];
        if (rigid.goal) {
            rigid.Teleport(*std::exchange(rigid.goal, std::nullopt));
        } else {
            movingKinematics.Remove(rigid);
        }
    }
}

void Simulation::SyncColliders() {
    changed.Drain([this](Solid& solid) { _sync(solid); });
}

void Simulation::_sync(Solid& solid) {
    solid.Refresh();
    bool blocks = solid.IsOn() && !solid.IsTrigger();
    Rigid* owner = blocks && solid.body && !solid.body->IsKinematic() ? &Rigid::Of(*solid.body) : nullptr;
    if (solid.partOf && solid.partOf != owner) solid.partOf->RemovePart(solid);
    // The old fixture goes before the collider becomes a part, so that it is never simulated
    // twice. New rules also force a fresh one.
    if (!blocks || owner || solid.rulesAreNew) _dropFixture(solid);

    if (owner) {
        Shape part = solid.shape.Convex();
        // Relative to the body's node, the pose stays the same while the body carries its
        // colliders along, so mere movement causes no rebuild.
        part.pose = ToBullet(owner->body.GetNode().WorldPose()).inverseTimes(part.pose);
        if (!solid.partOf) owner->AddPart(solid);
        if (solid.rulesAreNew || !part.HasSizeOf(solid.simulated) || !part.HasPoseOf(solid.simulated)) {
            solid.simulated = part;
            owner->needsRebuild = true;
        }
    } else if (blocks) {
        _syncFixture(solid);
    }
    solid.rulesAreNew = false;
}

void Simulation::_syncFixture(Solid& solid) {
    if (!solid.shape.HasSizeOf(solid.simulated)) _dropFixture(solid);
    if (solid.fixture) {
        // The simulated pose changes only when the fixture moves, so slow drift adds up against it
        // until it passes the tolerance.
        if (solid.shape.HasPoseOf(solid.simulated)) return;
        solid.simulated.pose = solid.shape.pose;
        return _engine->MoveFixture(solid.fixture->object, solid.shape.pose);
    }
    // This copy shares ownership of the mesh, which keeps the tree alive for as long as the
    // fixture's shape points at it.
    solid.simulated = solid.shape;
    solid.fixture = std::make_unique<Fixture>();
    solid.fixture->shape = solid.shape.MakeSimulated();
    solid.fixture->shape->setUserPointer(&solid);
    solid.fixture->object.setCollisionShape(solid.fixture->shape.get());
    solid.fixture->object.setWorldTransform(solid.shape.pose);
    _started().AddFixture(solid.fixture->object);
}

void Simulation::_dropFixture(Solid& solid) {
    // Bullet holds a plain pointer to the object, so it must let go before the fixture is
    // destroyed.
    if (solid.fixture) _engine->RemoveFixture(solid.fixture->object);
    solid.fixture.reset();
}

void Simulation::Remove(Solid& solid) {
    changed.Remove(solid);
    _dropFixture(solid);
    if (solid.partOf) solid.partOf->RemovePart(solid);
}

void Simulation::Add(btRigidBody& dynamic) {
    bool isEmpty = dynamic.getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE;
    // A body without parts still falls and moves, but its zero mask keeps it from touching
    // anything.
    _started().addRigidBody(&dynamic, btBroadphaseProxy::DefaultFilter, isEmpty ? 0 : btBroadphaseProxy::AllFilter);
}

void Simulation::Moved(btRigidBody& dynamic) {
    _engine->WakeAround(dynamic);
    _engine->updateSingleAabb(&dynamic);
}

void Simulation::Remove(btRigidBody& dynamic) {
    if (!dynamic.isInWorld()) return;
    // The neighbours are woken while the body is still in the world; otherwise those resting on it
    // could sleep on in mid-air.
    _engine->WakeAround(dynamic);
    _engine->removeRigidBody(&dynamic);
    _lostBody = true;
}

}  // namespace atrium::physics::detail

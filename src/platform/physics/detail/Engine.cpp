/*
 * Adapts Bullet's world to rules that each collider brings along. While pairs are found,
 * `needsCollision` and the child shape hooks ask `Collide`; as contact points arise,
 * `DescribeContact` gives them friction, bounce and the ids of their solids; `solveConstraints`
 * then limits how fast overlaps are undone. Fixtures are entered in the broad phase alone, so the
 * calls that add, move and remove them must set boxes and wake neighbours themselves. `Step` also
 * rebuilds the tree of resting leaves once its size has changed enough.
 */
#include "platform/physics/detail/Engine.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

namespace atrium::physics::detail {
namespace {

/// Slower impacts do not bounce, which lets bouncy things come to rest.
constexpr double kBounceSpeed = 1;
/// Surfaces that slip more slowly than this hold by their static friction.
constexpr double kSlipSpeed = 0.02;
/// Bullet's default pools take megabytes, and it falls back on the heap when ours run out.
constexpr int kPoolSize = 512;

btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = info.m_defaultMaxCollisionAlgorithmPoolSize = kPoolSize;
    return info;
}

/// A compound has no `Solid` of its own, and passes: its children are asked one by one.
bool ShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
    auto *first = static_cast<const Solid*>(a->getUserPointer()),
         *second = static_cast<const Solid*>(b->getUserPointer());
    return !first || !second || Collide(*first, *second);
}

const Solid& SolidOf(const btCollisionObjectWrapper* wrapper) {
    void* solid = wrapper->getCollisionShape()->getUserPointer();
    // A mesh's triangles are shapes of the moment.
    if (!solid) solid = wrapper->getCollisionObject()->getCollisionShape()->getUserPointer();
    return *static_cast<const Solid*>(solid);
}

const Surface& SurfaceOf(const Solid& solid) {
    static const Surface plain;
    return solid.collider.GetSurface() ? *solid.collider.GetSurface() : plain;
}

double Combined(float a, float b, Combine mode) {
    switch (mode) {
        case Combine::Minimum: return std::min(a, b);
        case Combine::Multiply: return a * b;
        case Combine::Maximum: return std::max(a, b);
        default: return (a + b) / 2;
    }
}

bool Slips(const btManifoldPoint& point, const btCollisionObject* a, const btCollisionObject* b) {
    auto velocityOf = [&](const btCollisionObject* object) {
        const btRigidBody* body = btRigidBody::upcast(object);
        return body->getVelocityInLocalPoint(point.m_positionWorldOnB - body->getCenterOfMassPosition());
    };
    // Crossing with the unit normal leaves only the speed along the surface. Squares are compared,
    // so a limit of 0.02 becomes 0.0004.
    return (velocityOf(a) - velocityOf(b)).cross(point.m_normalWorldOnB).length2() > kSlipSpeed * kSlipSpeed;
}

bool DescribeContact(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                     const btCollisionObjectWrapper* second, int, int) {
    const Solid &solidA = SolidOf(first), &solidB = SolidOf(second);
    const Surface &a = SurfaceOf(solidA), &b = SurfaceOf(solidB);
    bool differ = a.staticFriction != a.dynamicFriction || b.staticFriction != b.dynamicFriction;
    bool slips = differ && Slips(point, first->getCollisionObject(), second->getCollisionObject());
    float Surface::* friction = slips ? &Surface::dynamicFriction : &Surface::staticFriction;
    // Where the surfaces name different modes, the one with the greater value in `Combine` wins,
    // so the order of its values matters. Frictions of 0.4 and 0.8 give 0.32 multiplied and 0.6 by
    // the default.
    point.m_combinedFriction = Combined(a.*friction, b.*friction, std::max(a.frictionCombine, b.frictionCombine));
    point.m_combinedRestitution = Combined(a.bounciness, b.bounciness, std::max(a.bounceCombine, b.bounceCombine));
    // `ContactWatch` finds the two solids again by these ids.
    point.m_index0 = solidA.id;
    point.m_index1 = solidB.id;
    return true;
}

double MaxDepenetrationVelocity(const btCollisionObject* object) {
    auto* rigid = static_cast<const Rigid*>(object->getUserPointer());
    // Without a `Rigid` there is no limit, so the other side's decides in the minimum of
    // `solveConstraints`.
    return rigid ? rigid->body.maxDepenetrationVelocity : BT_LARGE_FLOAT;
}

Extent BroadExtent(const btCollisionObject& object) {
    Extent extent;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), extent.min, extent.max);
    return extent;
}

}  // namespace

bool Collide(const Solid& a, const Solid& b) {
    if (!a.MayTouch(b)) return false;
    if (!a.body || !b.body) return true;
    const std::vector<Ref<Body>>& welded = Rigid::Of(*a.body).welded;
    // Only the first body's list is searched, so a weld must stand in both lists to hold for
    // either order.
    return std::ranges::find(welded, b.body) == welded.end();
}

EngineParts::EngineParts() : configuration(SmallPools()) {}

bool EngineParts::Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    // Runs before a pair gets its narrow phase. A compound passes here as a whole, and its
    // children meet the same rule through the hooks set in `Engine`.
    return btCollisionDispatcher::needsCollision(a, b) && ShapesCollide(a->getCollisionShape(), b->getCollisionShape());
}

Simulation::Engine::Engine() : btDiscreteDynamicsWorld(&dispatcher, &broadphase, &solver, &configuration) {
    // Bullet has these hooks only per process. They keep no state, so all apps can share them.
    gContactAddedCallback = DescribeContact;
    gCompoundChildShapePairCallback = gCompoundCompoundChildShapePairCallback = ShapesCollide;

    broadphase.m_fupdates = 0;
    // `Rigid::Accelerate` applies gravity body by body.
    setGravity(kZero);
    // Boxes of sleeping objects are then not recomputed, which is why `MoveFixture` sets the box
    // by hand.
    setForceUpdateAllAabbs(false);
    getSolverInfo().m_restitutionVelocityThreshold = kBounceSpeed;
    // Overlaps are undone without adding speed, however shallow they are.
    getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
}

void Simulation::Engine::AddFixture(btRigidBody& object) {
    Extent extent = BroadExtent(object);
    // Bullet skips pairs in which neither side is active, so a sleeping fixture lets the pairs of
    // resting bodies rest too.
    object.forceActivationState(ISLAND_SLEEPING);
    // `StaticFilter` does not pass a `DefaultFilter` mask, so two fixtures never pair up. The
    // proxy keeps a void pointer that others cast back to `btCollisionObject`, so it must be given
    // as exactly that type.
    object.setBroadphaseHandle(broadphase.createProxy(
        extent.min, extent.max, object.getCollisionShape()->getShapeType(), static_cast<btCollisionObject*>(&object),
        btBroadphaseProxy::StaticFilter, btBroadphaseProxy::DefaultFilter, &dispatcher));
    WakeAround(object);
}

void Simulation::Engine::MoveFixture(btRigidBody& object, const btTransform& pose) {
    // The box searched is the one that the proxy holds: here the old place, for bodies that lose
    // their support, and after `setAabb` the new one, for bodies now in the way.
    WakeAround(object);
    object.setWorldTransform(pose);
    Extent extent = BroadExtent(object);
    broadphase.setAabb(object.getBroadphaseHandle(), extent.min, extent.max, &dispatcher);
    WakeAround(object);
}

void Simulation::Engine::RemoveFixture(btRigidBody& object) {
    // Needs the proxy's box, so it comes before the proxy goes.
    WakeAround(object);
    broadphase.destroyProxy(object.getBroadphaseHandle(), &dispatcher);
}

void Simulation::Engine::WakeAround(const btCollisionObject& object) {
    struct Waker final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            static_cast<btCollisionObject*>(proxy->m_clientObject)->activate();
            return true;
        }
    } waker;
    broadphase.aabbTest(object.getBroadphaseHandle()->m_aabbMin, object.getBroadphaseHandle()->m_aabbMax, waker);
}

void Simulation::Engine::Step(double seconds) {
    // With no substeps allowed, Bullet makes one step of exactly this length.
    stepSimulation(seconds, 0);
    // Left to itself, Bullet would rework a share of all that rests in every step. We do it once, after a big change.
    btDbvt& resting = broadphase.m_sets[btDbvtBroadphase::FIXED_SET];
    // Balanced at 4000 leaves, the tree waits for a difference of 1000, or of
    // `kFewestLeavesToBalance` if that is more.
    if (std::abs(resting.m_leaves - _balancedLeaves) < std::max(kFewestLeavesToBalance, _balancedLeaves / 4)) return;
    resting.optimizeTopDown(kBottomUpLeaves);
    _balancedLeaves = resting.m_leaves;
}

void Simulation::Engine::MarkCrowded(int64_t step) {
    const btBroadphasePairArray& pairs = getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        for (const btBroadphaseProxy* proxy : {pairs[i].m_pProxy0, pairs[i].m_pProxy1}) {
            // Only a dynamic body's object points to its `Rigid`.
            auto* rigid = static_cast<Rigid*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
            if (rigid) rigid->crowdedInStep = step;
        }
    }
}

void Simulation::Engine::solveConstraints(btContactSolverInfo& info) {
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        if (manifold.getNumContacts() == 0) continue;
        double speed =
            std::min(MaxDepenetrationVelocity(manifold.getBody0()), MaxDepenetrationVelocity(manifold.getBody1()));
        for (int k = 0; k < manifold.getNumContacts(); ++k) {
            btManifoldPoint& point = manifold.getContactPoint(k);
            // The solver undoes the share `m_erp2` of a depth per step. At speed 3, step 0.02 and
            // share 0.2 the floor is -0.3, so a depth of 0.5 counts as 0.3 and comes undone at 0.3
            // * 0.2 / 0.02 = 3. The base class reads these distances, so they must be cut before
            // it runs.
            point.m_distance1 = std::max(point.m_distance1, -speed * info.m_timeStep / info.m_erp2);
        }
    }
    btDiscreteDynamicsWorld::solveConstraints(info);
}

}  // namespace atrium::physics::detail

/*
 * Keeps one entry per touching pair in `_touching` and calls enter, stay and exit listeners from
 * it. `Collect` empties the entries' points and fills them again from the dispatcher's manifolds,
 * so an entry left without points is a touch that has ended. `Tell` reads that state afterwards,
 * calls the listeners of both sides and drops the ended entries.
 */
#include "platform/physics/detail/ContactWatch.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "platform/physics/detail/World.h"

namespace atrium::physics::detail {
namespace {

/// Points that are farther apart count as a touch only if they pushed.
constexpr double kTouchingGap = 0.002;

btVector3 VelocityBefore(const Solid& solid) {
    return solid.body ? Rigid::Of(*solid.body).linearBefore : kZero;
}

}  // namespace

void ContactWatch::Collect(btDispatcher& dispatcher) {
    // Pairs that no longer stand go without an exit call.
    std::erase_if(_touching, [](const auto& entry) { return !entry.second.pair.Stands(); });
    for (auto& [key, touching] : _touching) {
        touching.points.clear();
        touching.impulse = {};
    }
    World& world = World::Current();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) _collect(*dispatcher.getManifoldByIndexInternal(i), world);
    _hasNews = true;
}

void ContactWatch::_collect(const btPersistentManifold& manifold, World& world) {
    // The two solids are read from the first point's ids, so there must be one.
    if (manifold.getNumContacts() == 0) return;
    Solid *a = world.Find(manifold.getContactPoint(0).m_index0), *b = world.Find(manifold.getContactPoint(0).m_index1);
    if (!a || !b || (!a->HasContactListener() && !b->HasContactListener())) return;

    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        // A gap of 0.003 without impulse is skipped; with an impulse it counts.
        if (point.getDistance() > kTouchingGap && point.getAppliedImpulse() <= 0) continue;
        Touching& touching = _touching.try_emplace(Pair::KeyOf(*a, *b), Touching{{*a, *b}}).first->second;
        // The entry may hold the two in the other order than this manifold does. Bullet's normal
        // points from B towards A, so after the turn it points towards the first of the pair.
        Vec3 normal = FromBullet(&touching.pair[0] == a ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
        touching.points.push_back({FromBullet(point.m_positionWorldOnB), normal, float(point.getDistance())});
        touching.impulse += normal * float(point.getAppliedImpulse());
        // The solver has already changed the present velocities, so those saved before it tell how
        // the two met.
        touching.relativeVelocity = FromBullet(VelocityBefore(touching.pair[1]) - VelocityBefore(touching.pair[0]));
        touching.isAwake = manifold.getBody0()->isActive() || manifold.getBody1()->isActive();
    }
}

Contact ContactWatch::_seenFrom(int side, const Touching& touching) {
    const Solid& other = touching.pair[1 - side];
    float sign = side == 0 ? 1 : -1;
    Contact contact{touching.pair.colliders[side],
                    other.collider,
                    other.body,
                    other.body ? other.body->GetNode() : other.collider.GetNode(),
                    touching.points,
                    touching.relativeVelocity * sign,
                    touching.impulse * sign};
    for (ContactPoint& point : contact.points) point.normal *= sign;
    return contact;
}

void ContactWatch::Tell() {
    // A second call without a `Collect` between must not report the same touches again.
    if (!std::exchange(_hasNews, false)) return;
    for (auto& [key, touching] : _touching) {
        bool isNew = std::exchange(touching.isNew, false), hasEnded = touching.points.empty();
        // A pair that rests asleep keeps its entry but gets no stay calls.
        if (!isNew && !hasEnded && !touching.isAwake) continue;
        auto hook = isNew      ? &IContactListener::OnContactEnter
                    : hasEnded ? &IContactListener::OnContactExit
                               : &IContactListener::OnContactStay;
        // Listeners of the first side run in between, so both colliders are tested again before
        // the second.
        for (int side = 0; side < 2 && touching.pair.colliders[0] && touching.pair.colliders[1]; ++side) {
            Contact contact = _seenFrom(side, touching);
            TellAudience<IContactListener>(touching.pair[side], [&](auto& listener) { (listener.*hook)(contact); });
        }
    }
    std::erase_if(_touching, [](const auto& entry) { return entry.second.points.empty(); });
}

}  // namespace atrium::physics::detail

/*
 * Reads and changes the world's gravity and its tables of who ignores whom. Ignoring is stored on
 * both sides, so that a lookup from either side gives the same answer.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/detail/World.h"

namespace atrium::physics {

using detail::Solid;
using detail::World;

Vec3 Gravity() {
    return detail::FromBullet(World::Current().simulation.gravity);
}

void SetGravity(Vec3 gravity) {
    if (!detail::Accept(IsFinite(gravity), "gravity")) return;
    detail::Simulation& simulation = World::Current().simulation;
    simulation.gravity = detail::ToBullet(gravity);
    for (detail::Rigid* rigid : simulation.dynamics) rigid->body.WakeUp();
}

void IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    // Asking for what already holds ends here, so the solids are not told of a change that is
    // none.
    if (&a == &b || IsCollisionIgnored(a, b) == ignore) return;
    for (auto [own, other] : {std::pair{&Solid::Of(a), &Solid::Of(b)}, {&Solid::Of(b), &Solid::Of(a)}}) {
        if (ignore) {
            own->ignored.insert(other->id);
        } else {
            own->ignored.erase(other->id);
        }
        own->RulesChanged();
    }
}

bool IsCollisionIgnored(const Collider& a, const Collider& b) {
    return Solid::Of(a).ignored.contains(Solid::Of(b).id);
}

void IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!scene::MaskOf(a) || !scene::MaskOf(b) || IsLayerCollisionIgnored(a, b) == ignore) return;
    World& world = World::Current();
    // The check above found the bit in the wrong state, so a flip sets it right. A layer paired
    // with itself has a single bit, and a second flip would undo the first.
    world.ignoredLayers[a] ^= scene::MaskOf(b);
    if (a != b) world.ignoredLayers[b] ^= scene::MaskOf(a);
    for (auto [id, solid] : world.solids) {
        if (solid->layer == a) solid->RulesChanged();
    }
}

bool IsLayerCollisionIgnored(int a, int b) {
    // The mask of `a` is tested first, so a layer without one never indexes the table.
    return scene::MaskOf(a) && World::Current().ignoredLayers[a] & scene::MaskOf(b);
}

void SyncTransforms() {
    World::Current().simulation.SyncColliders();
}

}  // namespace atrium::physics

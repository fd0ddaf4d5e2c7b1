/*
 * Finds what overlaps a collider's shape in world space, and switches collisions between groups of
 * colliders. The group functions share one walk over pairs, and those for a single target wrap it
 * in a group of one. The component applies the same switch to two trees when it is created.
 */
#include "foundation/core/colliders/CollisionUtils.h"

#include "platform/physics/Physics.h"

namespace atrium::core {

namespace {

// Skips empty references and a collider paired with itself. Two colliders that are both in both
// groups are visited twice, as (x, y) and (y, x).
void ForEachPair(const CollisionUtils::Group& first, const CollisionUtils::Group& second, auto visit) {
    for (const auto& a : first) {
        for (const auto& b : second) {
            if (a && b && a != b) visit(*a, *b);
        }
    }
}

}  // namespace

std::vector<Ref<physics::Collider>> ColliderOverlapUtility::GetOverlaps(const Ref<physics::Collider>& collider,
                                                                        physics::Filter filter) {
    using namespace physics;
    if (!collider) throw std::invalid_argument("The passed collider must not be null.");
    const scene::Node& node = collider->GetNode();
    Vec3 scale = node.LossyScale();
    float largest = std::max({scale.x, scale.y, scale.z});

    if (auto sphere = collider.As<SphereCollider>()) {
        // A sphere has one radius, so the largest axis sets it: radius 0.5 at scale (1, 3, 2)
        // gives 1.5.
        return Overlap(Sphere{node.PointToWorld(sphere->Center()), sphere->Radius() * largest}, filter);
    }
    if (auto box = collider.As<BoxCollider>()) {
        return Overlap(Box{node.PointToWorld(box->Center()), box->Size() * 0.5f * scale, node.Rotation()}, filter);
    }
    if (auto capsule = collider.As<CapsuleCollider>()) {
        Vec3 center = node.PointToWorld(capsule->Center());
        // Leads from the centre to the middle of an end cap: height 2 and radius 0.5 at scale 1
        // give 0.5, and the cap's radius adds the rest.
        Vec3 half = node.Up() * ((capsule->Height() / 2 - capsule->Radius()) * scale.y);
        return Overlap(Capsule{center + half, center - half, capsule->Radius() * largest}, filter);
    }
    throw std::invalid_argument("Collider type not supported.");
}

void CollisionUtils::IgnoreCollisionsBetweenGroups(const Group& a, const Group& b) {
    ForEachPair(a, b, [](auto& one, auto& other) { physics::IgnoreCollision(one, other, true); });
}

void CollisionUtils::EnableCollisionsBetweenGroups(const Group& a, const Group& b) {
    ForEachPair(a, b, [](auto& one, auto& other) { physics::IgnoreCollision(one, other, false); });
}

void CollisionUtils::IgnoreCollisionsWith(const Group& colliders, const Ref<physics::Collider>& target) {
    IgnoreCollisionsBetweenGroups(colliders, {target});
}

void CollisionUtils::EnableCollisionsWith(const Group& colliders, const Ref<physics::Collider>& target) {
    EnableCollisionsBetweenGroups(colliders, {target});
}

bool CollisionUtils::AreAllCollisionsIgnored(const Group& a, const Group& b) {
    int pairs = 0, ignored = 0;
    ForEachPair(a, b, [&](auto& one, auto& other) {
        ++pairs;
        ignored += physics::IsCollisionIgnored(one, other);
    });
    // Without the first test, two empty groups would count as ignored, with 0 of 0.
    return pairs > 0 && ignored == pairs;
}

bool CollisionUtils::AreAllCollisionsIgnored(const Group& colliders, const Ref<physics::Collider>& target) {
    // The type has to be named, since a bare {target} would choose this same overload and recurse
    // without end.
    return AreAllCollisionsIgnored(colliders, Group{target});
}

void IgnoreCollisionWithParent::OnCreate() {
    if (!parentObject || !childObject) return;
    // Both lists are read once, so colliders that join either tree later are not covered.
    CollisionUtils::IgnoreCollisionsBetweenGroups(parentObject->GetAllInChildren<physics::Collider>(),
                                                  childObject->GetAllInChildren<physics::Collider>());
}

}  // namespace atrium::core

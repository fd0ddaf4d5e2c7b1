#pragma once

#include <map>

#include "foundation/core/colliders/CollisionUtils.h"
#include "world/objects/physics/PhysicCompanions.h"

namespace atrium::objects {

/// Switches collisions off and on between one physics object and other objects, by the other object's root. Its
/// own colliders are those that were enabled and solid when it was made.
class IgnoreCollisionManager final : public IIgnoreCollisions {
public:
    explicit IgnoreCollisionManager(scene::Node& root);

    /// A root that is ignored already keeps the colliders it was ignored with.
    void StartIgnoreCollision(scene::Node& rootTransform) override;
    /// Nothing for an id that is not ignored.
    void StopIgnoreCollision(int32_t instanceId);
    void StopAllIgnoredCollisions() override;
    bool IsCollisionIgnored(int32_t rootInstanceId) const { return _ignoredColliders.contains(rootInstanceId); }
    bool IsIgnoringCollision() const { return !_ignoredColliders.empty(); }
    bool IsIgnoringAny() const override { return IsIgnoringCollision(); }
    /// A copy, so that the caller may stop ignores while it walks it.
    std::vector<int32_t> GetIgnoredCollisionInstanceIDs() const;

    /// The enabled solid colliders of a tree's active nodes.
    static core::CollisionUtils::Group SolidColliders(const scene::Node& root);

private:
    std::map<int32_t, core::CollisionUtils::Group> _ignoredColliders;
    core::CollisionUtils::Group _gameObjectColliders;
};

}  // namespace atrium::objects

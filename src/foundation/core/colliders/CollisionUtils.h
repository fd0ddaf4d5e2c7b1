#pragma once

#include "platform/physics/Queries.h"

namespace atrium::core {

struct ColliderOverlapUtility {
    /// What overlaps a sphere, box or (upright) capsule where it stands, itself included.
    /// Throws `std::invalid_argument` for any other kind, and for none.
    static std::vector<Ref<physics::Collider>> GetOverlaps(const Ref<physics::Collider>& collider,
                                                           physics::Filter filter = physics::kEverything);
};

/// Switches collisions off and on. Empty references are passed over.
struct CollisionUtils {
    using Group = std::vector<Ref<physics::Collider>>;

    static void IgnoreCollisionsBetweenGroups(const Group& a, const Group& b);
    static void EnableCollisionsBetweenGroups(const Group& a, const Group& b);
    static void IgnoreCollisionsWith(const Group& colliders, const Ref<physics::Collider>& target);
    static void EnableCollisionsWith(const Group& colliders, const Ref<physics::Collider>& target);

    /// False when there is no pair.
    static bool AreAllCollisionsIgnored(const Group& a, const Group& b);
    static bool AreAllCollisionsIgnored(const Group& colliders, const Ref<physics::Collider>& target);
};

/// Keeps the active colliders of two trees from colliding, from its creation on.
class IgnoreCollisionWithParent : public scene::Component {
public:
    Ref<scene::Node> parentObject, childObject;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(parentObject, childObject); }

private:
    void OnCreate() override;
};

}  // namespace atrium::core

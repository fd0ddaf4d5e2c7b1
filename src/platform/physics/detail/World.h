#pragma once

#include <unordered_map>

#include "platform/physics/detail/Simulation.h"
#include "platform/physics/detail/TriggerWatch.h"

namespace atrium::physics::detail {

/// An app's physics. Queries and triggers work on the index, with exact geometry; only dynamic bodies need Bullet's
/// simulation. Colliders and bodies share the ownership, so it outlives them in whatever order the app ends.
struct World : Object {
    World();
    static const std::shared_ptr<World>& Shared();
    static World& Current() { return *Shared(); }

    /// Null for a collider that is gone.
    Solid* Find(int id) const;
    void Step();

    std::unordered_map<int, Solid*> solids;
    int lastSolidId = 0;
    std::array<scene::LayerMask, 32> ignoredLayers{};
    Index index;
    TriggerWatch triggers;
    Simulation simulation;
};

}  // namespace atrium::physics::detail

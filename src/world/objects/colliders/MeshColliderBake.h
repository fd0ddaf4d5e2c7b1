#pragma once

#include "platform/base/Task.h"
#include "platform/scene/Node.h"

namespace atrium::objects {

/// Prepares the collision data of a loaded model on the workers, one bake for each distinct mesh, and then gives each
/// of its meshes a disabled mesh collider, which takes the baked data over when it is enabled.
struct MeshColliderBake {
    /// Each worker's share of the meshes at a time.
    static constexpr int kMeshesPerJob = 1;

    /// Nothing for an empty reference. Meshes of inactive nodes count, as a loaded model waits dormant. The colliders
    /// are added once all bakes are done, to what still exists.
    static Task<> Bake(Ref<scene::Node> root, bool convex = false);
};

}  // namespace atrium::objects

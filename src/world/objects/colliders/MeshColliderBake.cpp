/*
 * Works in two passes over one list of renderers: the first gathers the distinct meshes for the
 * bake, the second runs after the wait and adds the colliders.
 */
#include "world/objects/colliders/MeshColliderBake.h"

#include "platform/graphics/Renderer.h"
#include "platform/physics/Colliders.h"

namespace atrium::objects {

Task<> MeshColliderBake::Bake(Ref<scene::Node> root, bool convex) {
    if (!root) co_return;
    const std::vector<Ref<graphics::MeshRenderer>> filters =
        root->GetAllInChildren<graphics::MeshRenderer>(scene::Search::All);
    std::vector<std::shared_ptr<graphics::Mesh>> distinct;
    for (const Ref<graphics::MeshRenderer>& filter : filters) {
        // Renderers with the meshes A, A and B give two bakes, but three colliders below.
        if (filter->mesh && std::ranges::find(distinct, filter->mesh) == distinct.end())
            distinct.push_back(filter->mesh);
    }
    // The workers bake; the main thread goes on with its frames until they are all done.
    if (!distinct.empty()) co_await physics::BakeMeshes(std::move(distinct), convex);
    for (const Ref<graphics::MeshRenderer>& filter : filters) {
        // The list was taken before the wait, during which a renderer may have gone.
        if (!filter) continue;
        physics::AddMeshCollider(filter->GetNode(), filter->mesh, convex).SetEnabled(false);
    }
}

}  // namespace atrium::objects

#include "app/scenes/LocationPacking.h"

#include "app/shell/location/LocationAuthoring.h"
#include "foundation/rendering/occlusion/OcclusionCullingCameraAttach.h"
#include "foundation/rendering/occlusion/OcclusionSystem.h"
#include "foundation/view/lighting/SetActiveScene.h"
#include "platform/bundles/Packer.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/physics/Colliders.h"
#include "world/objects/PhotonKillZone.h"

namespace atrium::scenes {

using scene::Node;

Bytes PackLocation(const std::string& name, const scene::Builder& interior, const bundles::Packer* dependency) {
    bundles::Packer packer(name, dependency);
    packer.AddScene(name + ".scene", [&](Node& root) {
        Node& location = root.AddChild("Location");
        location.Add<view::SetActiveScene>();
        location.Add<rendering::OcclusionSystem>();
        location.Add<rendering::OcclusionCullingCameraAttach>();
        graphics::theme::AddDaylight(location);
        objects::AddKillZone(root);
        root.AddChild("SpawnPoint");
        // As the tool that built it left it: the fixtures come from the workspace's switches.
        root.AddChild("Authoring").Add<shell::SetupSimpleCustomLocation>().sourceObjectNames = {name};

        Node& model = root.AddChild(name);
        interior(model);
        for (const auto& renderer : model.GetAllInChildren<graphics::MeshRenderer>(scene::Search::All))
            physics::AddMeshCollider(renderer->GetNode(), renderer->mesh);
    });
    return packer.Write();
}

}  // namespace atrium::scenes

/*
 * Turns an interior, or an operator's glTF model, into the bytes of a bundle with one scene.
 * `PackModelLocation` finds the model, imports it and hands `PackLocation` a builder for it;
 * `PackLocation` sets up the surrounding nodes, runs the builder and writes the archive.
 */
#include "app/scenes/LocationPacking.h"

#include "app/shell/location/LocationAuthoring.h"
#include "foundation/rendering/occlusion/OcclusionCullingCameraAttach.h"
#include "foundation/rendering/occlusion/OcclusionSystem.h"
#include "foundation/view/lighting/SetActiveScene.h"
#include "platform/base/Files.h"
#include "platform/bundles/Packer.h"
#include "platform/bundles/models/Model.h"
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
        // Must follow `interior`, since only renderers that exist by now get a collider.
        for (const auto& renderer : model.GetAllInChildren<graphics::MeshRenderer>(scene::Search::All))
            physics::AddMeshCollider(renderer->GetNode(), renderer->mesh);
    });
    return packer.Write();
}

Bytes PackModelLocation(const std::string& name, const bundles::Files& files, std::vector<std::string>& warnings) {
    bundles::ImportOptions options;
    std::string model;
    for (const auto& [path, bytes] : files) {
        // Folders are dropped: `textures/wood.png` is kept as `wood.png`, and of two files with
        // that name the later one replaces the earlier.
        const std::string file = Path(path).filename();
        options.beside[file] = bytes;
        // The ending is compared with its case, so `Room.GLB` does not count as a model.
        if (!file.ends_with(".glb") && !file.ends_with(".gltf")) continue;
        if (!model.empty()) throw std::invalid_argument("The folder holds more than one glTF file");
        model = file;
    }
    if (model.empty()) throw std::invalid_argument("The folder holds no glTF file");
    // A copy, because `options` is moved away in the next statement.
    const Bytes file = options.beside[model];
    bundles::Model imported = bundles::ImportModel(model, file, std::move(options));
    warnings.insert(warnings.end(), imported.warnings.begin(), imported.warnings.end());
    // The builder may hold `imported` by reference: the bundle is written before `PackLocation`
    // returns.
    return PackLocation(name, [&](Node& root) { bundles::BuildModel(root, imported); });
}

}  // namespace atrium::scenes

/*
 * Loads packed scenes and loose model files from a demo site and takes three pictures with one
 * camera. The gallery scene is shown alone and unloaded before the pavilion is built up from its
 * bundles. The models then stand in a row inside the pavilion, which stays loaded. Each goes
 * through Show, which imports it from bytes in memory and scales it to a common size.
 */
#include "app/scenes/Register.h"
#include "foundation/core/bundles/AssetBundleUtils.h"
#include "platform/bundles/models/Model.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Rendering.h"
#include "platform/scene/Scenes.h"
#include "tests/stage/Process.h"
#include "tests/stage/Stage.h"
#include "tests/tour/Tour.h"
#include "world/assets/AssetBase.h"

namespace atrium::tour {
namespace {

using scene::Node;

/// Stands a model on the floor, so large that it fills a box of 0.7 m.
void Show(const Path& file, float x) {
    bundles::ImportOptions options;
    // Reads all files below the model's folder, so that the importer finds materials and textures
    // by bare name. Of two files with the same name in different subfolders, the one visited later
    // is kept.
    for (const auto& other : std::filesystem::recursive_directory_iterator(file.parent_path())) {
        if (other.is_regular_file()) options.beside[other.path().filename()] = *ReadFile(other.path());
    }
    Node& root = Node::Create(file.filename());
    bundles::BuildModel(root, bundles::ImportModel(file.string(), *ReadFile(file), options));
    // Near, as the catalogue's copies show their levels of detail.
    for (const auto& renderer : root.GetAllInChildren<graphics::MeshRenderer>()) {
        const std::string& name = renderer->GetNode().name;
        // Switches off "Vase_LOD1" and keeps "Vase_LOD0". The length test comes first, since the
        // subtraction would wrap around on a shorter name.
        if (name.size() > 4 && name.substr(name.size() - 4, 3) == "LOD" && !name.ends_with('0'))
            renderer->GetNode().SetActive(false);
    }
    // Turned before it is measured, so that the box fits the model as it will stand.
    root.SetRotation(Euler(0, 160, 0));
    const Bounds box = assets::MeasureRenderers(root);
    // The longest side decides: a box of 2 x 1.4 x 1 gets 0.35 and becomes 0.7 x 0.49 x 0.35.
    const float scale = 0.7f / std::max({box.size.x, box.size.y, box.size.z});
    root.SetLocalScale(Vec3(scale));
    // Scaling also scales the box's offset from the root, so the offset is multiplied too. With a
    // lowest point of -0.4 and a scale of 0.35, the root rises by 0.14 and the model touches the
    // floor.
    root.SetPosition(Vec3(x, 0, 0) - Vec3(box.center.x, box.Min().y, box.center.z) * scale);
}

}  // namespace

void Bundles(Album& album) {
    test::Stage stage;
    scenes::Register();
    test::InstallDemoSite(stage.folder / "site");
    const Path storage = stage.folder / "site/storage", collection = "/usr/share/assimp/models";
    auto& camera = Node::Create("Camera").Add<graphics::Camera>();

    // An operator's model, packed by atrium-pack, as those who arrive see it.
    core::AssetBundleUtils::LoadBundle(storage / "Workspaces/gallery/threed/locations/Gallery/gallery.bundle", true);
    stage.Step(10);
    camera.GetNode().SetPosition({0, 1.6f, 0});
    camera.GetNode().LookAt({0, 1.3f, 3.5f});
    graphics::SaveScreenshot(camera, album.Next("gallery"));
    scene::UnloadScene(scene::FindScene("gallery"));
    stage.Step(10);

    for (const char* bundle : {"GlobalResources/Locations/dependencies/Android/materials",
                               "Workspaces/pavilion/threed/locations/Pavilion/pavilion.bundle",
                               "Workspaces/pavilion/threed/locationaddons/Plants/plants.bundle"}) {
        core::AssetBundleUtils::LoadBundle(storage / bundle, true);
        stage.Step(10);
    }
    camera.GetNode().SetPosition({0, 1.6f, -3.2f});
    camera.GetNode().LookAt({0, 0.9f, 3});
    graphics::SaveScreenshot(camera, album.Next("pavilion"));

    // The places are 0.9 m apart and no model is wider than 0.7 m, which leaves at least 0.2 m
    // between neighbours.
    Show(storage / "GlobalResources/Tools/threed/models/Samples/Vase.glb", -2.7f);
    Show(storage / "GlobalResources/Tools/threed/models/Samples/Terrain.glb", -1.8f);
    Show(storage / "Teams/atrium/threed/models/Cards/Card.obj", -0.9f);
    Show(collection / "glTF2/BoxTextured-glTF-Binary/BoxTextured.glb", 0.f);
    Show(collection / "OBJ/spider.obj", 0.9f);
    Show(collection / "glTF2/draco/2CylinderEngine.gltf", 1.8f);
    Show(storage / "Connectors/shop/threed/models/Lamps/Desk lamp.glb", 2.7f);
    graphics::SaveScreenshot(camera, album.Next("models"));
}

}  // namespace atrium::tour

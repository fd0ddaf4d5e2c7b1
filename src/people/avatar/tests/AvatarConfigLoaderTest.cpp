/*
 * Tests how AvatarConfigLoader applies a look to faces and beards, and the random looks and
 * presets it hands out. The fixture registers small meshes under the loader's own source names and
 * replaces its baker with one that writes down the generator and weights of each call. Tests then
 * load a look into a Part and compare that record, the meshes and the look that the part was
 * given.
 */
#include <gtest/gtest.h>

#include "foundation/rendering/lod/AvatarManager.h"
#include "people/avatar/config/AvatarConfigLoader.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Node.h"
#include "platform/scene/Resources.h"
#include "tests/stage/Stage.h"

namespace atrium::avatar {
namespace {

using graphics::Mesh;
using Kind = IAvatarConfigTarget::Kind;

// One vertex is enough, moved by 0.01 in each shape: the tests compare names and weights, not
// geometry.
std::shared_ptr<Mesh> MeshWithShapes(std::string name, std::vector<std::string> shapes) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    mesh->AddVertex({0, 0, 0}, kUp);
    for (std::string& shape : shapes) mesh->blendShapes.push_back({std::move(shape), {Vec3(0.01f)}, {}});
    return mesh;
}

/// A face or beard with a mesh for each level of detail.
struct Part : IAvatarConfigTarget {
    // The node names carry the level, which the name of a finished mesh repeats: level 3 becomes
    // "FinalAvatar Face_LOD3".
    Part(Kind kind, int levels) : kind(kind) {
        for (int level = 0; level < levels; ++level) {
            scene::Node& node = root.AddChild(fmt::format("Face_LOD{}", level));
            auto& renderer = node.Add<graphics::SkinnedMeshRenderer>();
            renderer.mesh = MeshWithShapes("Face", {"fj_puff"});
            meshes.push_back(renderer);
        }
    }
    Kind ConfigKind() const override { return kind; }
    std::vector<Ref<graphics::SkinnedMeshRenderer>> LevelMeshes() const override { return meshes; }
    // Keeps the look's name as proof that the loader passed the look on to the part.
    void SetConfig(const model::AvatarLook& look, AvatarLayer, AvatarLayer) override { given = look.name; }

    Kind kind;
    scene::Node& root = scene::Node::Create("Part");
    std::vector<Ref<graphics::SkinnedMeshRenderer>> meshes;
    std::string given;
};

class ConfigLoader : public testing::Test {
protected:
    ConfigLoader() {
        for (const auto* names :
             {&AvatarConfigLoader::sourceStringsFace(), &AvatarConfigLoader::sourceStringsBeard()}) {
            for (const std::string& name : *names) {
                scene::RegisterResource<Mesh>(name, [name] {
                    // The order of these shapes is the order of the weights in the record. Each of
                    // the two pairs has one name that contains the other, so a careless match
                    // would put a weight in the wrong place.
                    return MeshWithShapes(name, {"fj_puff", "fj_puff_old", "nl_strength_I", "nl_strength_II"});
                });
            }
        }
        // Each fixture sets the baker anew, because the function holds this fixture and writes
        // into its own list. The black texture it returns is what the test later looks for on the
        // renderer.
        AvatarConfigLoader::Baker() = [this](const Mesh& generator, std::span<const float> weights,
                                             graphics::SkinnedMeshRenderer& target) {
            baked.push_back(generator.name + ":" + fmt::format("{}", fmt::join(weights, ",")));
            return graphics::Texture::Black();
        };
        look.name = "Look";
        look.head.shapes = {{"fj_puff", 40}, {"nl_strength_II", -10}};
    }

    // Declared first, so the stage stands before the other members and the constructor's body, and
    // goes last.
    test::Stage stage;
    std::vector<std::string> baked;
    model::AvatarLook look;
};

TEST_F(ConfigLoader, HeadShapesAreBakedForEachLevelInUse) {
    // Of the six levels 0 to 5 the first two are skipped, which leaves levels 2 to 5 and so four
    // bakes. The first record is therefore for LOD2, and mesh 0 keeps its old name.
    rendering::AvatarManager::SkipAvatarLevel() = 2;
    Part face(Kind::Face, 6);
    AvatarConfigLoader::Load(look, face, {}, {});
    ASSERT_EQ(baked.size(), 4u);
    // "fj_puff" is contained in the first two names, and the first takes its 40. "nl_strength_II"
    // is not contained in "nl_strength_I", so its -10 goes to the fourth place.
    EXPECT_EQ(baked[0], "Avatar_ShapeBuilder_LOD2:40,0,0,-10");  // the first name that holds a shape takes it
    EXPECT_EQ(face.given, "Look");
    EXPECT_EQ(face.meshes[2]->GetPropertyBlock(0).GetTexture("_DeltaTexture"), graphics::Texture::Black());
    EXPECT_EQ(face.meshes[3]->mesh->name, "FinalAvatar Face_LOD3");
    EXPECT_EQ(face.meshes[0]->mesh->name, "Face");

    // No level is skipped now, and the record is emptied so that the count below covers only the
    // next two loads.
    rendering::AvatarManager::SkipAvatarLevel() = 0;
    baked.clear();
    Part beard(Kind::Beard, 4), body(Kind::Other, 2);
    AvatarConfigLoader::Load(look, beard, {}, {});
    AvatarConfigLoader::Load(look, body, {}, {});
    // Three bakes in all, from the beard's four levels and the body's two. The body still receives
    // the look.
    EXPECT_EQ(baked.size(), 3u);
    // The mesh was registered with its path alone as its name, so the prefix shows that it was
    // renamed after it was made.
    EXPECT_EQ(scene::LoadResource<Mesh>("Beard/Beard_ShapeBuilder_LOD2")->name,
              "Generator Beard/Beard_ShapeBuilder_LOD2");
    EXPECT_EQ(body.given, "Look");
}

TEST_F(ConfigLoader, GeneratedLooksAreIndependentAndPlausible) {
    model::AvatarLook first = AvatarConfigLoader::GetFakeLook(), second = AvatarConfigLoader::GetFakeLook();
    // If the two looks shared their shapes, clearing the first would empty the second as well.
    first.head.shapes.clear();
    EXPECT_EQ(second.head.shapes.size(), 78u);
    EXPECT_EQ(second.name, "New AvatarObj");
    for (const model::AvatarLook& each : {first, second}) {
        for (const auto& shape : each.body.shapes) EXPECT_TRUE(shape.v >= -10 && shape.v <= 50) << shape.v;
        for (const auto& color : each.head.shaderElements.shaderColorElements) {
            // Colours are six upper-case hex digits without a leading sign.
            EXPECT_EQ(color.c.size(), 6u);
            EXPECT_EQ(color.c.find_first_not_of("0123456789ABCDEF"), std::string::npos) << color.c;
        }
        const std::string& hat = each.head.accessoriesList.value().hat.modelName;
        const auto& hats = AvatarConfigLoader::ResourcesList().Hats;
        // An empty name means no hat and is allowed; any other must come from the loader's own
        // list.
        EXPECT_TRUE(hat.empty() || std::ranges::find(hats, hat) != hats.end()) << hat;
    }
    EXPECT_EQ(AvatarConfigLoader::ResourcesList().Hair.size(), 18u);

    // No presets at all must be distinguishable from a list of them, so the empty optional is
    // tried before a list of two.
    AvatarConfigLoader::UpdatePresets(std::nullopt);
    EXPECT_FALSE(AvatarConfigLoader::presets());
    AvatarConfigLoader::UpdatePresets(std::vector<model::AvatarPreset>(2));
    EXPECT_EQ(AvatarConfigLoader::presets()->size(), 2u);
}

}  // namespace
}  // namespace atrium::avatar

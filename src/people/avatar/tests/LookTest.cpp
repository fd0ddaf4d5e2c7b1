/*
 * Checks the built-in avatar art and the code that dresses an avatar with it. The art tests
 * compare meshes vertex by vertex: shape names and order over the levels of detail, how far
 * expressions move chosen regions, and whether hair and hats follow the skin under them. The bake
 * tests follow a weighted shape from a generator mesh into a texture and the target's uv3, and
 * check when a result is shared. The last tests write material values through a property block,
 * resolve texture names and sort renderers into levels. Tests that load resources or templates
 * call Register first.
 */
#include <gtest/gtest.h>

#include <set>

#include "foundation/model/user/LookRules.h"
#include "foundation/rendering/lod/AvatarManager.h"
#include "people/avatar/Avatar.h"
#include "people/avatar/Register.h"
#include "people/avatar/art/AvatarArt.h"
#include "people/avatar/art/AvatarMaterials.h"
#include "people/avatar/art/BodyMeshes.h"
#include "people/avatar/art/HeadMeshes.h"
#include "people/avatar/art/HeadShapes.h"
#include "people/avatar/art/Presets.h"
#include "people/avatar/body/AvatarBodyParts.h"
#include "people/avatar/config/AvatarConfigLoader.h"
#include "people/avatar/lod/AvatarLodController.h"
#include "people/avatar/lod/BlendShapeBake.h"
#include "people/avatar_api/Register.h"
#include "people/avatar_api/styles/BuiltInStyles.h"
#include "people/avatar_api/styles/StyleObjects.h"
#include "platform/graphics/LodGroup.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Template.h"
#include "tests/stage/Stage.h"

namespace atrium::avatar {
namespace {

using graphics::Mesh;
using scene::Node;

/// The largest move along `direction` of the vertices that `pick` chooses, at full weight.
float Moves(const Mesh& mesh, std::string_view shape, Vec3 direction, const std::function<bool(size_t)>& pick) {
    // The caller gives the bare expression name, and the prefix is put in front of it here.
    const int index = mesh.FindBlendShape(std::string(kExpressionShapePrefix) + std::string(shape));
    // A missing shape counts as no movement, so a test that asks for a positive minimum fails on
    // it and does not index with -1.
    if (index < 0) return 0;
    float most = 0;
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        if (pick(i)) most = std::max(most, Dot(mesh.blendShapes[size_t(index)].positions[i], direction));
    }
    return most;
}

bool IsRegion(const Mesh& mesh, size_t i, SkinRegion region) {
    // The region is kept as a number in uv.x. Adding a half before the cut rounds it, so 2.9999
    // counts as region 3 and not 2.
    return int(mesh.uv[i].x + 0.5f) == int(region);
}

TEST(AvatarArt, EveryLevelAndGeneratorCarriesTheSameShapesInTheOrderThatLooksFindThem) {
    test::Stage stage;
    Register();
    for (int level = 0; level < kFaceLevels; ++level) {
        const auto face = FaceMesh(level);
        const auto generator = scene::LoadResource<Mesh>(fmt::format("Avatar_ShapeBuilder_LOD{}", level));
        ASSERT_TRUE(generator) << level;
        EXPECT_EQ(generator->positions, face->positions);
        EXPECT_EQ(face->SubMeshCount(), 2);
        // The order matters as well as the count: the expressions come first, so their slot number
        // is also their shape index, as the loop below relies on.
        ASSERT_EQ(face->blendShapes.size(), size_t(kExpressions + kHeadShapes + kBrowShapes));
        for (int slot = 0; slot < kExpressions; ++slot)
            EXPECT_EQ(face->blendShapes[size_t(slot)].name, "eo1_" + std::string(kFaceSlotNames[size_t(slot)]));
        // A look's shape finds the first whose name contains its own: that must be its own.
        for (const char* name : kHeadShapeNames) {
            // Searches the generator's whole list from the front, expression shapes included, so
            // an earlier name that merely contains this one would be caught.
            const auto first = std::ranges::find_if(generator->blendShapes, [&](const graphics::BlendShape& shape) {
                return shape.name.find(name) != std::string::npos;
            });
            EXPECT_EQ(first->name, name);
        }
    }
    // The coarsest level looked at here must have less than a quarter of the vertices of the
    // finest.
    EXPECT_LT(FaceMesh(5)->VertexCount(), FaceMesh(0)->VertexCount() / 4);
    // A beard carries only some of the expressions, so shape i is named after slot
    // kBeardExpressionSlots[i], not after slot i. Its uv.x falls at half a cell: 0.375 times 4 is
    // 1.5, which leaves 0.5.
    for (int level = 0; level < kBeardLevels; ++level) {
        const auto beard = BeardMesh(level);
        EXPECT_EQ(scene::LoadResource<Mesh>(fmt::format("Beard/Beard_ShapeBuilder_LOD{}", level))->VertexCount(),
                  beard->VertexCount());
        for (size_t i = 0; i < kBeardExpressionSlots.size(); ++i)
            EXPECT_EQ(beard->blendShapes[i].name,
                      "eo1_" + std::string(kFaceSlotNames[size_t(kBeardExpressionSlots[i])]));
        // Each patch lies in the middle of its cell of the 4 × 4 mask.
        for (Vec2 uv : beard->uv) EXPECT_NEAR(std::fmod(uv.x * 4, 1.f), 0.5f, 1e-4f);
    }
    const auto torso = TorsoMesh(0);
    ASSERT_EQ(torso->blendShapes.size(), std::size(kBodyShapeNames));
    // Pins one shape to its index, since a change of order would leave the count above unchanged.
    EXPECT_EQ(torso->blendShapes[5].name, "vcut");
}

TEST(AvatarArt, EveryHaircutHatAndPairOfGlassesHasAPictureOfItOnAHead) {
    test::Stage stage;
    avatar_api::Register();
    Register();
    using model::StyleObjectCategory;
    for (StyleObjectCategory category :
         {StyleObjectCategory::Haircut, StyleObjectCategory::HeadWear, StyleObjectCategory::EyeWear}) {
        const auto list = scene::LoadResource<model::StyleObjectList>(avatar_api::StyleListPath(category));
        ASSERT_TRUE(list);
        // Made anew for each category, so pictures are compared within one list and not between
        // lists.
        std::set<std::string> seen;
        for (const auto& style : list->objectList) {
            const auto picture = avatar_api::GetThumbnail(*style);
            ASSERT_TRUE(picture) << style->thumb;
            EXPECT_EQ(picture->Width(), 512);
            EXPECT_EQ(picture->Height(), 512);
            // Each shows its own piece.
            const ByteView pixels = picture->Pixels();
            // The string serves as a container for raw bytes. The insert reports false when an
            // earlier style in the list has exactly the same pixels.
            EXPECT_TRUE(seen.insert(std::string(reinterpret_cast<const char*>(pixels.data()), pixels.size())).second)
                << style->thumb;
        }
    }
}

TEST(AvatarArt, HairAndHatsMoveWithTheSkinThatTheHeadShapesMove) {
    test::Stage stage;
    Register();
    const auto face = FaceMesh(0);
    const int round = face->FindBlendShape("fs_round"), brow = face->FindBlendShape("fb_bulge");
    ASSERT_GE(round, 0);
    ASSERT_GE(brow, 0);
    for (const char* piece : {"Haircuts/Haircut_Bob", "Hats/hat_Beanie"}) {
        Node& worn = scene::Instantiate(scene::FindTemplate(piece), {});
        // Keeps a copy of the positions from before the fit. The mesh is read from the renderer
        // again afterwards, so it does not matter whether the fit edits or replaces it.
        std::vector<std::pair<Ref<graphics::MeshRenderer>, std::vector<Vec3>>> before;
        for (const auto& renderer : worn.GetAllInChildren<graphics::MeshRenderer>())
            before.emplace_back(renderer, renderer->mesh->positions);
        // Both shapes are at full weight, so the expected move is simply the sum of their offsets.
        // The unknown name must be passed over.
        FitToHead(worn, {{"fs_round", 100}, {"fb_bulge", 100}, {"unknown", 50}});
        float most = 0;
        for (const auto& [renderer, positions] : before) {
            // Takes one vertex in seven, because each one is compared with all the vertices of the
            // face.
            for (size_t i = 0; i < positions.size(); i += 7) {
                const Vec3 moved = renderer->mesh->positions[i] - positions[i];
                most = std::max(most, Length(moved));
                // The face's nearest vertex to the skin below moves the same way.
                const Vec3 below = kSkull.At(Normalized(positions[i]));
                size_t nearest = 0;
                for (size_t j = 1; j < face->positions.size(); ++j) {
                    if (Distance(face->positions[j], below) < Distance(face->positions[nearest], below)) nearest = j;
                }
                const Vec3 skin = face->blendShapes[size_t(round)].positions[nearest] +
                                  face->blendShapes[size_t(brow)].positions[nearest];
                // Compares only where a face vertex lies within 5 mm of that point. Farther off,
                // the nearest vertex says little about how the skin moves there.
                if (Distance(face->positions[nearest], below) < 0.005f)
                    EXPECT_LT(Distance(moved, skin), 0.002f) << piece;
            }
        }
        // Something must move more than 5 mm, or a piece that was not fitted could pass wherever
        // the skin hardly moves.
        EXPECT_GT(most, 0.005f) << piece;
    }

    // A shape that a look names twice weighs what it says last, as on the face, and no more.
    const auto fitted = [&](const std::vector<model::Shape>& shapes) {
        Node& worn = scene::Instantiate(scene::FindTemplate("Haircuts/Haircut_Bob"), {});
        FitToHead(worn, shapes);
        return worn.GetInChildren<graphics::MeshRenderer>()->mesh->positions;
    };
    const std::vector<Vec3> once = fitted({{"fs_round", 100}});
    // Weights of 40 and 100 must give what 100 alone gives, not 140. In the next line a closing 0
    // cancels the 100 before it.
    EXPECT_EQ(fitted({{"fs_round", 40}, {"fs_round", 100}}), once);
    EXPECT_EQ(fitted({{"fs_round", 100}, {"fs_round", 0}}), fitted({}));
}

TEST(AvatarArt, PiecesFittedToTheSameShapesShareTheirFitAndOtherShapesFitAfresh) {
    test::Stage stage;
    Register();
    // Returns the mesh pointer and not its positions, so a test can tell a shared fit from an
    // equal one.
    const auto fit = [](const std::vector<model::Shape>& shapes) {
        Node& worn = scene::Instantiate(scene::FindTemplate("Haircuts/Haircut_Bob"), {});
        FitToHead(worn, shapes);
        return worn.GetInChildren<graphics::MeshRenderer>()->mesh;
    };
    const std::vector<model::Shape> round = {{"fs_round", 100}, {"fb_bulge", 60}};
    const auto first = fit(round);
    // Compares pointers: the second piece must have the very same mesh, not a copy of it.
    EXPECT_EQ(fit(round), first);
    const auto other = fit({{"fs_round", 100}, {"fb_bulge", 61}});
    EXPECT_NE(other->positions, first->positions);
    // Long after it was put by, the same shapes fit the same again.
    for (int weight = 0; weight < 40; ++weight) fit({{"fs_round", float(weight)}});
    EXPECT_EQ(fit(round)->positions, first->positions);
}

TEST(AvatarArt, TheFacesExpressionsDoWhatTheirNamesSay) {
    test::Stage stage;
    const auto face = FaceMesh(0);
    const Mesh& mesh = *face;
    const auto lips = [&](size_t i) { return IsRegion(mesh, i, SkinRegion::Lips); };
    // Lips that lie below y = -0.064 count as the lower lip, and lips more than 18 mm from the
    // middle count as corners.
    const auto lowerLip = [&](size_t i) { return lips(i) && mesh.positions[i].y < -0.064f; };
    const auto corners = [&](size_t i) { return lips(i) && std::abs(mesh.positions[i].x) > 0.018f; };
    const auto lids = [&](size_t i) { return IsRegion(mesh, i, SkinRegion::Lid); };
    const auto irises = [&](size_t i) { return IsRegion(mesh, i, SkinRegion::Iris); };
    // The first index of the second submesh is taken as the first hair vertex. With no such
    // submesh the start is past the end, so the brow test picks nothing.
    const size_t hairStart = mesh.SubMesh(1).empty() ? mesh.positions.size() : mesh.SubMesh(1)[0];
    const auto brows = [&](size_t i) { return i >= hairStart && mesh.positions[i].y > 0.025f; };
    struct Case {
        const char* shape;
        // These pickers capture the mesh, so a plain function pointer could not hold them.
        std::function<bool(size_t)> pick;
        Vec3 direction;
        float atLeast;
    };
    // Each row names a shape, the vertices to look at, the way they should go and the least
    // distance in metres. The face's left is -kRight, as the left-looking row shows.
    for (const Case& c : {Case{"jawDrop", lowerLip, -kUp, 0.015f},
                          {"lipCornerPuller", corners, kUp, 0.003f},
                          {"lipCornerDepressor", corners, -kUp, 0.003f},
                          {"eyesClosed", lids, -kUp, 0.02f},
                          {"upperLidRaiser", lids, kUp, 0.002f},
                          {"lookLeft_Leye", irises, -kRight, 0.005f},
                          {"lookRight_Reye", irises, kRight, 0.005f},
                          {"lookUp", irises, kUp, 0.004f},
                          {"innerBrowRaiser", brows, kUp, 0.005f},
                          {"browLowerer", brows, -kUp, 0.004f},
                          {"lipPucker", lips, kForward, 0.004f},
                          {"mouthLeft", lips, -kRight, 0.005f}}) {
        EXPECT_GT(Moves(mesh, c.shape, c.direction, c.pick), c.atLeast) << c.shape;
    }
}

TEST(BlendShapeBake, OneTexelForEachVertexAtMost1024Wide) {
    struct Case {
        int vertices, width, height;
    };
    // The width is the vertex count rounded up to a power of two and held at 1024, and the height
    // is the number of rows needed: 300 gives 512 by 1, while 1500 gives 1024 by 2.
    for (const Case& c : {Case{1000, 1024, 1}, {1500, 1024, 2}, {300, 512, 1}, {1, 1, 1}}) {
        const DeltaTextureSize size = DeltaTextureSize::For(c.vertices);
        EXPECT_EQ(size.width, c.width) << c.vertices;
        EXPECT_EQ(size.height, c.height) << c.vertices;
    }
    test::Stage stage;
    Node& node = Node::Create("Target");
    auto& target = node.Add<graphics::SkinnedMeshRenderer>();
    target.mesh = std::make_shared<Mesh>();
    for (int i = 0; i < 1500; ++i) target.mesh->AddVertex({float(i), 0, 0}, kUp);
    // A copy, so the shape added below belongs to the generator alone and the target stays without
    // it.
    Mesh generator = *target.mesh;
    generator.blendShapes.push_back({"fs_fat", std::vector<Vec3>(1500, {0, 0.01f, 0}), {}});
    std::shared_ptr<graphics::Texture> baked;
    // The texture goes in empty and is filled by the call. A weight of 50 halves the offset of
    // 0.01, hence the 0.005 below.
    BlendShapeBake(generator, std::vector<float>{50}, target, baked);
    ASSERT_TRUE(baked);
    EXPECT_EQ(baked->Width(), 1024);
    EXPECT_EQ(baked->Height(), 2);
    EXPECT_NEAR(baked->GetPixel(0, 1).g, 0.005f, 1e-6f);  // vertex 1024
    // Texel (1023, 1) would belong to vertex 2047, but there are only 1500. Its alpha of 0 marks
    // it as unused.
    EXPECT_EQ(baked->GetPixel(1023, 1).a, 0);             // past the last vertex
    // The coordinates point at the middle of the texel. Vertex 1024 is column 0 of row 1, so u is
    // 0.5 / 1024 and v is 1.5 / 2 = 0.75.
    EXPECT_FLOAT_EQ(target.mesh->uv3[1024].x, 0.5f / 1024);
    EXPECT_FLOAT_EQ(target.mesh->uv3[1024].y, 0.75f);
}

TEST(BlendShapeBake, TheLoaderBakesAHeadOnceForTheSameWeightsAndAfreshForOthers) {
    test::Stage stage;
    // Has to come before the first use of AvatarConfigLoader::Baker(), through which this test
    // does its baking.
    UseBlendShapeBake();
    auto& target = Node::Create("Target").Add<graphics::SkinnedMeshRenderer>();
    target.mesh = std::make_shared<Mesh>();
    for (int i = 0; i < 10; ++i) target.mesh->AddVertex({float(i), 0, 0}, kUp);
    Mesh generator = *target.mesh;
    generator.blendShapes.push_back({"fs_fat", std::vector<Vec3>(10, {0, 0.01f, 0}), {}});
    const auto bake = [&](float weight) { return AvatarConfigLoader::Baker()(generator, std::vector{weight}, target); };
    const auto half = bake(50);
    ASSERT_TRUE(half);
    // Pointer equality: the same weights on the same mesh give back the same texture.
    EXPECT_EQ(bake(50), half);
    const auto full = bake(100);
    EXPECT_NEAR(full->GetPixel(3, 0).g, 0.01f, 1e-6f);
    // Read after the full bake, so it also shows that the second bake did not write over the first
    // texture.
    EXPECT_NEAR(half->GetPixel(3, 0).g, 0.005f, 1e-6f);
    // Another mesh of the same vertices is baked for itself.
    auto& second = Node::Create("Second").Add<graphics::SkinnedMeshRenderer>();
    second.mesh = std::make_shared<Mesh>(*target.mesh);
    EXPECT_NE(AvatarConfigLoader::Baker()(generator, std::vector{50.f}, second), half);
}

TEST(BlendShapeBaker, FindsTheFirstFourGeneratorsAndLeavesTheirShapesAsItFoundThem) {
    test::Stage stage;
    Register();
    BlendShapeBaker& baker = AddBlendShapeBaker(Node::Create("Poser"));
    // Found by path and given weights before the first step, so the baker meets a generator that
    // is already posed.
    const Ref<graphics::SkinnedMeshRenderer> third =
        baker.builder->Find(BlendShapeBaker::SourcePath(2))->Get<graphics::SkinnedMeshRenderer>();
    ASSERT_GT(third->mesh->blendShapes.size(), size_t(BlendShapeBaker::kFirstPosedShape + 1));
    third->SetBlendShapeWeight(BlendShapeBaker::kFirstPosedShape - 1, 40);
    third->SetBlendShapeWeight(BlendShapeBaker::kFirstPosedShape, 70);
    stage.Step();
    for (const Ref<graphics::SkinnedMeshRenderer>& source : baker.sources) EXPECT_TRUE(source);
    EXPECT_EQ(baker.sources[2], third);
    EXPECT_EQ(third->BlendShapeWeight(BlendShapeBaker::kFirstPosedShape - 1), 40) << "below the posed shapes";
    // The weight of 70 at the first posed shape is reset, while the 40 on the shape just below it
    // is left alone.
    EXPECT_EQ(third->BlendShapeWeight(BlendShapeBaker::kFirstPosedShape), 0);

    // A baker with no generators under it logs one message for each of the four paths it tries.
    Node::Create("Empty").Add<BlendShapeBaker>();
    stage.Step();
    EXPECT_EQ(stage.log.Count("BlendShapeBaker: no generator at HEAD/ZA_export_shapes_and_lods/za_head_LOD"), 4);
}

/// A renderer with one material that has "_ColorCloth".
struct Wearer {
    // The node is made by its member initialiser before this body runs, so components can be added
    // to it here.
    Wearer() {
        avatar = node.Add<Avatar>();
        renderer = node.Add<graphics::MeshRenderer>();
        renderer->SetMaterial(ClothMaterial());
    }
    Node& node = Node::Create("Wearer");
    Ref<Avatar> avatar;
    Ref<graphics::MeshRenderer> renderer;
    graphics::PropertyBlock block;
};

TEST(Avatar, WritesOnlyWhatTheMaterialHasAndOnlyFloatsColoursAndTextures) {
    test::Stage stage;
    Wearer wearer;
    wearer.avatar->UpdateMaterialBlock(*wearer.renderer, wearer.block, "_Unknown", 1.f, 0);
    EXPECT_FALSE(wearer.renderer->GetPropertyBlock(0).Has("_Unknown"));
    // The material has this property, but an int is not a kind of value that gets written, so the
    // block must stay without it.
    wearer.avatar->UpdateMaterialBlock(*wearer.renderer, wearer.block, "_ColorCloth", 4, 0);
    EXPECT_FALSE(wearer.renderer->GetPropertyBlock(0).Has("_ColorCloth"));

    std::vector<model::ShaderColorElement> colors = {{"_ColorCloth", "0F7B7BFF"}, {"_SecondaryColor", "teal"}};
    wearer.avatar->SetMaterialValues(*wearer.renderer, wearer.block, colors, {}, {}, 0);
    // The list is changed in place: a colour given without the leading "#" gets one. "teal" is no
    // hex colour, so its property is not written.
    EXPECT_EQ(colors[0].c, "#0F7B7BFF");
    EXPECT_EQ(wearer.renderer->GetPropertyBlock(0).GetColor("_ColorCloth"), Color::Rgb(0x0F7B7B));
    EXPECT_FALSE(wearer.renderer->GetPropertyBlock(0).Has("_SecondaryColor"));

    // With materialDebug on, the value goes to the renderer's own material and the property block
    // stays untouched.
    wearer.avatar->materialDebug = true;
    wearer.avatar->UpdateMaterialBlock(*wearer.renderer, wearer.block, "_SecondaryColorOn", 1.f, 0);
    EXPECT_FALSE(wearer.renderer->GetPropertyBlock(0).Has("_SecondaryColorOn"));
    EXPECT_EQ(wearer.renderer->OwnMaterial(0).GetFloat("_SecondaryColorOn"), 1);
}

TEST(MaterialUtil, TexturesResolveOnlyAmongTheBuiltInOnes) {
    test::Stage stage;
    Register();
    EXPECT_EQ(MaterialUtil::ResolveTexture("Texture2D.whiteTexture"), graphics::Texture::White());
    EXPECT_TRUE(MaterialUtil::ResolveTexture("Cloth/Motive/Motive_Leaf"));
    // The middle name would reduce to the leaf texture that was just found, but a name with ".."
    // in it is refused as written.
    for (const char* name : {"/tmp/x.png", "Cloth/../Cloth/Motive/Motive_Leaf", "https://example.com/a.png"})
        EXPECT_FALSE(MaterialUtil::ResolveTexture(name)) << name;

    model::ShaderElements cloth;
    model::SetValue(cloth, model::ShaderColorElement{"_ColorCloth", "#112233FF"}, false);
    // Fills in only what is missing: the colour that was set keeps its value, a second colour
    // joins it, and four textures are added.
    MaterialDefaults::SetClothDefaults(cloth);
    EXPECT_EQ(cloth.shaderColorElements.size(), 2u);
    EXPECT_EQ(cloth.shaderColorElements[0].c, "#112233FF");
    EXPECT_EQ(cloth.shaderTextureElements.size(), 4u);
}

TEST(Avatar, SlotsRenderersIntoTheLevelsByTheirNames) {
    test::Stage stage;
    Node& root = Node::Create("Avatar");
    auto& avatar = root.Add<Avatar>();
    root.Add<graphics::LodGroup>().levels.resize(3);
    std::vector<Ref<graphics::Renderer>> renderers;
    for (const char* name : {"Hat_LOD0", "Hat_LOD1", "Band"})
        renderers.push_back(root.AddChild(name).Add<graphics::MeshRenderer>());
    // With three levels and two hats, level 2 has no hat of its own and takes the last one,
    // Hat_LOD1.
    avatar.SetLod({renderers[0], renderers[1]});
    // A second call adds to the levels and does not clear them. "Band" has no level in its name,
    // so it goes into all three.
    avatar.SetLod({renderers[2]});
    const auto& levels = root.Get<graphics::LodGroup>()->levels;
    const auto names = [&](size_t level) {
        std::vector<std::string> all;
        for (const auto& renderer : levels[level].renderers) all.push_back(renderer->GetNode().name);
        return all;
    };
    EXPECT_EQ(names(0), (std::vector<std::string>{"Hat_LOD0", "Band"}));
    EXPECT_EQ(names(1), (std::vector<std::string>{"Hat_LOD1", "Band"}));
    EXPECT_EQ(names(2), (std::vector<std::string>{"Hat_LOD1", "Band"}));
}

}  // namespace
}  // namespace atrium::avatar

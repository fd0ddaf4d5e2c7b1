#include "people/editor/handle/ThreeAxisSliderMoveTowardsHandler.h"
#include "people/editor/makeup/PaletteSampler.h"
#include "people/editor/tests/EditorFixture.h"
#include "platform/base/Json.h"

namespace atrium::editor::test {
namespace {

TEST_F(EditorScene, ALookEasesOntoTheMirrorAvatarAndItsCopy) {
    Open();
    model::AvatarPreset look;
    look.name = "Test";
    look.head.shapes = {{"fs_round", 80}, {"ns_enlarge", 40}};
    int done = 0;
    AppHandler::onLoadAvatarPrefabDone().Add([&] { ++done; });
    AppHandler::Instance()->LoadAvatarPrefab(look);
    sim.Run(200ms);
    const float halfway = FaceWeight("fs_round");
    EXPECT_GT(halfway, 5);
    EXPECT_LT(halfway, 80);
    sim.Run(400ms);
    EXPECT_FLOAT_EQ(FaceWeight("fs_round"), 80);
    const auto& copy = BlendshapeHandler::Instance()->avatarSkinnedMeshRendererVR;
    EXPECT_FLOAT_EQ(copy->BlendShapeWeight(copy->mesh->FindBlendShape("fs_round")), 80);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(JsonHandler::Instance()->currentAvatarObj.name, "Test");
}

}  // namespace
}  // namespace atrium::editor::test

namespace atrium::editor::test {
namespace {

TEST_F(EditorScene, TheShapeCubeMovesTheFaceFollowsItsHandleSnapsBackAndClosesWhenLeft) {
    Open();
    sim.Run(200ms);
    scene::Node& cube = BlendshapeHandler::Instance()->GetNode().AddChild("ShapeCube");
    auto& handler = cube.Add<ThreeAxisSliderMoveTowardsHandler>();
    scene::Node& selector = cube.AddChild("Selector");
    scene::Node& handle = cube.AddChild("Handle");
    handler.selectorObj = selector;
    handler.selectorHandler = handle;
    const SliderShapeValue round{
        .blendshapeName = "fs_round", .minValue = 0, .maxValue = 100, .posX = true, .negX = true};
    std::array<std::vector<SliderShapeValue>, 6> lists;
    lists[ThreeAxisSlider::PosX] = lists[ThreeAxisSlider::NegX] = {round};
    handler.Init(lists, BodyPartEnum::Face, "Face - Shape", 0);
    EXPECT_FLOAT_EQ(handler.sensitivity, 3);
    EXPECT_EQ(handler.axisLabels[ThreeAxisSlider::PosY], "Y-Pos - Value");

    handler.ToggleIsGrabbed(true);
    for (int step = 0; step < 20; ++step) {
        handle.SetLocalPosition({0.3f, 0, 0});
        sim.Run(50ms);
    }
    EXPECT_NEAR(selector.LocalPosition().x, 0.1f, 1e-4f);
    EXPECT_NEAR(FaceWeight("fs_round"), 60, 0.01f);
    EXPECT_NEAR(handler.xAxisValue, 0.2f, 1e-4f);
    EXPECT_TRUE(handler.axisLabels[ThreeAxisSlider::PosX].starts_with("X-Pos - fs_round\n60"));
    handler.ToggleIsGrabbed(false);
    EXPECT_EQ(handle.LocalPosition(), selector.LocalPosition());
    const Ref<scene::Node> kept = cube;
    sim.Run(4s);
    EXPECT_TRUE(kept);
    sim.Run(1500ms);
    EXPECT_FALSE(kept);
}

}  // namespace
}  // namespace atrium::editor::test

namespace atrium::editor::test {
namespace {

TEST_F(EditorScene, SwatchesColourTheSkinAndTheKeyByWhereTheyAreTouched) {
    Open();
    scene::Node& swatch = BlendshapeHandler::Instance()->GetNode().AddChild("SkinSwatch", {0, 1, 0});
    auto& skin = swatch.Add<SkinColorSampler>();
    auto& key = swatch.Add<KeyColorSampler>();
    graphics::Image picture = graphics::Image::Filled(4, 4, kBlack);
    picture.Set(0, 0, kRed);
    picture.Set(3, 3, kBlue);
    skin.paletteGeo = key.paletteGeo = swatch;
    const Color before = ShaderHandler::Instance()->avatarMaterial->GetColor("_ColorSkin");
    skin._samplePosition(swatch.PointToWorld({-0.5f, -0.5f, 0}));
    EXPECT_EQ(ShaderHandler::Instance()->avatarMaterial->GetColor("_ColorSkin"), before);
    skin.texture = key.texture = picture;
    skin._samplePosition(swatch.PointToWorld({-0.5f, -0.5f, 0}));
    EXPECT_EQ(ShaderHandler::Instance()->avatarMaterial->GetColor("_ColorSkin"), kRed);
    key._samplePosition(swatch.PointToWorld({0.5f, 0.5f, 0}));
    EXPECT_EQ(ShaderHandler::Instance()->keyColorMaterial->GetColor("_KeyColor"), kBlue);
}

TEST(Nails, ThePadClearsOnlyTheNailsOfTheOtherHand) {
    EXPECT_TRUE(IsLeftNail("L_Index_Tip"));
    EXPECT_FALSE(IsLeftNail("R_Index_Tip"));
    EXPECT_TRUE(PadClearsNail(true, false));
    EXPECT_FALSE(PadClearsNail(false, false));
    EXPECT_TRUE(PadClearsNail(false, true));
    EXPECT_FALSE(PadClearsNail(true, true));
}

}  // namespace
}  // namespace atrium::editor::test

/*
 * Runs the editor's scenes in the simulation and checks what reaches the avatar, the materials,
 * the exported file and the desktop interface. The scene tests open a scene first, because the
 * handlers they reach through Instance() live in it, then let simulated time pass where a change
 * is eased or loaded. A few plain tests cover rules that need no scene. Expected numbers are
 * mostly worked out from positions, times and grid sizes set in the same test.
 */
#include "people/editor/faceui/FaceUiManager.h"
#include "people/editor/handle/ThreeAxisSliderMoveTowardsHandler.h"
#include "people/editor/makeup/PaletteSampler.h"
#include "people/editor/mirror/MirrorHandler.h"
#include "people/editor/palette/ColorPaletteCreator.h"
#include "people/editor/presets/CustomColorPicker.h"
#include "people/editor/products/ProductImportObject.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/styles/StyleObjectListHandler.h"
#include "people/editor/tests/EditorFixture.h"
#include "people/editor/ui/UiHandler.h"
#include "people/editor/widgets/WidgetTemplates.h"
#include "people/editor/zones/TryOnZones.h"
#include "platform/base/Files.h"
#include "platform/base/Json.h"
#include "platform/canvas/PointerEvents.h"
#include "platform/graphics/LineRenderer.h"

namespace atrium::editor::test {
namespace {

TEST_F(EditorScene, ALookEasesOntoTheMirrorAvatarAndItsCopy) {
    Open();
    model::AvatarPreset look;
    look.name = "Test";
    look.head.shapes = {{"fs_round", 80}, {"ns_enlarge", 40}};
    int done = 0;
    // The listener has to be added before the load starts, so that the single completion is
    // counted.
    AppHandler::onLoadAvatarPrefabDone().Add([&] { ++done; });
    AppHandler::Instance()->LoadAvatarPrefab(look);
    sim.Run(200ms);
    // After 200 ms the weight must be on its way, neither still near 0 nor already at 80. At 600
    // ms in all it has to be exactly there, so the easing must take longer than the first span and
    // no longer than both.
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
    BlendshapeSliderCubeElement element{.blendshapeCategory = "Shape", .blendshapeSetId = 4};
    // The shape runs from 0 to 100 and is tied to the x axis alone, which is why the y label
    // checked below names no shape.
    element.Add({.blendshapeName = "fs_round", .posXLeft = true, .negXRight = true, .minValue = 0, .maxValue = 100});
    handler.Init(&element, {}, false, 0);
    EXPECT_FLOAT_EQ(handler.sensitivity, 3);
    EXPECT_EQ(handler.cubeText, "4 - Shape");
    EXPECT_EQ(handler.axisLabels[ThreeAxisSlider::PosY], "Y-Pos - Value");

    handler.ToggleIsGrabbed(true);
    for (int step = 0; step < 20; ++step) {
        // The handle is put back at 0.3 before each step, as a hand holding it would do, and 20
        // steps of 50 ms give the selector one second to follow.
        handle.SetLocalPosition({0.3f, 0, 0});
        sim.Run(50ms);
    }
    // The expected numbers fit together: the handle's 0.3 over a sensitivity of 3 is 0.1 for the
    // selector. The axis then reads 0.2, and 0.2 on a scale from -1 to 1 lies at (0.2 + 1) / 2 =
    // 0.6 of the range, a weight of 60.
    EXPECT_NEAR(selector.LocalPosition().x, 0.1f, 1e-4f);
    EXPECT_NEAR(FaceWeight("fs_round"), 60, 0.01f);
    EXPECT_NEAR(handler.xAxisValue, 0.2f, 1e-4f);
    EXPECT_TRUE(handler.axisLabels[ThreeAxisSlider::PosX].starts_with("X-Pos - fs_round\n60"));
    handler.ToggleIsGrabbed(false);
    EXPECT_EQ(handle.LocalPosition(), selector.LocalPosition());
    // This reference turns false once the node is destroyed, whereas the plain references to the
    // cube, its handles and its handler would dangle. The rest of the test therefore builds new
    // nodes.
    const Ref<scene::Node> kept = cube;
    sim.Run(4s);
    EXPECT_TRUE(kept);
    // The cube still stands 4 s after the release and is gone by 5.5 s, so its closing time lies
    // between the two.
    sim.Run(1500ms);
    EXPECT_FALSE(kept);

    // For a live avatar the cube turns with the face interface, and a little more than about.
    scene::Node& face = BlendshapeHandler::Instance()->GetNode().AddChild("FaceUi");
    face.SetRotation(Euler(0, 30, 0));
    face.Add<FaceUiManager>();
    scene::Node& flipped = face.AddChild("ShapeCube");
    auto& turned = flipped.Add<ThreeAxisSliderMoveTowardsHandler>();
    turned.cubeGeo = flipped.AddChild("CubeGeo");
    turned.Init(&element, {}, true, 3);
    // Both turns are about the y axis, so they add up to 225 degrees: 30 from the face interface
    // and 195 from the cube, which is a half turn and 15 more.
    const Quat expected = Euler(0, 30, 0) * Euler(0, 195, 0);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1 and
    // its absolute value is compared.
    EXPECT_NEAR(std::abs(glm::dot(turned.cubeGeo->Rotation(), expected)), 1, 1e-4f);
    EXPECT_TRUE(flipped.Get<graphics::LineRenderer>());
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
    // Two opposite corners get their own colours on black, so a flipped or swapped axis would read
    // black instead of red or blue.
    picture.Set(0, 0, kRed);
    picture.Set(3, 3, kBlue);
    skin.paletteGeo = key.paletteGeo = swatch;
    const Color before = ShaderHandler::Instance()->avatarMaterial->GetColor("_ColorSkin");
    // Without a picture there is nothing to sample, and the skin must keep its colour. The same
    // touch gives red once the picture is set.
    skin._samplePosition(swatch.PointToWorld({-0.5f, -0.5f, 0}));
    EXPECT_EQ(ShaderHandler::Instance()->avatarMaterial->GetColor("_ColorSkin"), before);
    skin.texture = key.texture = picture;
    skin._samplePosition(swatch.PointToWorld({-0.5f, -0.5f, 0}));
    EXPECT_EQ(ShaderHandler::Instance()->avatarMaterial->GetColor("_ColorSkin"), kRed);
    // The swatch spans -0.5 to 0.5, so this corner lies on its very edge. Scaled to four pixels
    // that is position 4, one past the last, and the sampler has to hold it at pixel 3, the blue
    // one.
    key._samplePosition(swatch.PointToWorld({0.5f, 0.5f, 0}));
    EXPECT_EQ(ShaderHandler::Instance()->keyColorMaterial->GetColor("_KeyColor"), kBlue);
}

TEST_F(EditorScene, ALodSelectorForcesTheFinestForNegativeLevelsAndTheLastBeyondIt) {
    Open();
    scene::Node& node = BlendshapeHandler::Instance()->GetNode().AddChild("Avatar");
    auto& group = node.Add<graphics::LodGroup>();
    group.levels.resize(3);
    auto& selector = node.Add<LodSelector>();
    // Three levels have the indices 0 to 2: -2 is raised to 0, 1 stays, and 7 is lowered to 2.
    for (auto [level, forced] : {std::pair{-2, 0}, {1, 1}, {7, 2}}) {
        selector.ForceLevel(level);
        EXPECT_EQ(group.forcedLevel, forced) << level;
    }
    // With no levels there is no last index to hold to, and even level 0 must end as -1.
    group.levels.clear();
    selector.ForceLevel(0);
    EXPECT_EQ(group.forcedLevel, -1);
}

TEST(Nails, ThePadClearsOnlyTheNailsOfTheOtherHand) {
    EXPECT_TRUE(IsLeftNail("L_Index_Tip"));
    EXPECT_FALSE(IsLeftNail("R_Index_Tip"));
    // The four cases cover both flags: the pad clears a nail exactly when the two differ, so a
    // hand never wipes its own nails.
    EXPECT_TRUE(PadClearsNail(true, false));
    EXPECT_FALSE(PadClearsNail(false, false));
    EXPECT_TRUE(PadClearsNail(false, true));
    EXPECT_FALSE(PadClearsNail(true, true));
}

}  // namespace
}  // namespace atrium::editor::test

namespace atrium::editor::test {
namespace {

TEST(TryOn, AGarmentHangsFullyOnItsRackAndNotAtAllHalfAMetreAway) {
    // The weight falls in a straight line, 100 * (1 - distance / 0.5), so 0.25 gives 50. At 2 that
    // would be -300, which shows that the result is held at 0.
    for (auto [distance, weight] : {std::pair{0.f, 100.f}, {0.25f, 50.f}, {0.5f, 0.f}, {2.f, 0.f}})
        EXPECT_FLOAT_EQ(HangingWeight(distance), weight) << distance;
}

}  // namespace
}  // namespace atrium::editor::test

namespace atrium::editor::test {
namespace {

TEST_F(EditorScene, ALipstickExportOfAThreeByFourPaletteAppendsTwelveRows) {
    Open();
    // The lipstick's model, as the catalogue lists it with the store's goods.
    auto model = std::make_shared<model::ModelPackage>();
    model->uid = "lipstick-model";
    model->name = model->file = "Lipstick";
    model->category = model::StyleObjectCategory::Lipstick;
    // The handler ignores a package whose category has no list, so this relies on the opened scene
    // having the lipstick list.
    StyleObjectListHandler::Instance()->AddModelPackageToList(model);
    ColorExportPanel panel;
    panel.productName = "Berry; deep";
    panel.tags = "lips,matte";
    ColorPaletteCreator creator;
    creator.Init(&panel);
    graphics::Image picture = graphics::Image::Filled(50, 50, kRed);
    // The first sample of a 3 by 4 grid on 50 pixels lies at column 50 / 5 = 10 and row 50 / 4 =
    // 12, cut from 12.5. Only that pixel is blue, so the first exported row has to be blue and the
    // next one red.
    picture.Set(10, 12, kBlue);
    creator.colorPlatteTexture = picture;
    creator._fileName = "berries.png";
    creator.rows = "3";
    creator.columns = "4";
    // The file is read afresh at each call, through the creator's path as it is by then. A missing
    // file counts as empty and blank lines are left out, so the size is the header plus the
    // colours.
    const auto lines = [&] {
        std::vector<std::string> all;
        std::istringstream text(ReadTextFile(creator._outputDirectory).value_or(""));
        for (std::string line; std::getline(text, line);)
            if (!line.empty()) all.push_back(line);
        return all;
    };
    ASSERT_TRUE(creator.GenerateColorPanel());
    EXPECT_TRUE(creator._outputDirectory.ends_with("StoreData/Lipstick/Lipstick_list.csv"));
    std::vector<std::string> rows = lines();
    // One header and 3 * 4 = 12 colours make 13 rows. The second export adds 12 more for 25, where
    // a repeated header would make 26.
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows.front(), ProductImportObjectUtil::ExportProductImportObjectAllVariablesAsString());
    EXPECT_NE(rows[1].find("#0000FFFF"), std::string::npos);
    EXPECT_NE(rows[2].find("#FF0000FF"), std::string::npos);
    // A second export appends to the same file, without a second header.
    ASSERT_TRUE(creator.GenerateColorPanel());
    rows = lines();
    EXPECT_EQ(rows.size(), 25u);
    creator.rows = "three";
    EXPECT_FALSE(creator.GenerateColorPanel());
    // The refused grid must leave the file untouched, without a partial export.
    EXPECT_EQ(lines().size(), 25u);
}

}  // namespace
}  // namespace atrium::editor::test

namespace atrium::editor::test {
namespace {

TEST_F(EditorScene, TheDesktopViewerShowsAMenuEntrysContainersAndMakeUpClosesTheEyes) {
    Open("AvatarEditor 2D Viewer");
    LogIn();
    // The containers are built some time after the scene opens, so the test waits for the first of
    // them, for up to 20 simulated seconds, before it looks any up.
    ASSERT_TRUE(sim.RunUntil(
        [] { return UiHandler::Instance() && !UiHandler::Instance()->elementContainerList.empty(); }, 20s));
    EXPECT_FALSE(AppHandler::Instance()->isVrMode);
    const Ref<UiHandler> ui = UiHandler::Instance();
    // Shape sliders by their prefix; eyebrow toggles in one group that may be all off.
    const Ref<scene::Node> faceShape = ui->FindContainer("fs");
    ASSERT_TRUE(faceShape);
    const std::vector<Ref<SliderElement>> sliders = faceShape->GetAllInChildren<SliderElement>(scene::Search::All);
    EXPECT_GT(sliders.size(), 5u);
    EXPECT_TRUE(
        std::ranges::any_of(sliders, [](const Ref<SliderElement>& row) { return row->nameText->text == "fs_round"; }));
    const Ref<scene::Node> body = ui->FindContainer("Shape");
    ASSERT_TRUE(body);
    // The body container must have as many sliders as there are cloth shapes. The number comes
    // from the handler, so a changed model does not break the test.
    EXPECT_EQ(body->GetAllInChildren<SliderElement>(scene::Search::All).size(),
              BlendshapeHandler::Instance()->clothBlendShapeList.size());
    const Ref<scene::Node> brows = ui->FindContainer("hb");
    ASSERT_TRUE(brows);
    EXPECT_EQ(brows->GetAllInChildren<RadioButtonElement>(scene::Search::All).size(), 15u);

    const auto click = [&](std::string_view entry) {
        canvas::Send(app->At("ViewerCanvas/Menu/" + std::string(entry)), canvas::PointerAction::Click);
    };
    click("Face");
    sim.Run(100ms);
    std::vector<Ref<scene::Node>> shown;
    // Gathers the visible containers in the order of the interface's own list. That order matters
    // below: the first must be the first one declared for the face, and it alone starts open.
    for (const Ref<scene::Node>& container : ui->elementContainerList) {
        if (container->IsActive()) shown.push_back(container);
    }
    ASSERT_GT(shown.size(), 1u);
    const BodyPart& face =
        *std::ranges::find(JsonHandler::Instance()->declarationObject.bodyParts, "Face", &BodyPart::NameLabel);
    EXPECT_EQ(shown.front()->name, face.category.front().shorts.front().srt);
    EXPECT_TRUE(shown.front()->Get<ContainerUiElement>()->isOpen);
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_FALSE(shown[i]->Get<ContainerUiElement>()->isOpen) << shown[i]->name;

    click("Makeup");
    sim.Run(200ms);
    // The lids are eased: 200 ms after the click they are on their way, and at 450 ms they are
    // fully closed.
    EXPECT_GT(FaceWeight("eo1_eyesClosed"), 10);
    EXPECT_LT(FaceWeight("eo1_eyesClosed"), 100);
    sim.Run(250ms);
    EXPECT_FLOAT_EQ(FaceWeight("eo1_eyesClosed"), 100);
    EXPECT_TRUE(ui->FindContainer("Makeup")->IsActive());
    EXPECT_TRUE(ui->FindContainer("Makeup")->Get<ContainerUiElement>()->isOpen);

    // The hair gradient's main colour opens the hair picker on that colour, in the hair's mode.
    canvas::Send(app->At("ViewerCanvas/HairGradient/Main"), canvas::PointerAction::Click);
    sim.Run(100ms);
    const Ref<ColorPickerUiElement> hairPicker = ui->cpHair;
    ASSERT_TRUE(hairPicker);
    EXPECT_TRUE(hairPicker->GetNode().IsActive());
    EXPECT_EQ(hairPicker->currentShaderId, "_ColorHairMain");
    EXPECT_EQ(hairPicker->Mode(), PickerMode::Hair);
    // What is picked there reaches the hair, not only the button.
    const Color teal{0.1f, 0.5f, 0.5f, 1};
    hairPicker->colorPicker->Event(teal);
    EXPECT_EQ(ShaderHandler::Instance()->hairMaterial->GetColor("_ColorHairMain"), teal);

    // The editor's random command draws the face's shapes, its reset puts them back to 0.
    const auto weights = [&] {
        std::vector<float> all;
        // Reads the weights from the avatar and not from the sliders, so the commands are checked
        // by their effect on the face. The order is that of the sliders, which makes two readings
        // comparable.
        for (const Ref<SliderElement>& slider : sliders) all.push_back(FaceWeight(slider->nameText->text));
        return all;
    };
    const std::vector<float> before = weights();
    canvas::Send(app->At("ViewerCanvas/Commands/Random"), canvas::PointerAction::Click);
    sim.Run(100ms);
    // Comparing whole readings asks only that at least one shape has moved, since a random draw
    // may leave some weight as it was.
    EXPECT_NE(weights(), before);
    canvas::Send(app->At("ViewerCanvas/Commands/Reset"), canvas::PointerAction::Click);
    sim.Run(100ms);
    EXPECT_EQ(weights(), std::vector<float>(sliders.size(), 0.f));
    // Its detail button forces the mirror avatar's next level.
    canvas::Send(app->At("ViewerCanvas/Commands/Detail"), canvas::PointerAction::Click);
    // One press leads from level 0 to 1, and the avatar's group has to be forced to the same level
    // as the state that the app handler keeps.
    EXPECT_EQ(AppHandler::Instance()->currentLodState, 1);
    EXPECT_EQ(AppHandler::Instance()->avatarLodGroup->forcedLevel, 1);
}

}  // namespace
}  // namespace atrium::editor::test

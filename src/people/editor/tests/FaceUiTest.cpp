/*
 * Drives the editor's face interface through simulated time: a signal opens a mode, button presses
 * and a moved tool act on nodes found by path, and the checks read back dot states, shape weights
 * and shader values. The fixture opens the scene and logs in before each case that uses it. The
 * steps within such a case build on one another, so their order matters. Time is run between an
 * action and its checks, because these read the state the interface has reached by then. The
 * configuration case at the end needs no scene and works on plain values.
 */
#include "foundation/core/signals/Signals.h"
#include "people/editor/app/EditorSignals.h"
#include "people/editor/faceui/FaceUiMakeupElement.h"
#include "people/editor/faceui/FaceUiManager.h"
#include "people/editor/faceui/FaceUiToggles.h"
#include "people/editor/handle/ThreeAxisSliderMoveTowardsHandler.h"
#include "people/editor/tests/EditorFixture.h"
#include "platform/base/Json.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "world/interaction/buttons/Button.h"

namespace atrium::editor::test {
namespace {

using Dot = FaceUiIdentityDot::DotStateEnum;

/// The editor with its face interface, and a tool of the test's own in the user's hand.
class FaceUi : public EditorScene {
protected:
    // GoogleTest skips a test body after a fatal failure in SetUp, so the cases can dereference ui
    // without checking it again.
    void SetUp() override {
        Open();
        LogIn();
        // The back end's layout comes with the user's look.
        sim.Await(AvatarApiHandler::Instance()->GetCurrent());
        sim.Run(500ms);
        ui = app->Find<FaceUiManager>(scene::Search::All);
        ASSERT_TRUE(ui);
    }
    // The path starts below the manager's node and must name an existing part, since the result is
    // dereferenced directly. Inactive parts are found too, which the checks on closed groups rely
    // on.
    scene::Node& Part(std::string_view path) const { return *ui->GetNode().Find(path); }
    // Reads the renderer's property block rather than its material, so it sees the colour given to
    // this one dot.
    Color DotColor(std::string_view path) const {
        return Part(path).GetInChildren<graphics::Renderer>(scene::Search::All)->GetPropertyBlock().GetColor("_Color");
    }
    // Holds the button for 100 ms and then runs another 100 ms for the effect to show. A press
    // therefore moves the clock by 200 ms, which counts towards anything that closes by itself.
    void Press(std::string_view path) {
        Part(path).Get<interaction::Button>()->Press();
        sim.Run(100ms);
        Part(path).Get<interaction::Button>()->Release();
        sim.Run(100ms);
    }
    // Gathers the dots of the whole interface, so a check over them also covers groups that are
    // not open.
    std::vector<Ref<FaceUiIdentityDot>> Dots() const {
        return ui->GetNode().GetAllInChildren<FaceUiIdentityDot>(scene::Search::All);
    }
    /// A tool that touches with its tip alone.
    BaseMakeupPencil& Tool(PaintModeEnum mode, Color color = kWhite) {
        // Starts far below the interface, so the new tool touches nothing before the first MoveTo.
        scene::Node& node = ui->GetNode().Root().AddChild("Tool", {0, -5, 0});
        auto& tool = node.Add<BaseMakeupPencil>();
        tool.paintMode = mode;
        tool.currentColor = color;
        tool.pencilTipOffset = 0;
        // A trigger on a kinematic body reports overlaps without pushing anything, and stays where
        // MoveTo puts it.
        physics::AddSphereCollider(node, 0.002f).SetTrigger();
        node.Add<physics::Body>().SetKinematic(true);
        return tool;
    }
    // Jumps to a world position; the 100 ms afterwards let physics notice the contact and the
    // interface react.
    void MoveTo(BaseMakeupPencil& tool, Vec3 world) {
        tool.GetNode().SetPosition(world);
        sim.Run(100ms);
    }
    static float Skin(std::string_view property) {
        return ShaderHandler::Instance()->avatarMaterial->GetFloat(property);
    }

    Ref<FaceUiManager> ui;
};

// Walks one level in and one level out at a time: group dot, content dot, cube, then back. The
// first Close removes the cube and leaves the content open, the second closes the content and
// brings the group dot back.
TEST_F(FaceUi, TheFaceToggleOpensGroupsWhoseCubeNeedsTwoClosesAndColoursFollowTheConfiguration) {
    core::Signals::Dispatch(signal::kBlendshapesToggle, true);
    sim.Run(100ms);
    EXPECT_TRUE(Part("Root/IdentityGrp").IsActive());
    EXPECT_EQ(Part("Root").LocalScale().x, 1);
    EXPECT_EQ(DotColor("Root/IdentityGrp/mod_Head/GroupDot"), Color::Parse("#A06614"));
    // The demo's back end gives the body its own colour.
    EXPECT_EQ(DotColor("Root/IdentityGrp/mod_Body/GroupDot"), Color::Parse("#C8862E"));

    Press("Root/IdentityGrp/mod_Head/GroupDot");
    EXPECT_TRUE(Part("Root/IdentityGrp/mod_Head/Content").IsActive());
    // Opening one group takes the dots of the others away.
    EXPECT_FALSE(Part("Root/IdentityGrp/mod_Eyes/GroupDot").IsActive());
    EXPECT_EQ(DotColor("Root/IdentityGrp/mod_Head/Content/Dot1"), Color::Parse("#14A085"));

    Press("Root/IdentityGrp/mod_Head/Content/Dot1");
    // This handle is kept across the first Close. It is const, so it can turn false there only
    // because the cube itself is gone, not merely hidden.
    const auto cube = Part("Root/IdentityGrp/mod_Head/Cubes").GetInChildren<ThreeAxisSliderMoveTowardsHandler>();
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->cubeText, "1 - Face shape");
    // Its labels are for tuning the layout: without the debug flag they stay hidden.
    EXPECT_EQ(cube->cubeTextLabel->text, "1 - Face shape");
    EXPECT_FALSE(cube->cubeTextLabel->GetNode().IsActiveSelf());
    EXPECT_FALSE(cube->xAxisPosText->GetNode().IsActiveSelf());
    // An open cube blocks the dots everywhere, not just in its own group.
    for (const Ref<FaceUiIdentityDot>& dot : Dots()) EXPECT_EQ(dot->State(), Dot::Inactive);

    Press("Root/IdentityGrp/mod_Head/Close");
    EXPECT_FALSE(cube);
    EXPECT_TRUE(Part("Root/IdentityGrp/mod_Head/Content").IsActive());
    for (const Ref<FaceUiIdentityDot>& dot : Dots()) EXPECT_EQ(dot->State(), Dot::Default);
    Press("Root/IdentityGrp/mod_Head/Close");
    EXPECT_FALSE(Part("Root/IdentityGrp/mod_Head/Content").IsActive());
    EXPECT_TRUE(Part("Root/IdentityGrp/mod_Head/GroupDot").IsActive());

    // Left alone, a cube closes by itself and gives the dots back.
    Press("Root/IdentityGrp/mod_Eyes/GroupDot");
    Press("Root/IdentityGrp/mod_Eyes/Content/Dot3");
    // With the 100 ms that Press runs after the release, the cube has been left alone for 5.6
    // simulated seconds. Closing by itself goes back one level only: the content stays open.
    sim.Run(5500ms);
    EXPECT_FALSE(Part("Root/IdentityGrp/mod_Eyes/Cubes").GetInChildren<ThreeAxisSliderMoveTowardsHandler>());
    EXPECT_TRUE(Part("Root/IdentityGrp/mod_Eyes/Content").IsActive());
    EXPECT_EQ(Part("Root/IdentityGrp/mod_Eyes/Content/Dot3").Get<FaceUiIdentityDot>()->State(), Dot::Default);

    // No signal ends the face mode here: starting another tool's mode is enough to close it.
    core::Signals::Dispatch(signal::kHairBottleHold, true);
    sim.Run(100ms);
    EXPECT_FALSE(Part("Root/IdentityGrp").IsActive());
}

TEST_F(FaceUi, TheEyebrowRowMarksTheWornBrowsWithoutWritingAndAPressChoosesOrRemoves) {
    BlendshapeHandler& shapes = *BlendshapeHandler::Instance();
    // Pads to three digits: 3 gives "hb_003".
    const auto brow = [&](int i) { return fmt::format("hb_{:03}", i); };
    shapes.ChangeSliderValueFace(shapes.GetBlendShapeIndexAvatar(brow(3)), 100);
    shapes.ChangeSliderValueFace(shapes.GetBlendShapeIndexAvatar(brow(5)), 30);
    core::Signals::Dispatch(signal::kBlendshapesToggle, true);
    sim.Run(100ms);
    Press("Root/IdentityGrp/mod_Hair/GroupDot");
    sim.Run(100ms);
    const Ref<FaceUiRadioGroup> row = Part("Root/IdentityGrp/mod_Hair/Content/EyebrowSelector").Get<FaceUiRadioGroup>();
    ASSERT_EQ(row->Toggles().size(), 15u);
    const Vec3 first = row->Toggles()[0]->GetNode().Position(), second = row->Toggles()[1]->GetNode().Position();
    EXPECT_NEAR(Distance(first, second), 0.012f, 1e-5f);
    // Compared in the row's own space, so the result does not depend on how the interface stands
    // in the world: later toggles lie towards negative x.
    EXPECT_LT(row->GetNode().DirectionToLocal(second - first).x, 0);
    // Showing the row marks the worn brows and leaves every weight as it was.
    EXPECT_EQ(row->ActiveIndex, 2);
    EXPECT_TRUE(row->Toggles()[2]->isSelected);
    EXPECT_FLOAT_EQ(FaceWeight(brow(3)), 100);
    EXPECT_FLOAT_EQ(FaceWeight(brow(5)), 30);

    // The toggles' nodes carry the shape names. Choosing one sets it to 100 and clears both brows
    // worn before.
    Press(fmt::format("Root/IdentityGrp/mod_Hair/Content/EyebrowSelector/{}", brow(8)));
    EXPECT_FLOAT_EQ(FaceWeight(brow(8)), 100);
    EXPECT_FLOAT_EQ(FaceWeight(brow(3)), 0);
    EXPECT_FLOAT_EQ(FaceWeight(brow(5)), 0);
    // Pressing the chosen brow again takes it off: -1 stands for no choice, and all fifteen
    // weights end at zero.
    Press(fmt::format("Root/IdentityGrp/mod_Hair/Content/EyebrowSelector/{}", brow(8)));
    EXPECT_EQ(row->ActiveIndex, -1);
    for (int i = 1; i <= 15; ++i) EXPECT_FLOAT_EQ(FaceWeight(brow(i)), 0);
}

TEST_F(FaceUi, APencilStrokePaintsACheekAlongTheTrackAndThePadWipesIt) {
    core::Signals::Dispatch(signal::kMakeupPencilHold, true);
    sim.Run(500ms);
    int shown = 0;
    // Adding a bool counts one for each element that is not hidden.
    for (const Ref<FaceUiMakeupElement>& element : ui->Elements()) shown += !element->hidden;
    EXPECT_EQ(shown, 7);
    EXPECT_TRUE(ui->makeupLipstickSection->hidden);

    FaceUiMakeupElement& cheek = *ui->makeupCheekLowerSection;
    BaseMakeupPencil& pencil = Tool(PaintModeEnum::MakeUp, Color(0.8f, 0.2f, 0.3f, 0.5f));
    MoveTo(pencil, cheek.dot->Position());
    sim.Run(400ms);
    // Half a second on the lower dot hides the upper section before any stroke has begun.
    EXPECT_TRUE(ui->makeupCheekUpperSection->hidden);
    pencil.UseStarted();
    sim.Run(50ms);
    // The pencil's alpha of 0.5 does not reach the colour, which is stored opaque; the strength of
    // the make-up lies in the separate intensity.
    EXPECT_EQ(ShaderHandler::Instance()->avatarMaterial->GetColor("_ColorMakeUpCheek"), Color(0.8f, 0.2f, 0.3f, 1));
    // Along the track and past its end: the stroke goes on outside the dot, up to the track's end.
    const scene::Node& element = cheek.GetNode();
    // The checked points fit 0.5 + 50 * x along the element's own x axis: 0.004 gives 0.7, 0.002
    // gives 0.6 and -0.01 gives 0. At 0.05 the sum would be 3, and the intensity is held at 1.
    MoveTo(pencil, element.PointToWorld({0.004f, 0, 0}));
    EXPECT_NEAR(Skin("_IntensityMakeUpCheek"), 0.7f, 0.02f);
    MoveTo(pencil, element.PointToWorld({0.05f, 0, 0}));
    EXPECT_FLOAT_EQ(Skin("_IntensityMakeUpCheek"), 1);
    MoveTo(pencil, element.PointToWorld({-0.01f, 0, 0}));
    EXPECT_NEAR(Skin("_IntensityMakeUpCheek"), 0, 1e-4f);
    MoveTo(pencil, element.PointToWorld({0.002f, 0, 0}));
    // The stroke ends while still on the track, so moving the tool away afterwards must leave the
    // 0.6 as it is.
    pencil.UseEnded();
    MoveTo(pencil, {0, -5, 0});
    sim.Run(500ms);
    EXPECT_FALSE(ui->makeupCheekUpperSection->hidden);
    const float painted = Skin("_IntensityMakeUpCheek");
    EXPECT_NEAR(painted, 0.6f, 0.02f);

    // The pad wipes a region, never the beard.
    core::Signals::Dispatch(signal::kDeMakeupPencilHold, true);
    sim.Run(300ms);
    // Contact alone wipes: unlike the pencil, the pad gets no UseStarted. Both the intensity and
    // the colour go back to zero.
    BaseMakeupPencil& pad = Tool(PaintModeEnum::DeMakeUp);
    MoveTo(pad, cheek.dot->Position());
    EXPECT_FLOAT_EQ(Skin("_IntensityMakeUpCheek"), 0);
    EXPECT_EQ(ShaderHandler::Instance()->avatarMaterial->GetColor("_ColorMakeUpCheek"), Color(0, 0, 0, 0));
}

TEST_F(FaceUi, TheRazorGivesStubbleAboveAHundredthAndA3DBeardAboveSevenTenths) {
    core::Signals::Dispatch(signal::kBeardRazorToggle, true);
    sim.Run(500ms);
    const Ref<scene::Node> goat = ui->GetNode().FindDeep("beard_BeardGoat");
    ASSERT_TRUE(goat);
    FaceUiMakeupElement& element = *goat->Get<FaceUiMakeupElement>();
    EXPECT_FALSE(element.hidden);
    EXPECT_EQ(element.IntensityProperty(), "_BeardGoat");
    StyleObjectHandler& styles = *StyleObjectHandler::Instance();
    FaceUiValueParser& parser = *element.Parser();
    // What is read back is a level, not the value written: 0.005 reads 0, 0.5 reads 0.4 for
    // stubble, 0.8 reads 1 for the full beard. The last row follows the full beard, so a zero has
    // to undo both stubble and beard.
    const struct {
        float value;
        float stubble;
        bool beard;
        float reads;
    } cases[] = {{0.005f, 0, false, 0}, {0.5f, 1, false, 0.4f}, {0.8f, 1, true, 1}, {0, 0, false, 0}};
    for (const auto& c : cases) {
        parser.SetValue(c.value);
        EXPECT_EQ(Skin("_BeardGoat"), c.stubble) << c.value;
        EXPECT_EQ(styles.GetBeardButtonClicked("_BeardGoat"), c.beard) << c.value;
        EXPECT_FLOAT_EQ(parser.GetValue(), c.reads) << c.value;
    }
    // Still 1 although the last row has just shaved the beard off.
    EXPECT_EQ(Skin("_FacialHair"), 1);
}

}  // namespace
}  // namespace atrium::editor::test

namespace atrium::editor::test {
namespace {

TEST(FaceUiConfig, CubesGatherTheirSetsAndTheShippedLayoutStandsUntilAServedOneHasShapes) {
    // Sets flags on the x axis alone, so the cubes built from these elements have nothing on y.
    const auto element = [](int set, std::string category, bool posX, bool negX) {
        BlendshapeSliderValueElement made;
        made.blendshapeName = "fs_round";
        made.category = std::move(category);
        made.blendshapeSetId = set;
        made.posXLeft = posX;
        made.negXRight = negX;
        return made;
    };
    std::vector<BlendshapeSliderCubeElement> cubes =
        BuildCubes({element(4, "Eyes", true, true), element(2, "Nose", false, true), element(4, "Lids", false, true)});
    ASSERT_EQ(cubes.size(), 2u);
    // Both elements of set 4 share a cube. It stands first, as in the input, although 2 is the
    // smaller number, and takes its category from its first element, "Eyes" and not "Lids".
    EXPECT_EQ(cubes[0].blendshapeCategory, "Eyes");
    EXPECT_EQ(cubes[0].posXList.size(), 1u);
    EXPECT_EQ(cubes[0].negXList.size(), 2u);
    // An axis reaches 100 on each side that has shapes, however many: two on negative x still give
    // -100, and none on y give 0.
    cubes[0].GenerateMinMaxValues();
    EXPECT_EQ(cubes[0].xMax, 100);
    EXPECT_EQ(cubes[0].xMin, -100);
    EXPECT_EQ(cubes[0].yMax, 0);

    const FaceUiConfig shipped = ShippedBlendShapeConfig();
    EXPECT_EQ(shipped.eyeBrowBlendShapes.size(), 15u);
    // A layout that names no eyebrows offers the fifteen.
    EXPECT_EQ(FromJson<FaceUiConfig>("{}").eyeBrowBlendShapes, FaceUiConfig::DefaultEyeBrows());
    EXPECT_EQ(FaceUiConfig::DefaultEyeBrows().back(), "hb_015");
    EXPECT_EQ(shipped.config.colorGroup, "#A06614");
    EXPECT_EQ(BuildCubes(shipped.blendshapes).size(), 9u);
    // A served record that does not read keeps the defaults rather than failing the whole configuration.
    model::BlendShapeConfig served = shipped.ToModel();
    // Text where a number belongs, and below it an entry that is no record: the first falls back
    // to 3, the second is dropped while the shipped entries around it survive.
    served.config = Value::Map{{"sensitivity", "fast"}};
    served.blendshapes.push_back(Value("not an entry"));
    const FaceUiConfig read = FaceUiConfig::From(served);
    EXPECT_EQ(read.config.sensitivity, 3);
    EXPECT_EQ(read.blendshapes.size(), shipped.blendshapes.size());
}

}  // namespace
}  // namespace atrium::editor::test

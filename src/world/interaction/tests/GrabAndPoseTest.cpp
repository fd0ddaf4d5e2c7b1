/*
 * Runs the grab, pose, pointer, controller and screenshot code in a simulated scene and checks the
 * outcome. Most tests share a fixture with a built rig and a room, where a puppet user moves the
 * hands and the headset. Waiting advances the stage, so a change to the headset's state is
 * followed by a wait before it is checked. The hand pose and screenshot tests build just what they
 * need.
 */
#include <gtest/gtest.h>

#include <regex>

#include "foundation/core/device/DeviceInfo.h"
#include "foundation/session/Startup.h"
#include "platform/base/Files.h"
#include "platform/graphics/Screen.h"
#include "platform/physics/Body.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Template.h"
#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/rig/Rig.h"
#include "platform/xr/Tracking.h"
#include "tests/puppet/Puppet.h"
#include "tests/stage/Stage.h"
#include "tests/stage/TemporaryFolder.h"
#include "world/interaction/grab/GrabAttach.h"
#include "world/interaction/input/ActionSchemeSwitcher.h"
#include "world/interaction/locomotion/ScreenshotCapture.h"
#include "world/interaction/poses/PoseHand.h"
#include "world/interaction/rig/BuildRig.h"
#include "world/interaction/rig/ControllerHelper.h"
#include "world/interaction/teleport/TeleportHelpers.h"

namespace atrium::interaction {

using toolkit::Rig;
using Which = HandPoseCreator::DefinitionsEnum;

// Members are built in order, so the stage exists before the user whose waits step it, and it is
// still alive when the destructor reads its log. An error logged during a test fails it there.
class WithTheRig : public testing::Test {
protected:
    WithTheRig() {
        scene::Build("Rig", BuildRig);
        // One metre thick and centred at -0.5, so the floor's top lies at height 0.
        physics::AddBoxCollider(room, {20, 1, 20}, {0, -0.5f, 0});
        user.Wait(2.1f);
    }
    ~WithTheRig() override { EXPECT_EQ(stage.log.Errors(), std::vector<std::string>()); }

    scene::Node& AddTool(std::string name, Vec3 position) {
        scene::Node& tool = room.AddChild(std::move(name), position);
        physics::AddBoxCollider(tool, Vec3(0.06f));
        // Without gravity the tool stays where it was put until the hand reaches it.
        tool.Add<physics::Body>().useGravity = false;
        tool.Add<toolkit::Interactable>();
        return tool;
    }

    test::Stage stage;
    test::Puppet user{[this] { stage.Step(); }};
    scene::Node& room = scene::Node::Create("Room");
};

TEST_F(WithTheRig, AFollowingHoldKeepsAPrecisionGrabInPlaceAndPutsAHandleOnTheHand) {
    scene::Node& loose = AddTool("Loose", {0.25f, 1.1f, 0.3f});
    auto& precise = loose.Add<VRTK_FollowObjectGrabAttach>();
    EXPECT_TRUE(precise.IsTracked() && precise.IsKinematic());
    ASSERT_TRUE(user.Grab(loose));
    // The tool's pose seen from the hand. A precision grab must keep it through the moves below,
    // whatever it was at the start.
    Pose inHand = Rig::Hand(xr::Side::Right)->WorldPose().Inverted() * loose.WorldPose();
    user.MoveHandBy({0.2f, 0.1f, 0});
    // Turns the hand on the spot, since following a move alone would not show whether rotation is
    // held too.
    user.MoveHand({user.HandPose().position, Euler(0, 40, 0) * user.HandPose().rotation});
    Pose now = Rig::Hand(xr::Side::Right)->WorldPose().Inverted() * loose.WorldPose();
    EXPECT_LT(Distance(now.position, inHand.position), 1e-3f);
    EXPECT_LT(Angle(now.rotation, inHand.rotation), 0.1f);
    EXPECT_TRUE(loose.Get<physics::Body>()->IsKinematic());
    user.Release();
    EXPECT_FALSE(loose.Get<physics::Body>()->IsKinematic());
    // The helper node made for the hold must be gone, and the grab's own setting unchanged.
    EXPECT_FALSE(Rig::Hand(xr::Side::Right)->FindDeep("[Loose]_TrackObject_PrecisionSnap_AttachPoint"));
    EXPECT_TRUE(precise.precisionGrab);

    scene::Node& torch = AddTool("Torch", {0.25f, 1.1f, 0.3f});
    // Off the torch's origin and tilted, so the checks below pass only if the handle, not the
    // origin, meets the hand.
    scene::Node& handle = torch.AddChild("Handle", {0, -0.05f, 0}, Euler(0, 0, 30));
    torch.Add<VRTK_FollowObjectGrabAttach>();
    handle.Add<VRTK_AnchorHandler>(
        [&](VRTK_AnchorHandler& anchors) { anchors.anchorLeft = anchors.anchorRight = handle; });
    EXPECT_FALSE(torch.Get<toolkit::Interactable>()->holdToGrab);
    ASSERT_TRUE(user.Grab(torch));
    user.Wait(0.1f);
    Pose attach = Rig::OnHand<toolkit::Grabber>(xr::Side::Right)->attachBody->GetNode().WorldPose();
    EXPECT_LT(Distance(handle.Position(), attach.position), 1e-3f);
    EXPECT_LT(Angle(handle.Rotation(), attach.rotation), 0.1f);
}

TEST_F(WithTheRig, AHeldThingsCollidersChangeLayerAndGetTheirOwnBack) {
    // 256 is bit 8 alone. 768 has bits 8 and 9 set and yields 10, which is neither, so a mask
    // needs a single bit to name its layer.
    EXPECT_EQ(GrabLayerSwitcher::LayerOf(256), 8);
    EXPECT_EQ(GrabLayerSwitcher::LayerOf(768), 10);

    // The thing's own node has no collider: its handle is moved, and its lens, on a layer of exceptions, is not.
    scene::Node& tool = room.AddChild("Tool", {0.25f, 1.1f, 0.3f});
    tool.Add<toolkit::Interactable>();
    scene::Node& handle = tool.AddChild("Handle");
    physics::AddBoxCollider(handle, Vec3(0.06f));
    scene::Node& lens = tool.AddChild("Lens", {0, 0, 0.04f});
    physics::AddSphereCollider(lens, 0.01f);
    lens.SetLayer(scene::layer::kUi);
    scene::Node& bulb = handle.AddChild("Bulb");
    physics::AddSphereCollider(bulb, 0.01f);
    bulb.SetLayer(scene::layer::kUi);
    tool.Add<GrabLayerSwitcher>([](GrabLayerSwitcher& switcher) {
        switcher.grabLayerMask = scene::MaskOf(scene::layer::kTool);
        switcher.exceptionLayerMask = scene::MaskOf(scene::layer::kUi);
    });

    ASSERT_TRUE(user.Grab(tool));
    EXPECT_EQ(handle.Layer(), scene::layer::kTool);
    EXPECT_EQ(lens.Layer(), scene::layer::kUi);
    // Under a node with a collider it moves with that node's tree.
    EXPECT_EQ(bulb.Layer(), scene::layer::kTool);
    user.Release();
    // The handle and the bulb came from different layers, so each one's old layer has to be
    // remembered separately.
    EXPECT_EQ(handle.Layer(), scene::layer::kDefault);
    EXPECT_EQ(bulb.Layer(), scene::layer::kUi);
}

TEST_F(WithTheRig, TheFirstGrabPoseOfAChildIsTheThings) {
    scene::Node& tool = AddTool("Tool", {0.25f, 1.1f, 0.3f});
    auto pose = std::make_shared<HandPoseDefinition>();
    tool.AddChild("A").Add<VRTK_OvrGrabPose>([&](VRTK_OvrGrabPose& each) {
        each.overrideGrabPose = pose;
        each.dynamicPose = true;
    });
    // A second, different pose makes a wrong choice visible.
    tool.AddChild("B").Add<VRTK_OvrGrabPose>().overrideGrabPose = MakeDefaultGrabPose();
    // The test never adds this component to the tool itself, so it must have come about through
    // the children.
    ASSERT_TRUE(tool.Get<VRTK_OvrGrabPose>());
    EXPECT_EQ(tool.Get<VRTK_OvrGrabPose>()->overrideGrabPose, pose);
    EXPECT_TRUE(tool.Get<VRTK_OvrGrabPose>()->dynamicPose);

    scene::Node& box = room.AddChild("Box");
    box.AddChild("Lid").Add<toolkit::Interactable>();
    // The settings go on the parent and must reach the interactable on its child, which is already
    // there.
    box.Add<VRTK_ConfigureInteractable>([](VRTK_ConfigureInteractable& setup) {
        setup.isGrabbable = false;
        setup.isUsable = true;
    });
    EXPECT_FALSE(box.Find("Lid")->Get<toolkit::Interactable>()->isGrabbable);
    EXPECT_TRUE(box.Find("Lid")->Get<toolkit::Interactable>()->isUsable);
}

TEST_F(WithTheRig, ThePointersOfTheSceneTakeTheTeleportButtonAndLaterOnesKeepTheirs) {
    // SecondaryPress differs from what a new pointer has, so the last check can tell a pointer
    // that was reached from one that was not.
    room.Add<VRTK_TeleportButton>([](auto& button) { button.Oculus = toolkit::ButtonAlias::SecondaryPress; });
    EXPECT_EQ(Rig::OnHand<toolkit::Pointer>(xr::Side::Left)->activationButton, toolkit::ButtonAlias::SecondaryPress);
    EXPECT_EQ(Rig::OnHand<toolkit::Pointer>(xr::Side::Right)->selectionButton, toolkit::ButtonAlias::SecondaryPress);
    EXPECT_EQ(room.AddChild("Late").Add<toolkit::Pointer>().activationButton, toolkit::ButtonAlias::PrimaryPress);
}

TEST_F(WithTheRig, TheHeadsetsOwnControllerShowsWhileItIsInUseAndItsHelpWhileTracked) {
    session::Startup::Current().isReady = true;
    // The models expected below are those of this headset, so another device would make the rest
    // meaningless.
    ASSERT_EQ(core::DeviceInfo::DeviceModel(), core::DeviceModelEnum::Meta_Quest_3);
    user.Wait(0.1f);
    scene::Node& left = *Rig::Hand(xr::Side::Left);
    EXPECT_TRUE(left.Find("Model/Controllers/TouchPlusLeft")->IsActive());
    EXPECT_FALSE(left.Find("Model/Controllers/Quest2Left")->IsActive());
    EXPECT_FALSE(left.Find("Model/Controllers/TouchProLeft")->IsActive());

    Ref<scene::Node> help = left.Find("Help/Teleport");
    // Mirrored: on the left hand the help sits to the left, on the right hand to the right.
    EXPECT_LT(help->LocalPosition().x, 0);
    EXPECT_GT(Rig::Hand(xr::Side::Right)->Find("Help/Teleport")->LocalPosition().x, 0);
    EXPECT_TRUE(help->IsActive());
    user.Headset().state.controllers.left.isTracked = false;
    user.Wait(0.3f);
    EXPECT_FALSE(help->IsActive());
    user.Headset().state.controllers.left.isTracked = true;
    user.Wait(0.3f);
    EXPECT_TRUE(help->IsActive());

    // A controller counts as connected once its actions are read, and is out of use when its anchor is at the origin.
    user.Headset().state.controllers.left.isConnected = false;
    user.Wait(0.1f);
    // Losing the connection alone leaves the model showing; it takes the pose at the origin,
    // below, to hide it.
    EXPECT_TRUE(left.Find("Model/Controllers/TouchPlusLeft")->IsActive());
    user.Headset().state.controllers.left.isConnected = true;
    user.Headset().PlaceController(xr::Side::Left, {});
    user.Wait(0.1f);
    EXPECT_FALSE(left.Find("Model/Controllers/TouchPlusLeft")->IsActive());
}

TEST_F(WithTheRig, TheActionsFollowTheHandsSchemeWhileAHandIsTracked) {
    std::shared_ptr<InputActionAsset> actions = MakeRigInputActions();
    room.Add<ActionSchemeSwitcher>([&](ActionSchemeSwitcher& switcher) {
        switcher.inputActionReference = actions;
        switcher.switchTriggerLeft = MakeHandTrackedAction(xr::Side::Left);
        switcher.switchTriggerRight = MakeHandTrackedAction(xr::Side::Right);
    });
    user.Wait(0.1f);
    EXPECT_FALSE(actions->bindingMask);
    user.Headset().state.controllers.right.trigger = 0.7f;
    user.Wait(0.1f);
    EXPECT_FLOAT_EQ(actions->Find("Right Select")->ReadFloat(), 0.7f);

    user.Headset().ShowHand(xr::Side::Right, {{0.2f, 1.2f, 0.3f}, Euler(25, 0, 0)});
    user.Wait(0.1f);
    EXPECT_EQ(actions->bindingMask, "Hands");
    // The trigger is still held at 0.7, but with the mask on hands the controller's value no
    // longer reaches the action.
    EXPECT_FLOAT_EQ(actions->Find("Right Select")->ReadFloat(), 0);
    user.Headset().HideHand(xr::Side::Right);
    user.Wait(0.1f);
    // Once set, the mask goes to the controller's scheme, not back to empty.
    EXPECT_EQ(actions->bindingMask, "Controller");
    // Logged once for the switch, not each frame.
    EXPECT_EQ(stage.log.Count("Hands"), 1);
}

TEST(HandPose, ALeftHandIsStoredAsARightOneAndPosedBack) {
    test::Stage stage;
    auto definition = std::make_shared<HandPoseDefinition>();
    auto build = [&](HandPoseCreator::HandSide side) -> HandPoseCreator& {
        scene::Node& hand = scene::Build("PoseHand", BuildPoseHand);
        auto& creator = *hand.Get<HandPoseCreator>();
        creator.handSide = side;
        creator.definition = definition;
        return creator;
    };
    HandPoseCreator& left = build(HandPoseCreator::HandSide::Left);
    scene::Node& leftRoot = *left.GetNode().FindDeep("R_IndexProximal");
    // Mirroring flips the signs of y and z: (10, 350, 20) is (10, -10, 20) and must be stored as
    // (10, 10, -20). The next joint's 300 is likewise stored signed, as -60.
    leftRoot.SetLocalRotation(Euler(10, 350, 20));
    left.GetNode().FindDeep("R_IndexIntermediate")->SetLocalRotation(Euler(300, 0, 0));
    // A mark to show that storing leaves this joint of buttonB alone.
    definition->buttonB.rest.joint2 = 7;
    left.StoreAllFingers();
    EXPECT_LT(Distance(definition->trigger.rest.fingerRoot, {10, 10, -20}), 1e-3f);
    EXPECT_NEAR(definition->trigger.rest.joint2, -60, 1e-3f);
    EXPECT_EQ(definition->buttonB.rest.joint2, 7);

    HandPoseCreator& right = build(HandPoseCreator::HandSide::Right);
    right.LoadPose();
    Vec3 loaded = ToEuler(right.GetNode().FindDeep("R_IndexProximal")->LocalRotation());
    // Compared as rotations, since different Euler angles can stand for the same one.
    EXPECT_LT(Angle(Euler(loaded), Euler(10, 10, -20)), 0.01f);

    right.GetNode().FindDeep("R_ThumbDistal")->SetLocalRotation(Euler(30, 0, 0));
    right.finger = Which::StickTop;
    right.LoadPose();
    EXPECT_LT(Angle(right.GetNode().FindDeep("R_ThumbDistal")->LocalRotation(), Quat()), 0.01f);

    // Nothing has been captured yet, so this must log a message; the same call works after
    // CaptureBindPose.
    right.ResetToBindPose();
    EXPECT_TRUE(stage.log.Has("No bind pose captured"));
    right.CaptureBindPose();
    right.GetNode().FindDeep("R_ThumbDistal")->SetLocalRotation(Euler(30, 0, 0));
    right.ResetToBindPose();
    EXPECT_LT(Angle(right.GetNode().FindDeep("R_ThumbDistal")->LocalRotation(), Quat()), 0.01f);
}

TEST(Screenshots, APictureOfTheViewIsNamedByTheTimeOfDayAtTwiceTheScreensSize) {
    test::TemporaryFolder folder;
    // The folder is declared before the stage, so it outlives it, and the environment sends the
    // pictures there.
    test::Stage stage({.environment = {{"ATRIUM_SCREENSHOT_FOLDER", folder.Get().string()}}});
    scene::Build("Rig", BuildRig);
    stage.Step();
    auto& camera = scene::Node::Create("Camera").Add<ScreenshotCapture>();
    camera.namePrefix = "Shot";
    camera.overSample = ScreenshotCapture::OversampleEnum::Medium;
    ASSERT_TRUE(camera.TakeScreenshot(false));
    EXPECT_EQ(Path(camera.lastPath).parent_path(), folder.Get());
    EXPECT_TRUE(std::regex_match(Path(camera.lastPath).filename().string(), std::regex(R"(Shot_\d\d-\d\d-\d\d\.png)")));
    std::optional<Bytes> png = ReadFile(camera.lastPath);
    // Bytes 16 to 19 are read next, so the size is asserted first. The signature, chunk length and
    // chunk type fill the 16 bytes before them.
    ASSERT_TRUE(png && png->size() > 24);
    // The width stands big-endian in the header's first chunk.
    uint32_t width = uint32_t((*png)[16]) << 24 | uint32_t((*png)[17]) << 16 | uint32_t((*png)[18]) << 8 | (*png)[19];
    EXPECT_EQ(int(width), 2 * graphics::Screen::Current().width);
}

TEST(HandPose, AMultiPoseNeedsATrackedHandOfItsFirstShapeTurnedItsWay) {
    xr::HandState fist = xr::PosedHand(xr::Side::Right, {{0, 1.2f, 0.3f}, {}}, {1, 1, 1, 1, 1});
    xr::HandState open = xr::PosedHand(xr::Side::Right, {{0, 1.2f, 0.3f}, {}}, {});
    XRHandMultiPose pose;
    // With no shape set, nothing matches, not even a fist.
    EXPECT_FALSE(pose.CheckConditions(fist, {}));
    pose.handShape_A = xr::Gesture::Fist();
    pose.handShape_B = xr::Gesture::Point();
    // The hand makes the first shape and not the second, so matching the first is enough.
    EXPECT_TRUE(pose.CheckConditions(fist, {}));
    EXPECT_FALSE(pose.CheckConditions(open, {}));
    // Same fingers as before; only the loss of tracking can make the check fail.
    fist.isTracked = false;
    EXPECT_FALSE(pose.CheckConditions(fist, {}));
    EXPECT_EQ(pose.handShape_B->name, xr::Gesture::Point().name);
}

TEST(HandPose, AHandsGripSitsBeforeItsWristRolledAQuarter) {
    // The wrist is at the origin, so the result is the bare offset: about 8 cm along z.
    Pose grip = XRInput::GripOf(xr::Side::Right, {});
    EXPECT_LT(Distance(grip.position, {-0.0042418805f, -0.020539848f, 0.081760332f}), 1e-6f);
    EXPECT_LT(Angle(grip.rotation, Euler(0, 0, 90)), 0.01f);
}

}  // namespace atrium::interaction

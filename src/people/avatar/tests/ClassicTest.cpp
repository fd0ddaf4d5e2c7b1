/*
 * Drives the classic avatar's pieces on a stage without other players: hand styling, expressions,
 * fingertip triggers, controller visibility, local pose drivers and the see-through camera. Most
 * tests build the avatar from its template, set a field or a simulated input, let frames pass and
 * read the result from nodes, property blocks or the driver's pose. The waits matter, because much
 * of the avatar comes up some time after the build; styling asked for earlier is held back, and
 * expressions count as untracked until then.
 */
#include <gtest/gtest.h>

#include "people/avatar/classic/ClassicLocalDriver.h"
#include "people/avatar/classic/ExpressionProvider.h"
#include "people/avatar/classic/HeadsetHandGlue.h"
#include "people/avatar/pose/AvatarEntity.h"
#include "platform/scene/Template.h"
#include "platform/toolkit/rig/Rig.h"
#include "platform/xr/SimulatedHeadset.h"
#include "platform/xr/Tracking.h"
#include "tests/stage/Stage.h"
#include "world/interaction/input/XRInput.h"
#include "world/interaction/rig/BuildRig.h"

namespace atrium::avatar {
namespace {

using namespace test;
using classic::ClassicAvatar;
using scene::Node;

TEST(OculusHandTextureOverride, RequestsMadeEarlyAreAppliedOnceTheHandsStand) {
    Stage stage;
    Node& root = Node::Create("Classic");
    auto& restyle = root.Add<OculusHandTextureOverride>();
    restyle.SetFingerNail(true, Color::Rgb(0xC03030));
    restyle.SetHandColor(Color::Rgb(0x804020));  // replaces the nail request that still waits
    stage.Step(3);
    // The hands appear three frames after the requests were made, so the component has to go on
    // looking for them instead of giving up at its start.
    classic::BuildClassicAvatar(root);
    stage.Run(0.5s);
    ASSERT_TRUE(restyle.IsInitialized());
    for (const auto& hand : root.GetAllInChildren<classic::ClassicAvatarHand>()) {
        const auto& block = hand->RenderParts()[0]->Renderer()->GetPropertyBlock();
        EXPECT_EQ(block.GetColor("_Color"), Color::Rgb(0x804020));
        EXPECT_FALSE(block.Has("_NailLack"));
        EXPECT_EQ(block.GetTexture("_MainTex"), graphics::Texture::White());
    }

    restyle.SetFingerNail(true, Color::Rgb(0xC03030));
    // An empty configuration must undo neither the nails asked for just before nor the colour from
    // the first half.
    restyle.SetConfig({}, {});
    stage.Run(0.5s);
    const auto& block =
        root.GetInChildren<classic::ClassicAvatarHand>()->RenderParts()[0]->Renderer()->GetPropertyBlock();
    EXPECT_EQ(block.GetFloat("_NailLack"), 1);
    EXPECT_EQ(block.GetColor("_Color"), Color::Rgb(0x804020));  // both live in the one block
}

TEST(AvatarBlendShapeProviderOculusBase, PutsTheExpressionsInTheirSlots) {
    Stage stage;
    Ref<Node> root = scene::Build("Classic", BuildClassicAvatarTemplate);
    auto& provider = *root->GetInChildren<AvatarBlendShapeProviderOculusBase>();
    std::vector<float> weights(kFaceWeights);
    // No frame has run yet, so there are no expressions to copy; the call has to cope with that
    // and report no tracking.
    provider.UpdatePose(weights);
    EXPECT_FALSE(provider.IsTracked());

    stage.Step(3);
    auto& expressions = root->GetInChildren<classic::ClassicAvatarBody>()->expressions;
    // Expressions run from 0 to 1 in an order of their own. The provider scales them by 100 and
    // moves them to the face's slots, so 0.25 at index 26 becomes 25 at mouthRight.
    expressions[3] = 0.5f;    // eyes closed
    expressions[28] = 1;      // jaw drop
    expressions[26] = 0.25f;  // mouth right
    provider.UpdatePose(weights);
    EXPECT_TRUE(provider.IsTracked());
    EXPECT_FLOAT_EQ(weights[FaceIndex(FaceSlot::eyesClosed)], 50);
    EXPECT_FLOAT_EQ(weights[FaceIndex(FaceSlot::jawDrop)], 100);
    EXPECT_FLOAT_EQ(weights[FaceIndex(FaceSlot::mouthRight)], 25);
    EXPECT_EQ(weights[29], 0);
}

TEST(OculusHandCollider, PutsMirroredTriggersOnTheIndexTips) {
    Stage stage;
    Ref<Node> root = scene::Build("Classic", BuildClassicAvatarTemplate);
    stage.Run(0.5s);
    const auto& colliders = *root->Get<OculusHandCollider>();
    ASSERT_TRUE(colliders.Collider(xr::Side::Left) && colliders.Collider(xr::Side::Right));
    // Both tips have the same offset with opposite signs of z, as the right hand mirrors the left.
    EXPECT_EQ(colliders.Collider(xr::Side::Left)->Center(), Vec3(0, 0, 0.02f));
    EXPECT_EQ(colliders.Collider(xr::Side::Right)->Center(), Vec3(0, 0, -0.02f));
    EXPECT_EQ(colliders.Collider(xr::Side::Left)->GetNode().Parent()->name, "hand_l_index_tip");
}

TEST(OculusHandCollider, TheTriggerOrACustomPoseSwitchesTheFingertipOff) {
    Stage stage;
    auto headset = std::make_shared<xr::SimulatedHeadset>();
    xr::PlugIn(headset);
    Node::Create("Input").Add<interaction::XRInputManager>();
    Ref<Node> root = scene::Build("Classic", BuildClassicAvatarTemplate);
    stage.Run(0.5s);
    const auto& colliders = *root->Get<OculusHandCollider>();
    auto& model = *root->Get<ClassicAvatar>();
    xr::ControllerState& left = headset->state.controllers.left;
    struct Case {
        float trigger;
        bool posed, on;
    };
    // The cases share one avatar and run in order. The second and the fourth follow a case that
    // switched the collider off, so they also show that it comes back; the third differs from the
    // second just in the pose.
    for (const Case& c : {Case{1, false, false}, {0.1f, false, true}, {0.1f, true, false}, {0, false, true}}) {
        left.trigger = c.trigger;
        // The simulated state holds the analogue value and the button separately, so both are set
        // from one number to keep them in agreement.
        left.pressed.Set(xr::Button::Trigger, c.trigger >= xr::kPressThreshold);
        model.SetCustomPose(xr::Side::Left, c.posed);
        stage.Step(3);
        EXPECT_EQ(colliders.Collider(xr::Side::Left)->IsEnabled(), c.on) << c.trigger << c.posed;
        EXPECT_TRUE(colliders.Collider(xr::Side::Right)->IsEnabled());
    }
}

TEST(OculusToggleAvatarPartVisibility, LayersThePiecesAndLabelsTheControllersInUse) {
    Stage stage;
    Ref<Node> root = scene::Build("Classic", BuildClassicAvatarTemplate);
    auto& parts = *root->Get<OculusToggleAvatarPartVisibility>();
    parts.body = 20;
    parts.hands = 21;
    parts.controllers = 22;
    stage.Run(3s);
    EXPECT_EQ(parts.ControllerIndex(), 2);  // the third generation is the one drawn
    EXPECT_EQ(root->FindDeep("TorsoPart")->Layer(), 20);
    EXPECT_EQ(root->FindDeep("LeftHand")->FindDeep("PalmPart")->Layer(), 21);
    ASSERT_EQ(parts.Labels().size(), 2u);
    EXPECT_EQ(parts.Labels()[0]->Parent()->name, "Generation2");
    // A label follows its controller out of sight.
    root->Get<classic::ClassicAvatar>()->ShowLeftController(false);
    const Ref<Node> label = root->FindDeep("LeftController")->FindDeep("ButtonLabel");
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->IsActive());
    // Switching the component off also removes the labels and sets the index back to -1, for which
    // two frames are allowed.
    parts.SetEnabled(false);
    stage.Step(2);
    EXPECT_EQ(parts.ControllerIndex(), -1);
    EXPECT_FALSE(root->FindDeep("ButtonLabel"));
}

TEST(OculusToggleControllerOnGrab, AHandThatHoldsSomethingHidesItsController) {
    Stage stage;
    scene::Build("Rig", interaction::BuildRig);
    Ref<Node> root = scene::Build("Classic", BuildClassicAvatarTemplate);
    stage.Step(2);
    const auto grabber = toolkit::Rig::OnHand<toolkit::Grabber>(xr::Side::Left);
    ASSERT_TRUE(grabber);
    const Ref<Node> controller = root->FindDeep("LeftController");
    // The event is raised by hand and no frame passes before the checks, so the controller has to
    // change within the handler itself. The right controller must stay, because the event names
    // the left side.
    grabber->OnGrabbed({.side = xr::Side::Left});
    EXPECT_FALSE(controller->IsActiveSelf());
    EXPECT_TRUE(root->FindDeep("RightController")->IsActiveSelf());
    grabber->OnReleased({.side = xr::Side::Left});
    EXPECT_TRUE(controller->IsActiveSelf());
}

TEST(ClassicLocalDriver, TheUsersOwnAvatarFollowsTheHeadItIsGivenAndOtherCopiesStandStill) {
    Stage stage;
    scene::Build("Rig", interaction::BuildRig);
    const Ref<Node> playArea = toolkit::Rig::PlayArea();
    // Offsets the play area on purpose: a driver that took world positions for local ones would be
    // wrong by (1, 0, 2).
    playArea->SetPosition({1, 0, 2});
    const Ref<Node> own = scene::Build("Own", BuildClassicAvatarTemplate, {.parent = playArea});
    const Ref<Node> other = scene::Build("Other", BuildClassicAvatarTemplate);
    const Vec3 still = other->FindDeep("Head")->LocalPosition();
    Node& head = playArea->AddChild("StandInHead", {0.2f, 1.5f, 0.1f});
    own->GetInChildren<classic::ClassicLocalDriver>()->SetHeadTransform(head, playArea);
    for (Vec3 at : {Vec3(0.2f, 1.5f, 0.1f), Vec3(-0.3f, 1.2f, 0)}) {
        head.SetLocalPosition(at);
        stage.Step(2);
        EXPECT_LT(Distance(own->FindDeep("Head")->LocalPosition(), at), 1e-5f);
    }
    EXPECT_EQ(other->FindDeep("Head")->LocalPosition(), still);
}

TEST(ClassicLocalDriver, AControllerThatOnlyTurnsIsReadFromTheHeadsetsOwnInput) {
    Stage stage;
    const auto headset = std::make_shared<xr::SimulatedHeadset>();
    xr::PlugIn(headset);
    auto& driver = Node::Create("Driver").Add<classic::ClassicLocalDriver3Dof>();
    // A pressed Primary button has to count as a touch too, so button1 and touch1 are both set,
    // while button2 and touchIndex, which get no input, stay off. The stick arrives unscaled, sign
    // included.
    headset->SetButton(xr::Side::Right, xr::Button::Primary, true);
    headset->state.controllers[xr::Side::Right].stick = {0.5f, -0.25f};
    stage.Step(2);
    const classic::ClassicControllerPose pose = driver.CurrentPose().controllers[xr::Side::Right];
    EXPECT_TRUE(pose.isActive && pose.button1 && pose.touch1 && pose.pointing);
    EXPECT_FALSE(pose.button2 || pose.touchIndex);
    EXPECT_EQ(pose.joystick, Vec2(0.5f, -0.25f));
}

TEST(OculusPassThroughHandler, ClearsTheCameraToSeeThroughWhileItExists) {
    Stage stage;
    auto& camera = Node::Create("Camera").Add<graphics::Camera>();
    camera.GetNode().tag = "MainCamera";
    Node& node = Node::Create("Passthrough");
    node.Add<OculusPassThroughHandler>();
    // The change comes with a delay: after 0.1 s the camera still clears to the sky, and by 0.3 s
    // it clears to the colour kClear.
    stage.Run(0.1s);
    EXPECT_EQ(camera.clear, graphics::Clear::Sky);
    stage.Run(0.2s);
    EXPECT_EQ(camera.clear, graphics::Clear::Color);
    EXPECT_EQ(camera.background, kClear);
}

}  // namespace
}  // namespace atrium::avatar

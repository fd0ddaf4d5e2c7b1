#include <gtest/gtest.h>

#include "foundation/session/SessionManager.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Template.h"
#include "tests/puppet/Puppet.h"
#include "tests/stage/Stage.h"
#include "world/interaction/buttons/Build.h"
#include "world/interaction/grab/GrabbableObject.h"
#include "world/interaction/locomotion/CameraYController.h"
#include "world/interaction/rig/BuildRig.h"
#include "world/interaction/rig/CameraRigSpawnPoint.h"
#include "world/interaction/rig/ControllerManager.h"
#include "world/interaction/rig/SeatedManager.h"
#include "world/interaction/teleport/DestinationPoint.h"
#include "world/interaction/teleport/PersonalSpace.h"
#include "world/interaction/teleport/VRTK_Custom_BezierPointerRenderer.h"

namespace atrium::interaction {

using toolkit::Rig;

class OnTheRig : public testing::Test {
protected:
    OnTheRig() {
        scene::Build("Rig", BuildRig);
        physics::AddBoxCollider(room, {20, 1, 20}, {0, -0.5f, 0});
        user.Wait(2.1f);
    }
    ~OnTheRig() override { EXPECT_EQ(stage.log.Errors(), std::vector<std::string>()); }

    test::Stage stage;
    test::Puppet user{[this] { stage.Step(); }};
    scene::Node& room = scene::Node::Create("Room");
};

TEST_F(OnTheRig, EachPokeFlipsAToggleUnlessItIsDisabled) {
    Toggle& toggle = AddToggle(room, "Mute", {.label = "Mute"}, {0, 1.3f, 0.5f});
    for (bool expected : {true, false}) {
        user.Poke(toggle.GetNode());
        EXPECT_EQ(toggle.IsActive, expected);
        EXPECT_EQ(toggle.State(), ButtonState::Normal);
    }
    toggle.SetState(ButtonState::Disabled);
    user.Poke(toggle.GetNode());
    EXPECT_FALSE(toggle.IsActive);
}

TEST_F(OnTheRig, SpawnsTurnsTeleportsAndSits) {
    user.StandAt({0.4f, 0, 0});
    CameraRigSpawnPoint::SpawnToLocation({1, 0, 2}, {30, 90, 10}, true);
    user.FlickStick({1, 0});
    EXPECT_LT(Distance(Rig::Head()->Position(), {1, 1.6f, 2}), 1e-3f);
    EXPECT_NEAR(ToEuler(Rig::Head()->Rotation()).y, 135, 0.01f);
    EXPECT_TRUE(user.TeleportTo({3, 0, 0}));

    user.Headset().state.head.position.y = 1.2f;
    user.Wait(2.9f);
    EXPECT_FALSE(SeatedManager::Instance()->IsSeated());
    user.Wait(1.3f);
    EXPECT_TRUE(SeatedManager::Instance()->IsSeated());
}

TEST_F(OnTheRig, AHeldToolsTriggerFiresOncePerPressUntilItIsDestroyed) {
    scene::Node& tool = room.AddChild("Tool", {0, 1.2f, 0.5f});
    physics::AddSphereCollider(tool, 0.05f);
    tool.Add<toolkit::Interactable>();
    auto& grabbable = tool.Add<VRTK_GrabbableObject>();
    ASSERT_TRUE(user.Grab(tool));
    EXPECT_TRUE(grabbable.isGrabbed && ControllerManager::IsGrabbing(xr::Side::Right));

    int shots = 0;
    ControllerManager::RegisterButton(XRInput::Controller::RController, XRInput::Button::IndexTrigger,
                                      {&grabbable, [&] { ++shots; }});
    user.Click(xr::Button::Trigger);
    tool.DestroyNow();
    user.Click(xr::Button::Trigger);
    EXPECT_EQ(shots, 1);
}

TEST_F(OnTheRig, EitherHandsRayPressesAButtonAndAlwaysLetsItGo) {
    Toggle& toggle = AddToggle(room, "Mute", {.label = "Mute"}, {0, 1.3f, 2});
    user.PointAndClick(toggle.GetNode().Position(), xr::Side::Left);
    EXPECT_TRUE(toggle.IsActive);

    user.PointAt(toggle.GetNode().Position());
    user.Press(xr::Button::Trigger);
    EXPECT_EQ(toggle.State(), ButtonState::Pressed);
    user.PointAt({2, 0, 2});
    user.LetGo(xr::Button::Trigger);
    EXPECT_EQ(toggle.State(), ButtonState::Normal);

    physics::AddBoxCollider(room.AddChild("Wall", {0, 1, 1.5f}), {2, 2, 0.1f});
    user.PointAndClick(toggle.GetNode().Position());
    EXPECT_FALSE(toggle.IsActive);
}

TEST_F(OnTheRig, ATeleportKeepsClearOfWallsAndOtherUsers) {
    physics::AddBoxCollider(room.AddChild("Wall", {0, 1.5f, 3.1f}), {4, 3, 0.2f});
    ASSERT_TRUE(user.TeleportTo({0, 0, 2.95f}));
    EXPECT_NEAR(Rig::Head()->Position().z, 3 - 0.185f, 0.02f);

    auto& session = session::SessionManager::Current();
    session.SessionConfig.emplace().privateDistanceEnabled = session.workspaceConfigLoaded = true;
    session.SessionConfig->workSpacePlayerDistance = 0.8f;
    scene::Node& other = room.AddChild("Other", {4, 1.6f, 1});
    other.SetLayer(scene::layer::kPlayer);
    physics::AddCapsuleCollider(other, 0.1f, 1).SetTrigger();
    other.Add<PersonalSpaceCollider>();
    ASSERT_TRUE(user.TeleportTo({3.8f, 0, 1}));
    EXPECT_NEAR(Distance(Rig::Head()->Position(), other.Position()), 0.985f, 0.02f);
}

TEST_F(OnTheRig, OneArcAtATimeLocksOntoAPointWhichIsOfferedOnce) {
    DestinationPoint& point = AddDestinationPoint(scene::Node::Create("Points"), "Point", {0, 0, 3});
    auto locks = [&](Vec3 aim, xr::Side side) {
        user.PointAt(aim, side);
        user.Press(xr::Button::Primary, side);
        user.Wait(0.5f);
        return Rig::OnHand<VRTK_Custom_BezierPointerRenderer>(side)->IsSnapped();
    };
    EXPECT_TRUE(locks({0.1f, 0, 3}, xr::Side::Right));
    EXPECT_FALSE(locks({0.1f, 0, 3}, xr::Side::Left));
    user.PointAt({-3, 0, 1}, xr::Side::Left);
    EXPECT_FALSE(locks({3, 0, 1}, xr::Side::Right));
    EXPECT_TRUE(locks({0.1f, 0, 3}, xr::Side::Right));

    user.LetGo(xr::Button::Primary);
    EXPECT_LT(Distance(Rig::Head()->Position(), {0, 1.6f, 3}), 0.03f);
    EXPECT_TRUE(point.visited && point.activeCursorObject->IsActive());
    ASSERT_TRUE(user.TeleportTo({0, 0, 0}));
    EXPECT_FALSE(locks({0.1f, 0, 3}, xr::Side::Right));
}

TEST_F(OnTheRig, TriggerAndStickRaiseTheUserAlsoAcrossATeleport) {
    user.Press(xr::Button::Trigger);
    user.Headset().state.controllers[xr::Side::Right].stick = {0, 0.6f};
    user.Wait(1);
    user.Headset().state.controllers[xr::Side::Right].stick = {};
    user.LetGo(xr::Button::Trigger);
    ASSERT_TRUE(user.TeleportTo({0, 0, 3}));
    EXPECT_NEAR(Rig::PlayArea()->Position().y, 0.3f, 0.03f);
}

}  // namespace atrium::interaction

#include <gtest/gtest.h>

#include "platform/physics/Physics.h"
#include "platform/scene/Template.h"
#include "tests/puppet/Puppet.h"
#include "tests/stage/Stage.h"
#include "world/interaction/buttons/Build.h"
#include "world/interaction/grab/GrabbableObject.h"
#include "world/interaction/rig/BuildRig.h"
#include "world/interaction/rig/CameraRigSpawnPoint.h"
#include "world/interaction/rig/ControllerManager.h"
#include "world/interaction/rig/SeatedManager.h"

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

}  // namespace atrium::interaction

#include <gtest/gtest.h>

#include "platform/xr/Input.h"
#include "tests/stage/Stage.h"
#include "world/interaction/walker/AvatarWalkerController.h"

namespace atrium::interaction {

using namespace std::chrono_literals;

TEST(Walker, WalksJumpsOncePerPressAndHoversOverAVoid) {
    test::Stage stage;
    physics::AddBoxCollider(scene::Node::Create("Floor"), {20, 1, 20}, {0, -0.5f, 0});
    scene::Node& node = scene::Node::Create("Walker");
    node.SetPosition(kUp);
    node.Add<physics::CharacterMover>();
    node.Add<AvatarCharacterInput>();
    auto& walker = node.Add<AvatarWalkerController>();
    int jumps = 0;
    walker.OnJump.Add({&walker, [&] { ++jumps; }});

    xr::Input::Current().FeedKey(xr::Key::Space, true);
    stage.Run(3s);
    EXPECT_EQ(jumps, 1);
    EXPECT_TRUE(walker.IsGrounded());

    xr::Input::Current().FeedKey(xr::Key::W, true);
    stage.Run(1s);
    EXPECT_NEAR(walker.GetVelocity().z, 7, 1e-3f);
    stage.Run(2s);
    EXPECT_FALSE(walker.IsGrounded());
    EXPECT_NEAR(node.Position().y, 0, 0.1f);
}

TEST(Walker, AJoystickFollowsOnlyTheFingerThatCameDownOnIt) {
    test::Stage stage;
    auto& stick = scene::Node::Create("Stick").Add<VirtualJoystick>();
    auto touch = [&](int finger, float share) {
        xr::Input::Current().FeedTouch(finger, {(0.16f + 0.08f * share) * 1280, 0.2f * 720}, true);
        stage.Step(2);
        return stick.Value().x;
    };
    touch(1, 3);
    EXPECT_EQ(touch(1, 0.5f), 0);
    EXPECT_EQ(touch(2, 0.05f), 0);
    EXPECT_NEAR(touch(2, 0.55f), 0.5f, 1e-3f);
    EXPECT_EQ(touch(2, 2), 1);
}

}  // namespace atrium::interaction

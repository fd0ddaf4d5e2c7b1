/*
 * Drives the walker and its input components with fed keys, touches and mouse moves on a test
 * stage. Each test builds its own nodes, feeds input, steps the stage so that the components see
 * it, and then reads the result. Fed keys and fingers stay down until they are fed as released.
 */
#include <gtest/gtest.h>

#include "platform/base/Time.h"
#include "platform/xr/Input.h"
#include "tests/stage/Stage.h"
#include "world/interaction/walker/AvatarWalkerController.h"

namespace atrium::interaction {

using namespace std::chrono_literals;

TEST(Walker, WalksJumpsOncePerPressAndHoversOverAVoid) {
    test::Stage stage;
    // The box is 1 high and centred at -0.5, so its top lies at y = 0 and its edge 10 units from
    // the middle.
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
    // Space is held for the whole three seconds, so a second jump here would mean that holding the
    // key repeats it.
    EXPECT_EQ(jumps, 1);
    EXPECT_TRUE(walker.IsGrounded());

    xr::Input::Current().FeedKey(xr::Key::W, true);
    stage.Run(1s);
    EXPECT_NEAR(walker.GetVelocity().z, 7, 1e-3f);
    stage.Run(2s);
    // Three seconds at about 7 units per second is some 21 units, well past the edge at 10. The
    // walker is no longer grounded, yet must keep its height.
    EXPECT_FALSE(walker.IsGrounded());
    EXPECT_NEAR(node.Position().y, 0, 0.1f);
}

TEST(Walker, AJoystickFollowsOnlyTheFingerThatCameDownOnIt) {
    test::Stage stage;
    auto& stick = scene::Node::Create("Stick").Add<VirtualJoystick>();
    auto touch = [&](int finger, float share) {
        // A share of 1 is the full amplitude to the right of the centre: 0.5 gives 0.20 * 1280 =
        // 256 pixels. Touch heights count from the lower edge, so 0.2 here is 0.8 in the
        // joystick's rectangle.
        xr::Input::Current().FeedTouch(finger, {(0.16f + 0.08f * share) * 1280, 0.2f * 720}, true);
        stage.Step(2);
        return stick.Value().x;
    };
    touch(1, 3);
    // Finger 1 came down outside, at 512 pixels, so sliding onto the joystick must not capture it.
    EXPECT_EQ(touch(1, 0.5f), 0);
    EXPECT_EQ(touch(2, 0.05f), 0);
    // With a dead zone of 0.1, a share of 0.55 becomes (0.55 - 0.1) / 0.9 = 0.5, and the 0.05
    // above becomes 0.
    EXPECT_NEAR(touch(2, 0.55f), 0.5f, 1e-3f);
    EXPECT_EQ(touch(2, 2), 1);
    // The picture follows the thumb, at most the amplitude away, and goes back when the finger lifts.
    EXPECT_NEAR(stick.joystickRect.Center().x, (0.16f + 0.08f) * 1280, 1e-2f);
    EXPECT_NEAR(stick.joystickRect.Center().y, 0.8f * 720, 1e-2f);
    EXPECT_EQ(stick.X(), 1);
    xr::Input::Current().FeedTouch(2, {}, false);
    stage.Step(2);
    EXPECT_NEAR(stick.joystickRect.Center().x, 0.16f * 1280, 1e-2f);
    EXPECT_EQ(stick.Value(), Vec2());
}

TEST(Walker, TheInputTypeSwitchesTheJoystickAndAnUnknownOneIsKeptButSwitchesNothing) {
    test::Stage stage;
    scene::Node& node = scene::Node::Create("Walker");
    auto& stick = node.AddChild("Stick").Add<VirtualJoystick>();
    auto& input = node.Add<AvatarCharacterInput>();
    input.joystickMove = stick;
    using enum AvatarCharacterInput::InputTypeEnum;
    input.SetInputType(Keyboard);
    EXPECT_FALSE(stick.IsEnabled());
    input.SetInputType(Thumbstick);
    EXPECT_TRUE(stick.IsEnabled());
    EXPECT_THROW(input.SetInputType(AvatarCharacterInput::InputTypeEnum(2)), std::out_of_range);
    // The type is stored before the throw, so the getter reports 2 while the joystick stays as
    // Thumbstick left it.
    EXPECT_EQ(int(input.InputType()), 2);
    EXPECT_TRUE(stick.IsEnabled());
}

TEST(Walker, EasedAxesTakeTheirTimeAndTheRawOnesDoNot) {
    test::Stage stage;
    auto& input = scene::Node::Create("Walker").Add<AvatarCharacterInput>();
    xr::Input::Current().FeedKey(xr::Key::D, true);
    stage.Step(2);
    EXPECT_EQ(input.GetHorizontalMovementInput(), 1);
    input.useRawInput = false;
    float eased = input.GetHorizontalMovementInput();
    EXPECT_GT(eased, 0);
    EXPECT_LT(eased, 1);
    stage.Run(1s);
    EXPECT_EQ(input.GetHorizontalMovementInput(), 1);
    // Turning about starts from nothing, not from the other side.
    xr::Input::Current().FeedKey(xr::Key::D, false);
    xr::Input::Current().FeedKey(xr::Key::A, true);
    stage.Step(3);
    EXPECT_LT(input.GetHorizontalMovementInput(), 0);
    EXPECT_GT(input.GetHorizontalMovementInput(), -0.5f);
    // The joystick's eased input is the keys'.
    input.SetInputType(AvatarCharacterInput::InputTypeEnum::Thumbstick);
    // No joystick is assigned in this test; with useRawInput off the getter reads the key axis and
    // never touches it.
    EXPECT_LT(input.GetHorizontalMovementInput(), 0);
}

TEST(Walker, MouseLookStopsWhileTimeStandsStill) {
    test::Stage stage;
    auto& look = scene::Node::Create("Walker").Add<AvatarCameraInput>();
    float turned = 0;
    xr::Input::Current().FeedMouse({100, 100}, {20, 0});
    stage.Step(1);
    turned = look.GetHorizontalCameraInput();
    EXPECT_GT(turned, 0);
    Time::SetScale(0);
    // The mouse moves again, so the zero below comes from the stopped time and not from a still
    // mouse.
    xr::Input::Current().FeedMouse({120, 100}, {20, 0});
    stage.Step(1);
    EXPECT_EQ(look.GetHorizontalCameraInput(), 0);
    // The scale is global, so it is put back for the tests that run after this one.
    Time::SetScale(1);
}

}  // namespace atrium::interaction

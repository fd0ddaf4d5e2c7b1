/*
 * Exercises the complete rig, as BuildRig makes it, through a puppet user who moves the simulated
 * headset, hands and buttons. The fixture builds the rig and a floor, lets some time pass, and on
 * its end fails the test if an error was logged. Time moves on only when the stage is stepped,
 * which the puppet does through the function it is given, so waits and frame counts in the tests
 * are exact parts of what they check. The desktop test stands apart, with its own stage and a
 * mouse in place of the puppet.
 */
#include <gtest/gtest.h>

#include "foundation/session/SessionManager.h"
#include "platform/base/Time.h"
#include "platform/canvas/Build.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Physics.h"
#include "platform/relay/View.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Template.h"
#include "platform/xr/Input.h"
#include "platform/xr/SimulatedHeadset.h"
#include "platform/xr/Tracking.h"
#include "tests/puppet/Puppet.h"
#include "tests/stage/Stage.h"
#include "world/interaction/actions/ButtonEvent.h"
#include "world/interaction/actions/OnButton.h"
#include "world/interaction/actions/TransformAction.h"
#include "world/interaction/actions/Watchers.h"
#include "world/interaction/buttons/Build.h"
#include "world/interaction/buttons/NetworkedButtonPhoton.h"
#include "world/interaction/grab/GrabbableObject.h"
#include "world/interaction/input/VRTK_XRHandControllerEvents.h"
#include "world/interaction/locomotion/CameraYController.h"
#include "world/interaction/pointer/TrackedRaycast.h"
#include "world/interaction/pointer/XRPointerInputModule.h"
#include "world/interaction/proximity/Proximity.h"
#include "world/interaction/rig/BuildRig.h"
#include "world/interaction/rig/CameraRigSpawnPoint.h"
#include "world/interaction/rig/ControllerManager.h"
#include "world/interaction/rig/SeatedManager.h"
#include "world/interaction/teleport/DestinationPoint.h"
#include "world/interaction/teleport/PersonalSpace.h"
#include "world/interaction/teleport/TeleportCursor.h"
#include "world/interaction/teleport/VRTK_Custom_BezierPointerRenderer.h"

namespace atrium::interaction {

using toolkit::Rig;

// Common ground of the rig tests. The stage is declared before the puppet that steps it and the
// room that lives in it, so it exists first and is destroyed last.
class OnTheRig : public testing::Test {
protected:
    OnTheRig() {
        scene::Build("Rig", BuildRig);
        // One metre thick and centred half a metre down, which puts the top of the floor at height
        // 0.
        physics::AddBoxCollider(room, {20, 1, 20}, {0, -0.5f, 0});
        user.Wait(2.1f);
    }
    // Any logged error fails the test here, even where the test's own checks pass.
    ~OnTheRig() override { EXPECT_EQ(stage.log.Errors(), std::vector<std::string>()); }

    test::Stage stage;
    test::Puppet user{[this] { stage.Step(); }};
    scene::Node& room = scene::Node::Create("Room");
};

TEST_F(OnTheRig, EachPokeFlipsAToggleUnlessItIsDisabled) {
    Toggle& toggle = AddToggle(room, "Mute", {.label = "Mute"}, {0, 1.3f, 0.5f});
    for (bool expected : {true, false}) {
        // A complete poke, in and out again: the toggle has changed once and its look is back to
        // Normal. Two pokes therefore give true and then false.
        user.Poke(toggle.GetNode());
        EXPECT_EQ(toggle.IsActive, expected);
        EXPECT_EQ(toggle.State(), ButtonState::Normal);
    }
    toggle.SetState(ButtonState::Disabled);
    user.Poke(toggle.GetNode());
    EXPECT_FALSE(toggle.IsActive);
}

TEST_F(OnTheRig, AToggleLampShowsTheToggleAboveItWhoeverSetsIt) {
    Toggle& first = AddToggle(room, "Mute", {.label = "Mute"}, {0, 1.3f, 0.5f});
    Toggle& second = AddToggle(room, "Deafen", {.label = "Deafen"}, {0.3f, 1.3f, 0.5f});
    // The second toggle is on while the first is off, so a lamp that followed the wrong toggle
    // would be lit at the first check.
    second.IsActive = true;
    const Ref<graphics::Renderer> lamp = first.GetNode().FindDeep("Lamp")->Get<graphics::Renderer>();
    // Gives the lamp a moment to follow before its colour is read, as it need not change in the
    // same call that sets the toggle.
    const auto lit = [&] {
        user.Wait(0.05f);
        return lamp->GetColor() == graphics::theme::kAmber;
    };
    EXPECT_FALSE(lit());
    user.Poke(first.GetNode());
    EXPECT_TRUE(lit());
    // Set directly and not by a poke, so the lamp has to watch the toggle's value and not only the
    // user's presses.
    first.IsActive = false;
    EXPECT_FALSE(lit());
    // Under another toggle, it shows that one.
    lamp->GetNode().SetParent(second.GetNode());
    EXPECT_TRUE(lit());
}

TEST_F(OnTheRig, ASharedToggleWorksOfflineAndSaysSo) {
    // Built before it wakes, as templates and scenes are.
    scene::Node& panel = room.AddChild("Panel");
    panel.SetActive(false);
    Toggle& toggle = AddToggle(panel, "Mute", {.label = "Mute"}, {0, 1.3f, 0.5f});
    toggle.GetNode().Add<relay::View>();
    toggle.GetNode().Add<NetworkedButtonPhoton>();
    panel.SetActive(true);
    user.Poke(toggle.GetNode());
    EXPECT_TRUE(toggle.IsActive);
    EXPECT_TRUE(stage.log.Has("Not connected. Executing offline"));
}

// Walks through spawning, snap turns, a teleport and sitting down in a single session, so each
// part starts from the pose the one before has left.
TEST_F(OnTheRig, SpawnsTurnsTeleportsAndSits) {
    user.StandAt({0.4f, 0, 0});
    // The user stands 0.4 to the side of the play area's middle, yet the head, and not the play
    // area, must arrive above {1, 0, 2}. The flick then adds 45 degrees to the spawn's 90, which
    // gives the 135 checked below.
    CameraRigSpawnPoint::SpawnToLocation({1, 0, 2}, {30, 90, 10}, true);
    user.FlickStick({1, 0});
    EXPECT_LT(Distance(Rig::Head()->Position(), {1, 1.6f, 2}), 1e-3f);
    EXPECT_NEAR(ToEuler(Rig::Head()->Rotation()).y, 135, 0.01f);
    // With the stick pressed in, a flick turns nothing; the keypad turns too.
    user.Press(xr::Button::Stick);
    user.FlickStick({1, 0});
    user.LetGo(xr::Button::Stick);
    EXPECT_NEAR(ToEuler(Rig::Head()->Rotation()).y, 135, 0.01f);
    // The keypad turns by the same 45 degrees the other way, from 135 back to 90.
    user.PressKeys({xr::Key::Keypad4});
    EXPECT_NEAR(ToEuler(Rig::Head()->Rotation()).y, 90, 0.01f);
    EXPECT_TRUE(user.TeleportTo({3, 0, 0}));

    // The head drops from 1.6 to 1.2. After 2.9 seconds that doesn't yet count as sitting, after
    // 4.2 it does, so a short crouch isn't taken for a seat.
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
    // The object and the manager each keep their own record of the grab, and both have to agree.
    EXPECT_TRUE(grabbable.isGrabbed && ControllerManager::IsGrabbing(xr::Side::Right));

    EXPECT_FALSE(Rig::Hand(xr::Side::Right)->Find("Model/Controllers")->IsActive());
    EXPECT_TRUE(Rig::Hand(xr::Side::Left)->Find("Model/Controllers")->IsActive());
    // The panels' ray goes to the free hand.
    EXPECT_EQ(scene::FindFirst<XRPointerInputModule>()->rayTransform, Rig::Hand(xr::Side::Left));

    int shots = 0;
    // The callback belongs to the grabbable. Destroying the tool has to end it without an explicit
    // unregistering, so the second click leaves the count at 1.
    ControllerManager::RegisterButton(XRInput::Controller::RController, XRInput::Button::IndexTrigger,
                                      {&grabbable, [&] { ++shots; }});
    user.Click(xr::Button::Trigger);
    tool.DestroyNow();
    user.Click(xr::Button::Trigger);
    EXPECT_EQ(shots, 1);
    // The controller's model comes back although the tool was destroyed in the hand and never let
    // go.
    EXPECT_TRUE(Rig::Hand(xr::Side::Right)->Find("Model/Controllers")->IsActive());
}

TEST_F(OnTheRig, EitherHandsRayPressesAButtonAndAlwaysLetsItGo) {
    Toggle& toggle = AddToggle(room, "Mute", {.label = "Mute"}, {0, 1.3f, 2});
    user.PointAndClick(toggle.GetNode().Position(), xr::Side::Left);
    EXPECT_TRUE(toggle.IsActive);

    user.PointAt(toggle.GetNode().Position());
    user.Press(xr::Button::Trigger);
    EXPECT_EQ(toggle.State(), ButtonState::Pressed);
    // The ray leaves the button while the trigger is still down, so the release happens elsewhere.
    // The button has to return to Normal all the same and not stay pressed.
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
    // The wall's face is at 3.1 - 0.1 = 3. The target of 2.95 is closer to it than the landing
    // body's radius of 0.185, so the user ends up at 2.815.
    EXPECT_NEAR(Rig::Head()->Position().z, 3 - 0.185f, 0.02f);

    auto& session = session::SessionManager::Current();
    // Creates the session's configuration and, in the same statement, marks it as loaded and the
    // private distance as enabled. This happens before the other user's space is added, so the
    // space finds the distance when it starts.
    session.SessionConfig.emplace().privateDistanceEnabled = session.workspaceConfigLoaded = true;
    session.SessionConfig->workSpacePlayerDistance = 0.8f;
    scene::Node& other = room.AddChild("Other", {4, 1.6f, 1});
    other.SetLayer(scene::layer::kPlayer);
    physics::AddCapsuleCollider(other, 0.1f, 1).SetTrigger();
    other.Add<PersonalSpaceCollider>();
    ASSERT_TRUE(user.TeleportTo({3.8f, 0, 1}));
    // The private distance of 0.8 and the landing radius of 0.185 add up to 0.985. The other user
    // is at the height of the head, so the distance is purely horizontal.
    EXPECT_NEAR(Distance(Rig::Head()->Position(), other.Position()), 0.985f, 0.02f);
}

TEST_F(OnTheRig, TheArcLandsOnAStageButNotOnASteepRamp) {
    // This local node hides the fixture's member of the same name for the rest of the test.
    scene::Node& stage = room.AddChild("Stage", {0, 0.3f, 3});
    // The box is 0.6 high around a centre at 0.3, so its top, where the user should land, is at
    // 0.6.
    physics::AddBoxCollider(stage, {2, 0.6f, 1});
    scene::Node& ramp = room.AddChild("Ramp", {-3, 0.5f, 2}, Euler(-65, 0, 0));
    physics::AddBoxCollider(ramp, {2, 0.05f, 2});
    // The ramp is tilted by 65 degrees, which is too steep to stand on, so the teleport has to be
    // refused.
    EXPECT_FALSE(user.TeleportTo({-3, 0.5f, 2}));
    ASSERT_TRUE(user.TeleportTo({0.3f, 0.6f, 3}));
    EXPECT_NEAR(Rig::PlayArea()->Position().y, 0.6f, 0.02f);
    Vec3 head = Rig::Head()->Position();
    EXPECT_LT(Distance(Vec3(head.x, 0, head.z), {0.3f, 0, 3}), 0.1f);

    // A volume to stand in is neither wall nor floor: the arc goes through it, into it and beyond it.
    physics::AddBoxCollider(room.AddChild("Zone", {0, 1.3f, 5.5f}), {4, 2.6f, 3}).SetTrigger();
    // The zone reaches from z = 4 to 7: the first spot is inside it, the second behind it. The
    // user goes back to z = 2 after each, so both arcs start in front of the volume.
    for (Vec3 spot : {Vec3(0.3f, 0, 5), Vec3(0.3f, 0, 7.5f)}) {
        ASSERT_TRUE(user.TeleportTo(spot));
        head = Rig::Head()->Position();
        EXPECT_LT(Distance(Vec3(head.x, 0, head.z), spot), 0.1f);
        ASSERT_TRUE(user.TeleportTo({0.3f, 0, 2}));
    }
}

TEST_F(OnTheRig, OneArcAtATimeLocksOntoAPointWhichIsOfferedOnce) {
    DestinationPoint& point = AddDestinationPoint(scene::Node::Create("Points"), "Point", {0, 0, 3});
    std::vector<float> buzzes;
    user.Headset().OnVibrated.Add([&](const xr::SimulatedHeadset::Vibration& buzz) {
        // Only the right hand is recorded, so what the left hand's attempts do can't satisfy the
        // check for a buzz.
        if (buzz.side == xr::Side::Right) buzzes.push_back(buzz.amplitude);
    });
    // Aims, presses and waits, but doesn't let go. The arc stays up after the call, and the order
    // of the calls below depends on that.
    auto locks = [&](Vec3 aim, xr::Side side) {
        user.PointAt(aim, side);
        user.Press(xr::Button::Primary, side);
        user.Wait(0.5f);
        return Rig::OnHand<VRTK_Custom_BezierPointerRenderer>(side)->IsSnapped();
    };
    EXPECT_TRUE(locks({0.1f, 0, 3}, xr::Side::Right));
    EXPECT_NE(std::ranges::find(buzzes, 0.1f), buzzes.end());
    // The right hand's arc is still up from the line before, so the left hand may not lock onto
    // the same point.
    EXPECT_FALSE(locks({0.1f, 0, 3}, xr::Side::Left));
    user.PointAt({-3, 0, 1}, xr::Side::Left);
    // Turning the held arc away gives up the lock, and turning it back, on the next line, gains it
    // again.
    EXPECT_FALSE(locks({3, 0, 1}, xr::Side::Right));
    EXPECT_TRUE(locks({0.1f, 0, 3}, xr::Side::Right));

    user.LetGo(xr::Button::Primary);
    // The aim was 0.1 beside the point, yet the landing is on the point itself, which shows that
    // the lock decides and not the ray.
    EXPECT_LT(Distance(Rig::Head()->Position(), {0, 1.6f, 3}), 0.03f);
    EXPECT_TRUE(point.visited && point.activeCursorObject->IsActive());
    ASSERT_TRUE(user.TeleportTo({0, 0, 0}));
    // The point was visited once and isn't offered again, even though the user has moved away from
    // it.
    EXPECT_FALSE(locks({0.1f, 0, 3}, xr::Side::Right));
}

TEST_F(OnTheRig, ALockedArcIsFreedByATurnThatLastsFiveFrames) {
    AddDestinationPoint(scene::Node::Create("Points"), "Point", {0, 0, 3});
    user.PointAt({0.1f, 0, 3});
    user.Press(xr::Button::Primary);
    user.Wait(0.5f);
    Ref<VRTK_Custom_BezierPointerRenderer> arc = Rig::OnHand<VRTK_Custom_BezierPointerRenderer>(xr::Side::Right);
    ASSERT_TRUE(arc->IsSnapped());
    Pose aim = user.HandPose();
    // With a duration of 0 the hand turns at once, so only the steps that follow count as frames.
    user.MoveHand({aim.position, Euler(0, 4, 0) * aim.rotation}, xr::Side::Right, 0);
    // Four degrees are too little to free the arc, however long they last: eight frames are more
    // than the five that suffice for a real turn.
    user.Step(8);
    EXPECT_TRUE(arc->IsSnapped());
    user.MoveHand({aim.position, Euler(0, 15, 0) * aim.rotation}, xr::Side::Right, 0);
    // A turn of 15 degrees is large enough, but two frames are too short. After six more it has
    // lasted eight, and the lock is gone.
    user.Step(2);
    EXPECT_TRUE(arc->IsSnapped());
    user.Step(6);
    EXPECT_FALSE(arc->IsSnapped());
}

TEST_F(OnTheRig, TriggerAndStickRaiseTheUserAlsoAcrossATeleport) {
    user.Press(xr::Button::Trigger);
    user.Headset().state.controllers[xr::Side::Right].stick = {0, 0.6f};
    user.Wait(1);
    user.Headset().state.controllers[xr::Side::Right].stick = {};
    user.LetGo(xr::Button::Trigger);
    ASSERT_TRUE(user.TeleportTo({0, 0, 3}));
    // The second of raising before the teleport lifted the play area by 0.3. The target is on the
    // floor, so the height found here is the user's own raise, carried over the teleport.
    EXPECT_NEAR(Rig::PlayArea()->Position().y, 0.3f, 0.03f);
}

TEST_F(OnTheRig, PressedSticksWalkTogetherNoFasterThanOneAndALedgeIsLeftAtEightMetresASecond) {
    scene::Node& area = *Rig::PlayArea();
    // Presses both sticks in and sets their directions. They stay that way until letGo, so the
    // caller decides how long the walk lasts.
    auto hold = [&](Vec2 left, Vec2 right) {
        for (xr::Side side : {xr::Side::Left, xr::Side::Right}) {
            user.Press(xr::Button::Stick, side);
            user.Headset().state.controllers[side].stick = side == xr::Side::Left ? left : right;
        }
    };
    auto letGo = [&] {
        for (xr::Side side : {xr::Side::Left, xr::Side::Right}) {
            user.Headset().state.controllers[side].stick = {};
            user.LetGo(xr::Button::Stick, side);
        }
    };
    // Half a second at 3 m/s, with the headset looking along z.
    const std::tuple<Vec2, Vec2, Vec3> pushes[] = {
        {{0, 1}, {0, -1}, {}}, {{0, 1}, {0, 1}, {0, 0, 1.5f}}, {{}, {1, 0}, {1.5f, 0, 0}}, {{0, 0.2f}, {}, {}}};
    // Opposite sticks cancel out, two sticks forward are no faster than one (1.5 m in half a
    // second, not 3), the right stick also walks sideways, and a push of 0.2 is too small to move.
    for (const auto& [left, right, walked] : pushes) {
        area.SetPosition({});
        hold(left, right);
        // The walk gets a tenth of a second to come up to speed before the start position is
        // taken, so the run-up doesn't shorten the measured way.
        user.Wait(0.1f);
        const Vec3 from = area.Position();
        user.Wait(0.5f);
        EXPECT_LT(Distance(area.Position() - from, walked), 0.03f) << left.y << " " << right.x << " " << right.y;
        letGo();
    }

    // Off a platform 2 m high whose edge is a metre ahead: the walk goes on, and the user sinks at no more than 8 m/s.
    physics::AddBoxCollider(room.AddChild("Platform"), {4, 2, 4}, {0, 1, -1});
    area.SetPosition({0, 2, 0});
    hold({}, {0, 1});
    float steepest = 0;
    // Ends at the ground or after 300 frames, so a user who never lands fails the check below
    // instead of hanging the test.
    for (int frame = 0; frame < 300 && area.Position().y > 0; ++frame) {
        const float height = area.Position().y;
        user.Step();
        // The drop of this frame divided by its length is the sinking speed; the largest is kept.
        steepest = std::max(steepest, (height - area.Position().y) / Time::Delta());
    }
    letGo();
    EXPECT_NEAR(area.Position().y, 0, 1e-3f);
    // Together these two bounds show that the limit is really reached and not merely never
    // exceeded.
    EXPECT_GT(steepest, 7.9f);
    EXPECT_LT(steepest, 8.01f);
}

TEST_F(OnTheRig, ARolledControllerTurnsTheLandingUnlessItPointsNearlyStraightUpOrDown) {
    scene::Node& controller = room.AddChild("Controller", {0, 1.2f, 0.3f});
    auto& cursor = room.AddChild("Cursor").Add<TeleportCursor>();
    cursor.SetController(controller);
    Event<> released;
    // Connects the cursor to the event, so raising the event below stands for the release that
    // applies the landing's turn.
    cursor.AddCallback(released);
    // Comes to about -9.55 degrees: log2(1 + 40/90) is 0.53, times 18. A roll of 15 turns nothing,
    // the opposite roll turns the opposite way, and the effect is halved at 150 degrees from
    // straight up and gone at 10 and 170.
    const float full = -0.2f * 90 * std::log2(1 + 40.f / 90);
    // Degrees from straight up, the roll, and the landing's turn.
    const std::tuple<float, float, float> aims[] = {{90, 60, full},      {90, 15, 0},  {10, 60, 0},
                                                    {150, 60, full / 2}, {170, 60, 0}, {90, -60, -full}};
    for (const auto& [pitch, roll, turn] : aims) {
        // The table counts from straight up while the rotation counts from level, so 90 becomes a
        // pitch of 0.
        controller.SetRotation(Euler(pitch - 90, 0, roll));
        cursor.Reset();
        // The turns of earlier cases stay in the play area's rotation, so each case is measured
        // against the yaw just before it.
        const float before = ToEuler(Rig::PlayArea()->Rotation()).y;
        released();
        // The difference is taken as an angle, so a passage through 360 degrees doesn't spoil the
        // comparison.
        EXPECT_NEAR(DeltaAngle(before, ToEuler(Rig::PlayArea()->Rotation()).y), turn, 0.05f) << pitch << " " << roll;
    }
}

TEST_F(OnTheRig, ABareHandTeleportsByPinchesThatAreHeld) {
    auto hand = Rig::OnHand<VRTK_XRHandControllerEvents>(xr::Side::Right);
    // Holds the finger at full strength for the given time and then open for the same time, so one
    // pinch is fully over before the next begins.
    auto pinch = [&](xr::Finger finger, float seconds) {
        for (float strength : {1.f, 0.f}) {
            user.Headset().state.hands.right.pinches[size_t(finger)] = strength;
            user.Wait(seconds);
        }
    };
    user.Headset().ShowHand(xr::Side::Right, {{0.2f, 1.2f, 0.3f}, Euler(25, 0, 0)});
    // A hand that has just appeared doesn't yet switch the mode after 0.25 seconds; by 0.4 it has.
    // A hand seen only briefly therefore doesn't take over from the controller.
    user.Wait(0.25f);
    EXPECT_FALSE(hand->IsHandModeActive());
    user.Wait(0.15f);
    // Held for only 0.15 seconds, the pinch is ignored and no arc appears. The same finger held
    // for 0.3, followed by the index finger, carries the user forward.
    pinch(xr::Finger::Middle, 0.15f);
    EXPECT_FALSE(hand->Get<toolkit::Pointer>()->IsActive());
    pinch(xr::Finger::Middle, 0.3f);
    pinch(xr::Finger::Index, 0.3f);
    EXPECT_GT(Rig::Head()->Position().z, 2);

    user.Headset().HideHand(xr::Side::Right);
    user.Wait(0.25f);
    EXPECT_FALSE(hand->IsHandModeActive());
    // With the hand gone, teleporting by the controller has to work again.
    EXPECT_TRUE(user.TeleportTo({3, 0, 3}));
}

TEST_F(OnTheRig, HeldButtonsFireOnceAlsoAfterAPause) {
    auto& event = room.Add<ButtonEvent>([](ButtonEvent& event) {
        event.button = toolkit::ButtonAlias::TriggerPress;
        event.triggerType = ButtonEvent::TriggerType::AfterTime;
        event.EventThreshold = 1;
    });
    auto& hotkey = room.Add<OculusHotkey>();
    hotkey.buttons = {XRInput::Button::IndexTrigger};
    hotkey.pressTime = 1;
    auto& onButton = room.Add<OnButton>();
    onButton.invokeByVRTKButton = true;
    int events = 0, jobs = 0;
    event.OnEvent.Add({&event, [&] { ++events; }});
    onButton.jobList.Add({&event, [&] { ++jobs; }});
    // Switching the component off and on must neither lose its subscription nor make a second one;
    // otherwise the count of events below would be 0 or 2.
    event.SetEnabled(false);
    event.SetEnabled(true);

    // The first press is shorter than the threshold of one second. The second lasts two and a half
    // times as long as it, but may still fire only once.
    for (float seconds : {0.5f, 2.5f}) {
        user.Press(xr::Button::Trigger);
        user.Wait(seconds);
        user.LetGo(xr::Button::Trigger);
    }
    EXPECT_EQ(events, 1);
    // The plain button has no threshold, so both presses count, the short one too.
    EXPECT_EQ(jobs, 2);
    EXPECT_TRUE(hotkey.isActive);
}

TEST_F(OnTheRig, OnlyTheLastOfOverlappingTransitionsReportsItsEnd) {
    auto& action = room.AddChild("Cube", kUp).Add<TransformAction>();
    action.destinationPosition = kRight;
    int ends = 0;
    action.onEndCallback.Add({&action, [&] { ++ends; }});
    // The second transition starts 0.2 seconds into the first and replaces it. The first may not
    // report an end, so one callback is expected for two calls.
    for (float seconds : {0.2f, 0.7f}) {
        action.DoTransform(true);
        user.Wait(seconds);
    }
    EXPECT_EQ(ends, 1);
    // The destination is added to the place where the cube stood before the first call. Adding it
    // to the point reached when the second began would carry the cube too far.
    EXPECT_EQ(action.GetNode().Position(), kUp + kRight);
}

TEST_F(OnTheRig, WhatATrackedRayHitsMayMoveTheHit) {
    room.Add<FixedPointHitAdjustment>().fixedPoint = room.AddChild("Pin", kRight);
    TrackedRaycast ray(room.AddChild("Origin", {0, 2, 4}), {}, {}, scene::kAllLayers, 10,
                       TrackedRaycast::AxisEnum::Down);
    TrackedRaycastResult result;
    ray.Raycast(result);
    EXPECT_TRUE(result.IsHit && ray.VisualsActive);
    // The floor is hit right below the origin, but the adjustment puts the pin's position in its
    // place. The distance keeps the value of the real hit, 2, and isn't worked out anew for the
    // moved point.
    EXPECT_EQ(result.Hit.point, kRight);
    EXPECT_NEAR(result.Hit.distance, 2, 1e-3f);
    EXPECT_EQ(ray._rayDirection, -kUp);
    ray.DisableVisuals();
    EXPECT_FALSE(ray.VisualsActive);
}

TEST_F(OnTheRig, TheRayClicksAndDragsOnACanvas) {
    scene::Node& panel = canvas::AddCanvas(room, "Panel", {1000, 600}, {0, 1.3f, 1.5f}).GetNode();
    auto& button = canvas::AddButton(panel, "Ok", "Ok", canvas::Place::At({0, 200}, {200, 80}));
    auto& slider = canvas::AddSlider(panel, "Volume", canvas::Place::At({}, {800, 80}));
    int clicks = 0;
    button.OnClick.Add({&button, [&] { ++clicks; }});
    user.Step(2);
    // The canvas has 1000 units to a metre, so the button, 200 above the middle at 1.3, is aimed
    // at by a height of 1.5.
    user.PointAndClick({0, 1.5f, 1.5f});
    EXPECT_EQ(clicks, 1);
    // A volume to stand in, which the panel is in, is no wall.
    physics::AddBoxCollider(room.AddChild("Zone", {0, 1.3f, 1.5f}), {3, 2.6f, 1}).SetTrigger();
    user.Step(2);
    user.PointAndClick({0, 1.5f, 1.5f});
    EXPECT_EQ(clicks, 2);

    user.PointAt({-0.2f, 1.3f, 1.5f});
    user.Press(xr::Button::Trigger);
    user.PointAt({0.2f, 1.3f, 1.5f});
    // The slider is 0.8 m wide and reaches from -0.4 to 0.4. Dragged to 0.2, it stands at (0.2 +
    // 0.4) / 0.8 = 0.75.
    EXPECT_NEAR(slider.GetValue(), 0.75f, 0.05f);
}

TEST_F(OnTheRig, TheProximityCountEndsAtTheHighestPointInUse) {
    room.Add<ProximityTracker>();
    for (int index : {0, 3, 10}) room.AddChild(std::to_string(index)).Add<ProximityPoint>().pointIndex = index;
    user.Step(2);
    // The count is one more than the highest index in use, so the gap between 0 and 3 is included:
    // 3 + 1 = 4. The point with index 10 doesn't raise it.
    EXPECT_EQ(graphics::ShaderGlobals().GetInt("_ProximityCount"), 4);
    room.Find("3")->DestroyNow();
    // Checked without a step after the removal: the count drops at once to 0 + 1, as only the
    // point at index 0 is left to set it.
    EXPECT_EQ(graphics::ShaderGlobals().GetInt("_ProximityCount"), 1);
}

TEST(AtTheDesktop, AClickPressesAButtonOnce) {
    test::Stage stage;
    xr::PlugIn(std::make_shared<xr::SimulatedHeadset>(xr::DeviceProfile("Desktop")));
    scene::Build("Rig", BuildRig);
    Toggle& toggle = AddToggle(scene::Node::Create("Room"), "Mute", {.label = "Mute"}, {0.2f, 1.5f, 2});
    stage.Step(5);
    xr::Input& input = xr::Input::Current();
    // The mouse is placed where the toggle appears on the screen, so the click goes through the
    // main camera's view. The camera has to be in place by then, hence the steps before.
    input.FeedMouse(graphics::Camera::Main()->WorldToScreen(toggle.GetNode().Position()), {});
    for (bool down : {false, true, false}) {
        input.FeedButton(xr::MouseButton::Left, down);
        // Each state of the mouse button is held for many frames. A button that reacted in each
        // frame, or to the release as well as to the press, would flip the toggle more than once.
        stage.Step(30);
    }
    EXPECT_TRUE(toggle.IsActive);
    EXPECT_EQ(toggle.State(), ButtonState::Normal);
    // The mouse's hands hold no controller, whose buttons the help would name.
    for (xr::Side side : {xr::Side::Left, xr::Side::Right}) {
        EXPECT_FALSE(Rig::Hand(side)->Find("Help/Teleport")->IsActive());
        EXPECT_FALSE(Rig::Hand(side)->Find("Help/Grab")->IsActive());
    }
}

}  // namespace atrium::interaction

namespace atrium::interaction {

TEST_F(OnTheRig, ButtonCallbacksRunOncePerPressOnTheirOwnHandAsOftenAsTheyAreRegistered) {
    using enum XRInput::Controller;
    std::vector<std::string> runs;
    // Has a real method to register, because a callback made from an object and its method can be
    // compared with another one, which the unregistering below needs.
    struct Counter : scene::Component {
        std::vector<std::string>* runs = nullptr;
        void Twice() { runs->push_back("twice"); }
    };
    scene::Node& owner = room.AddChild("Owner");
    Counter* counter = &owner.Add<Counter>();
    counter->runs = &runs;
    auto record = [&](std::string what) { return Action<>(&owner, [&runs, what] { runs.push_back(what); }); };
    // Made afresh, a method's callback equals the one registered before.
    auto twice = [&] { return Action<>(counter, &Counter::Twice); };
    // The same callback is registered twice for the left trigger, with other buttons in between.
    // Both registrations are kept, and they run together at the place of the first: "twice",
    // "twice", "left one".
    ControllerManager::RegisterButton(LController, XRInput::Button::IndexTrigger, twice());
    ControllerManager::RegisterButton(RController, XRInput::Button::One, record("right one"));
    ControllerManager::RegisterButton(LController, XRInput::Button::One, record("left one"));
    ControllerManager::RegisterButton(LController, XRInput::Button::IndexTrigger, twice());
    ControllerManager::RegisterButton(BothControllers, XRInput::Button::IndexTrigger, record("both"));
    EXPECT_TRUE(stage.log.Has("Register BothControllers IndexTrigger"));

    // Each button in the order it was first registered, and each of its callbacks in turn.
    user.Press(xr::Button::Trigger, xr::Side::Left);
    user.Press(xr::Button::Primary, xr::Side::Left);
    user.Wait(0.2f);
    EXPECT_EQ(runs, (std::vector<std::string>{"twice", "twice", "left one"}));
    user.LetGo(xr::Button::Trigger, xr::Side::Left);
    user.LetGo(xr::Button::Primary, xr::Side::Left);
    // Cleared only after both buttons are up again, so the right hand's click is judged by itself.
    runs.clear();
    user.Click(xr::Button::Primary, xr::Side::Right);
    EXPECT_EQ(runs, std::vector<std::string>{"right one"});

    // A newly made callback equal to the registered one removes both registrations at once, so the
    // click that follows runs nothing.
    ControllerManager::UnregisterButton(twice());
    runs.clear();
    user.Click(xr::Button::Trigger, xr::Side::Left);
    EXPECT_EQ(runs, std::vector<std::string>{});
}

TEST_F(OnTheRig, AClickSkipsTheHandToIgnoreUntilAnotherIsNamedAndCancellingStopsBoth) {
    using enum XRInput::Controller;
    std::vector<xr::SimulatedHeadset::Vibration> pulses;
    user.Headset().OnVibrated.Add([&](const xr::SimulatedHeadset::Vibration& pulse) { pulses.push_back(pulse); });
    ControllerManager& manager = *ControllerManager::Instance();
    // The second argument names the hand to leave out. It is the very hand asked to vibrate, so
    // nothing reaches the device.
    manager.Vibrate(RController, RController);
    EXPECT_TRUE(pulses.empty());
    // A direct request isn't held back by the hand ignored before, and the click after it, which
    // names no hand to ignore, goes through as well. Its 0.03 seconds are the length of a click.
    manager.SendHaptics(RController, 0.5f, 0.2f);
    manager.Vibrate(RController);
    ASSERT_EQ(pulses.size(), 2u);
    EXPECT_FLOAT_EQ(pulses[1].seconds, 0.03f);
    pulses.clear();
    // Only the left hand is named, but a cancel arrives at both, left first.
    manager.CancelHaptics(LController);
    ASSERT_EQ(pulses.size(), 2u);
    EXPECT_EQ(pulses[0].side, xr::Side::Left);
    EXPECT_EQ(pulses[1].side, xr::Side::Right);
}

TEST_F(OnTheRig, EachHandKeepsWhatItTouchesAndTheUntouchesCarryNoObject) {
    scene::Node& left = room.AddChild("Left", {-0.3f, 1.2f, 0.4f});
    scene::Node& right = room.AddChild("Right", {0.3f, 1.2f, 0.4f});
    for (scene::Node* each : {&left, &right}) {
        physics::AddSphereCollider(*each, 0.05f);
        each->Add<toolkit::Interactable>();
    }
    std::vector<ControllerManager::ObjectInteractEventArgs> untouches;
    ControllerManager::Instance()->onUntouchCallback.Add(
        {&room, [&](const ControllerManager::ObjectInteractEventArgs& args) { untouches.push_back(args); }});
    user.MoveHandTo(left.Position(), xr::Side::Left);
    // The left hand stays where it is while the right one moves to its own object. Each hand must
    // keep its own record, so the second touch can't overwrite the first.
    user.MoveHandTo(right.Position(), xr::Side::Right);
    EXPECT_EQ(ControllerManager::TouchedObjectLeft(), &left);
    EXPECT_EQ(ControllerManager::TouchedObjectRight(), &right);
    user.RestHand(xr::Side::Left);
    EXPECT_FALSE(ControllerManager::TouchedObjectLeft());
    EXPECT_FALSE(ControllerManager::IsTouchingLeft());
    EXPECT_TRUE(ControllerManager::IsTouchingRight());
    ASSERT_EQ(untouches.size(), 1u);
    EXPECT_EQ(untouches[0].hand, ControllerManager::HandEnum::Left);
    // The arguments of an untouch tell the hand but leave the target empty, so a listener that
    // needs the object has to remember it from the touch.
    EXPECT_FALSE(untouches[0].target);
    // The listener writes to a local vector that is gone before the fixture takes the room down,
    // so it is removed while the vector still exists.
    ControllerManager::Instance()->onUntouchCallback.RemoveAll(&room);
}

TEST_F(OnTheRig, AColliderTouchGrabsOncePerSqueezeAndEndsOnceWhenItsObjectGoes) {
    struct Listener : scene::Component, IGrabbable {
        std::vector<std::string> heard;
        void OnGrabbedCallback(Ref<scene::Node>) override { heard.push_back("grab"); }
        void OnUngrabbedCallback(Ref<scene::Node>) override { heard.push_back("ungrab"); }
    };
    scene::Node& box = room.AddChild("Box", {0.3f, 1.2f, 0.4f});
    physics::AddBoxCollider(box, Vec3(0.4f)).SetTrigger();
    std::vector<std::string>& heard = box.Add<Listener>().heard;
    box.Add<ColliderGrabbableObject>();
    auto& touch = box.Add<ColliderTouchableObject>();

    // The grip is squeezed before the hand arrives, so entering the collider has to start the grab
    // by itself.
    user.Press(xr::Button::Grip);
    user.MoveHandTo(box.Position());
    user.Wait(0.1f);
    EXPECT_TRUE(touch.isTouched);
    // The hand has stayed inside with the grip held for several frames, and still only one grab is
    // told.
    EXPECT_EQ(heard, std::vector<std::string>{"grab"});
    user.LetGo(xr::Button::Grip);
    user.Click(xr::Button::Grip);
    // The new squeeze gives the second grab. Letting go in between adds nothing to the list here;
    // the end is told further down, when the box is deactivated.
    EXPECT_EQ(heard, (std::vector<std::string>{"grab", "grab"}));

    // Deactivating the box takes the collider away with the hand still inside. The touch has to
    // end with the box and tell its listeners exactly once, or it would remain touched with
    // nothing left to end it.
    box.SetActive(false);
    EXPECT_FALSE(touch.isTouched);
    EXPECT_EQ(heard, (std::vector<std::string>{"grab", "grab", "ungrab"}));
}

}  // namespace atrium::interaction

namespace atrium::interaction {

TEST_F(OnTheRig, AGrabPutsTheAttachPointBackAndHidesOnlyTheHoldingHandsControllers) {
    scene::Node& tool = room.AddChild("Tool", {-0.2f, 1.2f, 0.5f});
    physics::AddSphereCollider(tool, 0.05f);
    tool.Add<toolkit::Interactable>();
    Ref<scene::Node> point = Rig::Hand(xr::Side::Left)->Find("AttachPoint");
    Pose original = point->LocalPose();
    // Moves the attach point away from its built pose on purpose; the grab then has to restore the
    // pose saved the line before.
    point->SetLocalPosition({0.3f, 0, 0});
    ASSERT_TRUE(user.Grab(tool, xr::Side::Left));
    EXPECT_LT(Distance(point->LocalPosition(), original.position), 1e-5f);
    EXPECT_FALSE(Rig::Hand(xr::Side::Left)->Find("Model/Controllers")->IsActive());
    EXPECT_TRUE(Rig::Hand(xr::Side::Right)->Find("Model/Controllers")->IsActive());
    user.LetGo(xr::Button::Grip, xr::Side::Left);
    // The controllers come back only after the release has been processed, so some frames have to
    // pass before the check.
    user.Wait(0.1f);
    EXPECT_TRUE(Rig::Hand(xr::Side::Left)->Find("Model/Controllers")->IsActive());
}

}  // namespace atrium::interaction

namespace atrium::interaction {

TEST_F(OnTheRig, ASpawnPointOnEnableSpawnsEachTimeAndCarriesThePlayAreasBodyAlong) {
    int spawns = 0;
    CameraRigSpawnPoint::OnSpawned().Add({&room, [&] { ++spawns; }});
    auto& body = physics::AddKinematicBody(*Rig::PlayArea());
    scene::Node& point = room.AddChild("Spawn", {3, 0, 1});
    // Inactive while the component is added, so its timing is set before it is first enabled.
    // Enabled at once, it would start with the default timing.
    point.SetActive(false);
    point.Add<CameraRigSpawnPoint>().initTime = CameraRigSpawnPoint::Timing::OnEnable;
    // Spawning belongs to each activation and not just the first, so two rounds give two spawns.
    for (int time = 0; time < 2; ++time) {
        point.SetActive(true);
        user.Wait(0.1f);
        point.SetActive(false);
    }
    EXPECT_EQ(spawns, 2);
    // The rig is moved by its node, and the kinematic body must be at the same place afterwards,
    // or the physics would still have the user at the old one.
    EXPECT_LT(Distance(body.Position(), Rig::PlayArea()->Position()), 1e-4f);
    // The height is projected away, since the spawn point gives a place on the ground and the head
    // is above it.
    EXPECT_LT(Distance(ProjectOnPlane(Rig::Head()->Position(), kUp), {3, 0, 1}), 1e-3f);
    // The event isn't part of this test's objects, and the listener counts in a local variable, so
    // it has to be taken off before that variable is gone.
    CameraRigSpawnPoint::OnSpawned().RemoveAll(&room);
}

}  // namespace atrium::interaction

namespace atrium::interaction {

TEST_F(OnTheRig, AnOnButtonOfBothHandsFiresOncePerPressAndIsListedForEachStart) {
    auto& onButton = room.Add<OnButton>([](OnButton& each) {
        each.invokeByVRTKButton = true;
        each.controller = OnButton::Controller::Both;
        each.refiresOnEnable = true;
    });
    auto& left = room.Add<ButtonEvent>([](ButtonEvent& event) {
        event.button = toolkit::ButtonAlias::TriggerPress;
        event.controller = ButtonEvent::AllowedController::LeftOnly;
    });
    int jobs = 0;
    onButton.jobList.Add({&onButton, [&] { ++jobs; }});
    user.Wait(0.1f);
    // An event limited to the left hand connects to that hand alone, so the second flag stays
    // false.
    EXPECT_TRUE(left.ce_left);
    EXPECT_FALSE(left.ce_right);

    user.Press(xr::Button::Trigger, xr::Side::Left);
    // Held for many frames, the press still gives a single job. The press of the other hand
    // afterwards counts as a new one, which makes two.
    user.Wait(0.3f);
    EXPECT_EQ(jobs, 1);
    user.LetGo(xr::Button::Trigger, xr::Side::Left);
    user.Click(xr::Button::Trigger, xr::Side::Right);
    EXPECT_EQ(jobs, 2);

    onButton.SetEnabled(false);
    onButton.SetEnabled(true);
    // The shared list isn't freed of duplicates: after being switched off and on, the same
    // component is in it three times.
    EXPECT_EQ(std::ranges::count(OnButton::allOnEvents(), Ref<OnButton>(&onButton)), 3);
}

}  // namespace atrium::interaction

namespace atrium::interaction {

TEST_F(OnTheRig, AGestureIsPressedAtOnceButToldOnlyOnceHeldAndOnlyByTheFirstMapOfItsAlias) {
    struct Listener : scene::Component {
        int presses = 0, releases = 0;
        void Press(const toolkit::ButtonChange&) { ++presses; }
        void Release(const toolkit::ButtonChange&) { ++releases; }
    };
    auto hand = Rig::OnHand<VRTK_XRHandControllerEvents>(xr::Side::Right);
    auto& listener = room.Add<Listener>();
    // Subscribed while no hand is shown yet, so the subscription has to carry over into the hand
    // mode that begins below.
    hand->Subscribe(toolkit::ButtonAlias::PrimaryPress, toolkit::Edge::Press, {&listener, &Listener::Press});
    hand->Subscribe(toolkit::ButtonAlias::PrimaryPress, toolkit::Edge::Release, {&listener, &Listener::Release});
    user.Headset().ShowHand(xr::Side::Right, {{0.2f, 1.2f, 0.3f}, Euler(25, 0, 0)});
    user.Wait(0.5f);
    auto& pinches = user.Headset().state.hands.right.pinches;
    // Only closes the finger; opening it is left to the caller, who clears all the pinches at
    // once.
    auto hold = [&](xr::Finger finger, float seconds) {
        pinches[size_t(finger)] = 1;
        user.Wait(seconds);
    };
    hold(xr::Finger::Middle, 0.1f);
    // After 0.1 seconds a question about the state already answers yes, while the listeners
    // haven't been told. The two ways of learning of a press differ for as long as the gesture has
    // to be held.
    EXPECT_TRUE(hand->IsPressed(toolkit::ButtonAlias::PrimaryPress));
    pinches = {};
    user.Wait(0.1f);
    // A pinch that was too short is never told as a press, but its release is. A listener must
    // therefore cope with a release that had no press before it.
    EXPECT_EQ(std::pair(listener.presses, listener.releases), std::pair(0, 1));
    hold(xr::Finger::Middle, 0.3f);
    EXPECT_EQ(listener.presses, 1);
    pinches = {};
    user.Wait(0.1f);

    // A second map of the alias, by the ring finger: it presses too, and the later map's word holds, but it tells
    // nobody, since the listeners went to the first.
    hand->Map(xr::Gesture::Pinch(xr::Finger::Ring), toolkit::ButtonAlias::PrimaryPress);
    EXPECT_FALSE(hand->mappedButtons.back().onGestureStarted.HasSubscribers());
    hold(xr::Finger::Ring, 0.4f);
    EXPECT_TRUE(hand->IsPressed(toolkit::ButtonAlias::PrimaryPress));
    pinches = {};
    // Here the first map's gesture is made and the second's isn't. The later map has the last
    // word, so the alias reads as not pressed.
    hold(xr::Finger::Middle, 0.1f);
    EXPECT_FALSE(hand->IsPressed(toolkit::ButtonAlias::PrimaryPress));
    // The one press is from the middle finger's long pinch, and the two releases are from its
    // short and its long one. The ring finger's pinch has added nothing.
    EXPECT_EQ(std::pair(listener.presses, listener.releases), std::pair(1, 2));
}

}  // namespace atrium::interaction

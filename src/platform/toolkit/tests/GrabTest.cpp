/*
 * Tests how hands take, carry, swap, stretch and let go of things, and how a slider, a lever, a
 * dial and a switch answer to them. A test finds its nodes by path, moves the hands through
 * `user`, then checks places, states and the shared `events` string. `Watch` writes a thing's news
 * into that string as it happens, so comparing the text checks the order of events too.
 */
#include <gmock/gmock.h>

#include "platform/physics/FixedJoint.h"
#include "platform/physics/Physics.h"
#include "platform/toolkit/controls/Controls.h"
#include "platform/toolkit/follow/Followers.h"
#include "platform/toolkit/grab/Holds.h"
#include "platform/toolkit/grab/SecondGrip.h"
#include "platform/toolkit/point/Teleporter.h"
#include "platform/toolkit/tests/AtTheBench.h"

namespace atrium::toolkit {
namespace {

class Grab : public AtTheBench {
protected:
    /// Notes a thing's events as "grab:R", with a "*" while it is grabbed.
    Ref<Interactable> Watch(Node& node) {
        Ref<Interactable> thing = node.Get<Interactable>();
        auto note = [&](InteractionEvent& event, const char* name) {
            // The handler outlives this call, so it copies `thing` and `name`. `IsGrabbed` is
            // asked when the event comes: a release without a star means that no hand holds the
            // thing at that moment.
            event.Add([=, this](const Interaction& what) {
                events +=
                    fmt::format("{}:{}{} ", name, what.side == Side::Left ? 'L' : 'R', thing->IsGrabbed() ? "*" : "");
            });
        };
        note(thing->OnTouched, "touch");
        note(thing->OnUntouched, "untouch");
        note(thing->OnGrabbed, "grab");
        note(thing->OnReleased, "release");
        note(thing->OnUsed, "use");
        note(thing->OnUnused, "unuse");
        return thing;
    }
};

TEST_F(Grab, EveryHoldCarriesThroughATeleportAndThrows) {
    for (const char* name : {"Bench/Carry", "Bench/Joint", "Bench/Track"}) {
        SCOPED_TRACE(name);
        Node& cube = The(name);
        Vec3 start = cube.Position();
        ASSERT_TRUE(user.Grab(cube));
        user.MoveHandBy({0, 0.4f, 0});
        user.Wait(0.2f);
        EXPECT_WITHIN(cube.Position(), start + Vec3(0, 0.4f, 0), 0.02f);

        // The teleport moves and turns the hand, so the cube's place in the world must change with
        // it. What must stay is its place in the hand's own space.
        Vec3 inHand = Rig::Hand(Side::Right)->PointToLocal(cube.Position());
        Rig::PlayArea()->Get<Teleporter>()->ForceTeleport({-3, 0, -3}, Euler(0, 90, 0));
        user.Step(2);
        EXPECT_WITHIN(Rig::Hand(Side::Right)->PointToLocal(cube.Position()), inHand, 0.02f);

        user.Throw({2, 0, 0});
        EXPECT_WITHIN(cube.Get<physics::Body>()->Velocity(), Vec3(2, 0, 0), 0.3f);
        EXPECT_EQ(cube.Parent(), &The("Bench"));
        // The passes share one rig: without this the next would start from (-3, 0, -3), turned by
        // 90 degrees.
        Rig::PlayArea()->Get<Teleporter>()->ForceTeleport({0, 0, -1.7f}, Quat());
        user.RestHand();
    }
}

TEST_F(Grab, HandsSwapAndTheRestStateCanBeOverridden) {
    Ref<Interactable> cube = Watch(The("Bench/Carry"));
    user.Grab(cube->GetNode());
    user.Grab(cube->GetNode(), Side::Left);
    // The rest state must still be that from before the first grab, not one noted while the right
    // hand held the cube.
    EXPECT_FALSE(cube->GetRestState().isKinematic);
    cube->OverrideRestState({.isKinematic = true, .isGrabbable = false});
    user.Release(Side::Left);
    user.RestHand(Side::Left);

    // The left touch has a star because the right hand still holds. The right hand's release has
    // none, so in a swap the first hold ends before the second begins.
    EXPECT_EQ(events, "touch:R grab:R* touch:L* release:R grab:L* release:L untouch:L ");
    EXPECT_FALSE(cube->GetNode().Parent());
    EXPECT_TRUE(cube->IsKinematic());
    EXPECT_FALSE(user.Grab(cube->GetNode(), Side::Left));
}

TEST_F(Grab, SecondHandScalesWithinLimitsAndTakesOverWhenTheFirstLetsGo) {
    Node& cube = The("Bench/Stretch");
    Watch(cube);
    user.Grab(cube);
    user.MoveHandBy({0, 0.3f, 0});
    user.Grab(cube, Side::Left);
    // Moving by `reach` doubles the left hand's distance from the cube, and the scale becomes 2.
    // Ten more would make it 12, which the limit cuts to 4.
    Vec3 reach = user.HandPose(Side::Left).position - cube.Position();
    user.MoveHandBy(reach, Side::Left);
    EXPECT_WITHIN(cube.LocalScale(), Vec3(2), 0.01f);
    user.MoveHandBy(reach * 10.f, Side::Left);
    EXPECT_WITHIN(cube.LocalScale(), Vec3(4), 0.01f);

    user.Release(Side::Right);
    // Taken after the right hand let go, so that only the left hand's carrying is measured.
    Vec3 before = cube.Position();
    user.MoveHandBy({0, 0.2f, 0}, Side::Left);
    EXPECT_WITHIN(cube.Position(), before + Vec3(0, 0.2f, 0), 1e-3f);
    user.Release(Side::Left);
    EXPECT_THAT(events, testing::ContainsRegex(R"(release:R\*.*release:L )"));
    EXPECT_FALSE(cube.Get<Interactable>()->IsKinematic());
}

TEST_F(Grab, SecondHandStretchesEachAxisByItselfAndCanShrinkIt) {
    Node& cube = The("Bench/Stretch");
    cube.Get<TwoHandScale>()->isUniform = false;
    user.Grab(cube);
    user.MoveHandBy({0, 0.3f, 0});
    user.Grab(cube, Side::Left);
    Vec3 start = cube.LocalScale();
    Vec3 reach = user.HandPose(Side::Left).position - cube.Position();
    user.MoveHandBy(reach * -0.5f, Side::Left);
    Vec3 shrunk = cube.LocalScale();
    // Which axes shrink depends on the direction of the hand, so no axis may grow and their sum
    // must fall.
    EXPECT_TRUE(glm::all(glm::lessThanEqual(shrunk, start + 1e-4f)));
    EXPECT_LT(shrunk.x + shrunk.y + shrunk.z, start.x + start.y + start.z - 0.05f);
    user.MoveHandBy(reach * 20.f, Side::Left);
    Vec3 grown = cube.LocalScale();
    EXPECT_TRUE(glm::all(glm::lessThanEqual(grown, Vec3(4.0001f))));
    EXPECT_TRUE(glm::all(glm::greaterThanEqual(grown, Vec3(0.1f))));
    EXPECT_GT(std::max({grown.x, grown.y, grown.z}), std::max({start.x, start.y, start.z}) + 0.5f);
}

TEST_F(Grab, ToolSnapsToItsHandleStaysInTheHandAndIsUsedOnlyThere) {
    Node& torch = The("Bench/Torch");
    Watch(torch);
    user.Touch(torch);
    // Pressed before the torch is held, the trigger must add no "use" between the touch and the
    // grab.
    user.Click(Button::Trigger);
    user.Click(Button::Grip);
    EXPECT_WITHIN(The("Torch/Handle").Position(), user.HandPose().position, 1e-4f);
    user.Press(Button::Trigger);
    // The trigger is still down when this second click lets the torch go. The use must end by
    // itself, before the release is told, and without a star, as the torch is no longer held by
    // then.
    user.Click(Button::Grip);
    EXPECT_THAT(events, testing::StartsWith("touch:R grab:R* use:R* unuse:R release:R "));
}

TEST_F(Grab, IgnoredColliderIsNotTouched) {
    Node& cube = The("Bench/Carry");
    cube.Get<Interactable>()->ignoredColliders = {cube.Get<physics::Collider>()};
    EXPECT_FALSE(user.Grab(cube));
}

TEST_F(Grab, HandRestingOnAThingTouchesWhatComesToItAndLetsGoOfWhatLeaves) {
    Node& cube = The("Bench/Carry");
    user.Touch(cube);
    cube.Get<Interactable>()->DestroyNow();
    user.Wait(0.1f);
    // The hand has not moved and the collider never left it, so the new component must be noticed
    // without a fresh contact.
    Interactable& again = cube.Add<Interactable>();
    user.Wait(0.1f);
    EXPECT_TRUE(again.IsTouched());
    // Its collider goes to another that stands at the same place.
    Node& shell = cube.Parent()->AddChild("Shell");
    shell.SetWorldPose(cube.WorldPose());
    Interactable& outer = shell.Add<Interactable>();
    // Once this is gone and the cube stands under the shell, the cube's collider counts for
    // `outer`.
    again.DestroyNow();
    cube.SetParent(shell);
    user.Wait(0.1f);
    EXPECT_TRUE(outer.IsTouched());
}

TEST_F(Grab, JointIsBrokenAndRestartedInMidGrabWithoutARelease) {
    Node& cube = The("Bench/Joint");
    Ref<Interactable> thing = Watch(cube);
    Ref<Grabber> grabber = Rig::OnHand<Grabber>(Side::Left);
    ASSERT_TRUE(grabber->AttemptGrab(cube));
    cube.Get<physics::FixedJoint>()->Destroy();
    user.Step();
    Vec3 start = cube.Position();
    user.MoveHandBy({0, 0.3f, 0}, Side::Left);
    EXPECT_WITHIN(cube.Position(), start, 0.01f);

    // Restarting the hold itself, below the grabber, tells no release or second grab. The new hold
    // takes the cube where it is: the hand rises by 0.6 in all, but the cube only by the 0.3 that
    // follow the restart.
    thing->GetHold().End(false);
    thing->GetHold().Begin(grabber->GetNode(), cube, grabber->attachBody);
    user.MoveHandBy({0, 0.3f, 0}, Side::Left);
    user.Wait(0.3f);
    EXPECT_WITHIN(cube.Position(), start + Vec3(0, 0.3f, 0), 0.03f);
    EXPECT_EQ(events, "touch:L grab:L* ");
}

TEST_F(Grab, EitherSideMayGoAwayInMidGrab) {
    int releases = 0;
    Rig::OnHand<Grabber>(Side::Right)->OnReleased.Add([&] { ++releases; });
    for (const char* name : {"Bench/Carry", "Bench/Joint"}) {
        Ref<Node> cube = The(name);
        user.Grab(*cube);
        cube->Destroy();
        user.Release();
        EXPECT_FALSE(cube);
    }
    // One release for each cube: destroying it and then opening the hand must not count twice.
    EXPECT_EQ(releases, 2);

    Ref<Interactable> child = The("Bench/Stretch").Get<Interactable>(),
                      tracked = The("Bench/Track").Get<Interactable>();
    user.Grab(child->GetNode());
    // A thing carried as the hand's child would be switched off or destroyed along with the hand,
    // unless it is let go first.
    Rig::Hand(Side::Right)->SetActive(false);
    user.Grab(tracked->GetNode(), Side::Left);
    Rig::PlayArea()->Destroy();
    stage.Step(2);
    for (const Ref<Interactable>& cube : {child, tracked}) {
        EXPECT_TRUE(cube->IsActiveAndEnabled());
        EXPECT_FALSE(cube->IsGrabbed() || cube->IsTouched() || cube->IsKinematic());
    }
}

TEST_F(Grab, SliderKeepsToItsRailAndItsLimits) {
    Node& knob = The("Slider/Knob");
    Ref<Control> slider = knob.Get<Control>();
    slider->OnMaximumReached.Add([&] { events += "max "; });
    slider->OnMinimumLeft.Add([&] { events += "off "; });
    Vec3 start = knob.Position();

    user.Grab(knob);
    // The hand also rises by 0.2, of which the knob must take nothing: it moves along its rail
    // only.
    user.MoveHandBy({0.1f, 0.2f, 0});
    EXPECT_WITHIN(knob.Position(), start + Vec3(0.1f, 0, 0), 1e-4f);
    user.MoveHandBy({0.5f, 0, 0});
    user.Release();
    user.Wait(2);
    EXPECT_EQ(slider->Fraction(), 1);
    EXPECT_EQ(events, "off max ");
    EXPECT_WITHIN(The("Marble").Position(), The("Knob/Marker").Position(), 1e-3f);
}

TEST_F(Grab, LeverFollowsTheHandAndSpringsBackAndDialTurnsInSteps) {
    Ref<Control> lever = The("Lever/Arm").Get<Control>();
    // These handlers replace the text instead of adding to it, so the last check shows that "rest"
    // came after the last change.
    lever->OnChanged.Add([&] { events = "changed"; });
    lever->OnRestReached.Add([&] { events = "rest"; });
    user.Grab(The("Arm/Ball"));
    user.MoveHandBy({0.1f, 0, 0});
    EXPECT_GT(The("Arm/Ball").Position().x, The("Lever/Arm").Position().x + 0.05f);
    user.Release();
    user.Wait(1);
    EXPECT_EQ(lever->GetValue(), 0);
    EXPECT_EQ(events, "rest");

    user.Grab(The("Dial/Knob"));
    // The hand turns by 50 degrees in place, and the dial must answer with the step at 45.
    user.MoveHand({user.HandPose().position, Euler(0, 50, 0) * user.HandPose().rotation});
    EXPECT_EQ(The("Dial/Knob").Get<Control>()->GetValue(), 45);
}

TEST_F(Grab, TrackingBodyFollowerArrivesAndStays) {
    Node& cube = The("Bench/Carry");
    auto& follower = cube.Add<BodyFollower>();
    follower.method = BodyFollower::Method::Track;
    follower.target = The("Bench").AddChild("Goal", {-0.9f, 0.3f, 0});
    user.Wait(1);
    EXPECT_WITHIN(cube.Position(), follower.target->Position(), 0.01f);
}

TEST_F(Grab, PokeSwitchesTheLampOnce) {
    // A poke goes in and comes out again. If both ways switched the lamp, it would be off at the
    // first check.
    user.Poke(The("Switch/Button"));
    EXPECT_TRUE(IsLampOn());
    user.Poke(The("Switch/Button"), Side::Left);
    EXPECT_FALSE(IsLampOn());
}

}  // namespace
}  // namespace atrium::toolkit

/*
 * Checks the small components that can be put on a world object: following a target, sticking to a
 * surface, drifting upward, reporting collisions, playing sounds, setting the centre of mass,
 * configuring a hold and waiting for a body to sleep. Events such as contacts, triggers and grabs
 * are often raised by calling the handler directly, so that a test controls their timing, and
 * stage steps in between let the components react. Several tests run one object through start,
 * stop and restart, so later expectations depend on the state left by earlier lines.
 */
#include "platform/audio/AudioSource.h"
#include "platform/physics/Body.h"
#include "platform/toolkit/grab/Holds.h"
#include "world/objects/components/CollisionEvents.h"
#include "world/objects/components/KinematicFollower.h"
#include "world/objects/components/RigidbodyExtensions.h"
#include "world/objects/components/StickySurface.h"
#include "world/objects/tests/Support.h"

namespace atrium::objects {
namespace {

using Components = PhysicsStage;

TEST_F(Components, AFollowerSwingsRoundItsTargetAndRunsOnce) {
    Node& target = NodeAt({0, 1, 0}, "Hand");
    Node& thing = NodeAt({1, 1, 0});
    KinematicFollower follower(thing);
    // Stopping before any start must be harmless.
    follower.StopFollowing();
    EXPECT_FALSE(follower.IsFollowing());

    follower.StartFollowing(target);
    follower.StartFollowing(target);
    // The thing sits 1 m along x from its target. A yaw of 90 degrees swings that offset to -z,
    // which puts it at (0, 1, -1) and turns it by the same angle.
    target.SetRotation(Euler(0, 90, 0));
    stage.Step(2);
    EXPECT_CLOSE(thing.Position(), Vec3(0, 1, -1), 1e-4f);
    EXPECT_LT(Angle(thing.Rotation(), Euler(0, 90, 0)), 0.01f);

    // Had two loops run, a move of the thing would be undone twice; one keeps the new offset.
    follower.StopFollowing();
    target.SetPosition({0, 2, 0});
    stage.Step(2);
    EXPECT_CLOSE(thing.Position(), Vec3(0, 1, -1), 1e-4f);
    // The offset is taken afresh at each start: the thing is now at (0, 1, -1) and the target at
    // height 2, so the thing hangs 1 m lower. Raising the target to 3 therefore brings the thing
    // to 2.
    follower.StartFollowing(target);
    target.SetPosition({0, 3, 0});
    stage.Step(2);
    EXPECT_CLOSE(thing.Position(), Vec3(0, 2, -1), 1e-4f);
    // Losing the target ends the following without an error and leaves the thing where it was last
    // put.
    target.Destroy();
    stage.Step(2);
    EXPECT_CLOSE(thing.Position(), Vec3(0, 2, -1), 1e-4f);
}

TEST_F(Components, AStickyObjectHoldsToTheFirstSurfaceWithoutTurning) {
    Node& table = physics::AddBoxCollider(NodeAt({0, 0.5f, 0}, "Table"), {2, 0.1f, 2}).GetNode();
    table.SetRotation(Euler(0, 30, 0));
    physics::Body& body = AddBall({0.3f, 0.8f, 0}, 0.1f, "Sticky");
    auto& grabbable = body.GetNode().Add<toolkit::Interactable>();
    auto& sticky = body.GetNode().Add<StickySurface>();
    ASSERT_TRUE(stage.RunUntil([&] { return sticky.IsStuck(); }, 3s));
    EXPECT_FALSE(body.useGravity);
    // The pose is kept relative to the table, so it can be compared after the table has moved and
    // turned. The table starts at a yaw of 30 degrees, which would show up if sticking aligned the
    // ball with it.
    const Pose seen = table.WorldPose().Inverted() * body.GetNode().WorldPose();

    table.SetWorldPose({{1, 0.5f, 1}, Euler(0, 120, 0)});
    stage.Step(3);
    const Pose now = table.WorldPose().Inverted() * body.GetNode().WorldPose();
    EXPECT_CLOSE(now.position, seen.position, 0.01f);
    EXPECT_LT(Angle(now.rotation, seen.rotation), 1);

    // Another surface changes nothing while it is stuck.
    Node& wall = physics::AddBoxCollider(NodeAt(body.GetNode().Position(), "Wall"), Vec3(0.3f)).GetNode();
    stage.Step(3);
    EXPECT_EQ(body.GetNode().Get<scene::ParentConstraint>()->source.Get(), &table);
    wall.Destroy();

    // A grab releases the object at once, with no step in between, and gives it its gravity back.
    grabbable.OnGrabbed({});
    EXPECT_FALSE(sticky.IsStuck());
    EXPECT_TRUE(body.useGravity);
}

TEST_F(Components, HandsAndHeadsDoNotStick) {
    float x = 0;
    for (const char* tag : {"VRController", "HMD_Trigger"}) {
        Node& hand = physics::AddBoxCollider(NodeAt({x, 0.5f, 0}, "Hand"), {1, 0.1f, 1}).GetNode();
        hand.tag = tag;
        physics::Body& body = AddBall({x, 0.7f, 0});
        auto& sticky = body.GetNode().Add<StickySurface>();
        stage.Run(1s);
        EXPECT_FALSE(sticky.IsStuck()) << tag;
        // The next plate stands 5 m away, so the second ball cannot meet the first plate, which is
        // 1 m wide.
        x += 5;
    }
}

TEST_F(Components, AFloatingObjectRisesByItsStepEachFrameUnlessKinematic) {
    physics::Body& body = AddBall({0, 1, 0});
    // Without gravity the drift is the only thing that moves the ball: ten steps of the default
    // 0.001 make 0.01.
    body.useGravity = false;
    body.GetNode().Add<toolkit::Interactable>();
    auto& drift = body.GetNode().Add<AddConstantForce>();
    stage.Step();
    const float start = body.GetNode().Position().y;
    stage.Step(10);
    EXPECT_NEAR(body.GetNode().Position().y - start, 0.01f, 1e-4f);
    // The larger factor would add 10 × 0.002 = 0.02 if it were applied; a kinematic body stays at
    // the height it had reached.
    drift.SetFloatingFactor(0.002f);
    body.SetKinematic(true);
    stage.Step(10);
    EXPECT_NEAR(body.GetNode().Position().y - start, 0.01f, 1e-4f);
}

TEST_F(Components, CollisionEventsKeepTheirCooldown) {
    auto& events = NodeAt({}).Add<CollisionEvents>();
    events.SetCollisionCooldownTime(0.04f);
    int entered = 0, triggered = 0;
    events.OnCollisionEntered.Add([&](const physics::Contact&) { ++entered; });
    events.OnTriggerEntered.Add([&](physics::Collider&) { ++triggered; });
    physics::Collider& other = physics::AddSphereCollider(NodeAt({}, "Other"), 0.1f);
    stage.Step();
    // Triggers do not start the cooldown, so two of them one step apart both count.
    events.OnTriggerEnter(other);
    stage.Step();
    events.OnTriggerEnter(other);
    EXPECT_EQ(triggered, 2);

    stage.Step(3);
    // An accepted contact does start it: one step later a second contact and a trigger are both
    // swallowed, and after two more steps a contact counts again.
    events.OnContactEnter({});
    stage.Step();
    events.OnContactEnter({});
    events.OnTriggerEnter(other);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(triggered, 2);
    stage.Step(2);
    events.OnContactEnter({});
    EXPECT_EQ(entered, 2);
    events.Dispose();
    // Three steps outlast the cooldown, so it is the disposal that silences the last contact.
    stage.Step(3);
    events.OnContactEnter({});
    EXPECT_EQ(entered, 2);
}

TEST_F(Components, ASoundPlayerWaitsToBeEnabledAndSkipsHandsAndSpheres) {
    Node& root = physics::AddBoxCollider(NodeAt({}, "Vase"), Vec3(0.2f)).GetNode();
    auto& source = root.Add<audio::AudioSource>();
    auto& player = root.Add<CollisionSoundPlayer>();
    player.collisionSounds = {audio::AudioClip::FromSamples("knock", std::vector<float>(800, 0.5f), 8000)};
    stage.Step();
    EXPECT_FALSE(player.IsEnabled());
    // The event source is added only once the player is enabled, so a disabled player leaves no
    // listener on the node.
    EXPECT_FALSE(root.Get<CollisionEvents>());

    player.SetEnabled(true);
    stage.Step();
    auto events = root.Get<CollisionEvents>();
    ASSERT_TRUE(events);
    physics::Collider& sphere = physics::AddSphereCollider(NodeAt({}, "Sphere"), 0.1f);
    physics::Collider& hand = physics::AddSphereCollider(NodeAt({}, "Hand"), 0.1f);
    hand.GetNode().tag = "VRController";
    events->OnTriggerEnter(sphere);
    events->OnTriggerEnter(hand);
    EXPECT_FALSE(source.IsPlaying());
    // This node has the same collider shape as the one called Sphere and differs only in its name,
    // so the name decides and not the shape.
    physics::Collider& ball = physics::AddSphereCollider(NodeAt({}, "Ball"), 0.1f);
    events->OnTriggerEnter(ball);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(Components, ACustomCentreOfMassScalesWithItsObject) {
    physics::Body& body = AddBall({1, 1, 1});
    auto& center = body.GetNode().AddChild("Center", {0, 0.1f, 0}).Add<CustomCenterOfMass>();
    center.StartInitialization();
    EXPECT_CLOSE(body.CenterOfMass(), Vec3(0, 0.1f, 0), 1e-5f);
    // The centre follows the marker child's scaled offset: 0.1 × 2 = 0.2, measured from the body
    // and not from the world origin, since the ball stands at (1, 1, 1).
    body.GetNode().SetLocalScale(Vec3(2));
    center.UpdateCenterOfMass();
    EXPECT_CLOSE(body.CenterOfMass(), Vec3(0, 0.2f, 0), 1e-5f);
}

TEST_F(Components, SnapHandlesConfigureTheHoldAndGo) {
    Node& root = NodeAt({});
    auto& hold = root.Add<toolkit::ChildHold>();
    const Ref<Node> right = root.AddChild("Right");
    // The right handle is set beforehand and the component brings only a left one, so an unset
    // handle must not overwrite what the hold has.
    hold.rightHandle = right;
    Node& left = root.AddChild("Left");
    auto& handles = root.AddChild("Handles").Add<CustomSnapHandle>();
    handles.leftSnapHandle = left;
    const Ref<CustomSnapHandle> gone = handles;
    stage.Step(2);
    EXPECT_EQ(hold.leftHandle.Get(), &left);
    EXPECT_EQ(hold.rightHandle, right);
    EXPECT_FALSE(hold.precisionGrab);
    EXPECT_FALSE(gone);

    // With no hold to configure, the component stays instead of removing itself.
    auto& orphan = NodeAt({}).Add<CustomSnapHandle>();
    stage.Step(2);
    EXPECT_TRUE(orphan.IsAlive());
}

/// Hands the wait a callback that holds the address of one of its locals, and waits on.
Task<> WatchForSleep(Ref<physics::Body> body, int* calls) {
    bool asleep = false;
    bool* at = &asleep;
    RigidbodyExtensions::OnSleepAsync(body, {}, {[at, calls] { *at = bool(++*calls); }});
    // The long wait keeps this frame, and with it the local that the callback writes to, alive
    // until the task is cancelled.
    co_await Seconds(100);
}

TEST_F(Components, ABodySleepsAfterFiveStillStepsInARow) {
    physics::Body& body = AddBall({0, 5, 0});
    body.useGravity = false;
    bool done = false;
    CancelSource cancel;
    RigidbodyExtensions::OnSleepAsync(body, cancel.Token(), {nullptr, [&] { done = true; }});
    // Even 0.01 m/s counts as moving. The six still steps before the first check come as three and
    // three with motion between them, so the count starts over and the body stays awake; three
    // more make six in a row, past the five needed.
    body.SetVelocity({0, 0.01f, 0});
    Steps(2);
    body.SetVelocity({});
    Steps(3);
    body.SetVelocity({0, 0.01f, 0});
    Steps(2);
    body.SetVelocity({});
    Steps(3);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_FALSE(done);
    Steps(3);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_TRUE(done);

    physics::Body& other = AddBall({2, 5, 0});
    other.useGravity = false;
    other.SetVelocity({1, 0, 0});
    bool called = false;
    CancelSource stop;
    // Only the first callback is given, and it runs after the cancel although the body is still
    // moving and awake.
    RigidbodyExtensions::OnSleepAsync(other, stop.Token(), {[&] { called = true; }});
    Steps(2);
    stop.Cancel();
    Steps(2);
    EXPECT_TRUE(called);
    EXPECT_FALSE(other.IsSleeping());

    // The one who asked is gone before the body sleeps: its callback lapses with its frame.
    physics::Body& third = AddBall({4, 5, 0});
    third.useGravity = false;
    int calls = 0;
    WatchForSleep(third, &calls).Cancel();
    Steps(8);
    EXPECT_TRUE(third.IsSleeping());
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace atrium::objects

/*
 * These tests run small scenes through the physics world and compare bodies with results worked
 * out by hand: free flight, contacts, surfaces, kinematic moves, interpolation, joints and a
 * walking character. The fixture holds one stage for each test and a fixed step of 0.02 s, the
 * number behind nearly every expected value. A test builds nodes with the helpers from Support.h
 * and lets time pass either by physics steps, through Steps, or by frames, through the stage. The
 * two differ once frames are shorter than a step, and the interpolation tests rely on that.
 */
#include "platform/physics/CharacterMover.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/tests/Support.h"

namespace atrium::physics {
namespace {

struct Bodies : testing::Test {
    // The stage member is constructed before this body runs, so the step length is set on a stage
    // that already exists.
    Bodies() { Time::SetFixedDelta(0.02f); }
    void Steps(int count) {
        // The count goes in as a parameter because a coroutine copies its parameters into its own
        // frame, while a capture would live only as long as the lambda object.
        stage.Await([](int steps) -> Task<> { co_await PhysicsSteps(steps); }(count));
    }

    Stage stage;
};

TEST_F(Bodies, FlyByTheFormulaThatClientsPredictWith) {
    Body& ball = AddBall({});
    ball.mass = 0.000125f;
    ball.linearDamping = 2;
    ball.AddForce({0.00025f, 0, 0}, ForceMode::Impulse);
    ball.AddForce({0, 0, 50}, ForceMode::Acceleration);
    // Both forces are already in this starting value: the impulse gives 0.00025 / 0.000125 = 2
    // along x, and the acceleration gives 50 * 0.02 = 1 along z during the first step.
    Vec3 velocity{2, 0, 1}, position;
    for (int step = 0; step < 20; ++step) {
        // The order matters: gravity is added first, then damping scales the sum by 1 - 2 * 0.02 =
        // 0.96, and the position moves by the new velocity. Any other order drifts out of
        // tolerance within the 20 steps.
        velocity = (velocity + Gravity() * 0.02f) * (1 - 2 * 0.02f);
        position += velocity * 0.02f;
    }
    Steps(20);
    EXPECT_CLOSE(ball.Velocity(), velocity, 1e-4f);
    EXPECT_CLOSE(ball.GetNode().Position(), position, 1e-4f);

    // The push acts one unit to the right of the centre of mass, and right crossed with forward
    // points down, so the spin is about negative y. The linear limit is set after the push and
    // must still hold in the next step.
    ball.AddForceAt(kForward * 100.f, ball.WorldCenterOfMass() + kRight, ForceMode::VelocityChange);
    ball.maxLinearVelocity = 3;
    Steps(1);
    EXPECT_NEAR(Length(ball.Velocity()), 3, 1e-4f);
    EXPECT_CLOSE(ball.AngularVelocity(), Vec3(0, -7, 0), 1e-3f);

    ball.SetKinematic(true);
    EXPECT_EQ(ball.Velocity(), Vec3());
}

TEST_F(Bodies, RefuseWhatIsNotFinite) {
    Body& ball = AddBall({1, 2, 3});
    // Without gravity the ball has no reason to move, so its position can be compared exactly.
    ball.useGravity = false;
    ball.AddForce(Vec3(NAN));
    ball.SetVelocity(Vec3(INFINITY));
    ball.MovePosition(Vec3(NAN));
    ball.Get<SphereCollider>()->SetRadius(NAN);
    Steps(3);
    EXPECT_EQ(ball.Position(), Vec3(1, 2, 3));
    // One message for each of the four refused calls: force, velocity, move and radius.
    EXPECT_EQ(stage.log.Count("not finite"), 4);
}

TEST_F(Bodies, ContactsNameTheChildColliderAndReachBothSides) {
    auto& ground = AddGround().GetNode().Add<Witness>();
    Body& body = NodeAt({0, 1, 0}).Add<Body>();
    auto& own = body.GetNode().Add<Witness>();
    AddBoxCollider(body.GetNode().AddChild("Top"), Vec3(0.2f));
    auto& foot = AddBoxCollider(body.GetNode().AddChild("Foot", {0, -0.2f, 0}), {0.4f, 0.2f, 0.4f});
    // Sleep marks the end of the fall, so the checks below see one settled contact.
    ASSERT_TRUE(stage.RunUntil([&] { return body.IsSleeping(); }));

    // The foot is centred 0.2 below the body and is 0.2 high, so its underside is 0.3 below the
    // body's origin.
    EXPECT_NEAR(body.Position().y, 0.3f, 0.003f);
    EXPECT_EQ(ground.Take(), "+Foot");
    EXPECT_EQ(ground.contact.otherBody, &body);
    // The foot falls 0.7 before it lands, and the square root of 2 * 9.81 * 0.7 is about 3.7. The
    // sign is negative because the other body comes down towards the ground.
    EXPECT_NEAR(ground.contact.relativeVelocity.y, -3.8f, 0.3f);
    EXPECT_EQ(own.contact.own, &foot);
    EXPECT_CLOSE(own.contact.points.at(0).normal, kUp, 1e-3f);

    // With the foot ignored, the body sinks until Top, whose underside is 0.1 below the origin,
    // lands instead. Take emptied the witness above, so only this change is heard.
    IgnoreCollision(foot, *ground.Get<Collider>());
    stage.Run(1s);
    EXPECT_EQ(ground.Take(), "-Foot+Top");
    ground.GetNode().Destroy();
    stage.Run(5s);
    EXPECT_LT(body.Position().y, -10);
}

TEST_F(Bodies, RestOnWhatTheyShouldAndFallThroughTheRest) {
    // Each case changes a ball and names the height at which its centre comes to rest, with -1 for
    // a fall through the ground. A scale of 3 gives 0.1 * 3 = 0.3, and a box without size adds
    // nothing to the 0.1. The roof is a groove turned over, with its rims 0.5 below the ball's
    // centre.
    const std::pair<std::function<void(Body&)>, float> cases[] = {
        {[](Body&) {}, 0.1f},
        {[](Body& b) { b.GetNode().SetLocalScale(Vec3(3)); }, 0.3f},
        {[](Body& b) { b.Get<SphereCollider>()->SetRadius(0.008f), b.mass = 0.000125f; }, 0.008f},
        {[](Body& b) { AddBoxCollider(b.GetNode(), {}); }, 0.1f},
        {[](Body& b) { AddMeshCollider(b.GetNode().AddChild("Roof", {0, 0.5f, 0}, Euler(180, 0, 0)), Groove()); },
         0.5f},
        {[](Body& b) { b.SetExcludedLayers(scene::MaskOf(scene::layer::kDefault)); }, -1},
        {[](Body& b) { b.SetDetectsCollisions(false); }, -1},
        {[](Body& b) { b.Get<Collider>()->SetTrigger(); }, -1},
    };
    AddGround();
    for (const auto& [change, height] : cases) {
        Body& ball = AddBall({0, 0.6f, 0});
        // The change comes after two steps, so it meets a body that the simulation already holds.
        Steps(2);
        change(ball);
        stage.Run(2s);
        // A ball that falls through is many metres down after two seconds; the clamp turns any
        // such depth into the -1 of the table.
        EXPECT_NEAR(std::max(ball.Position().y, -1.f), height, 0.004f);
        // The ball goes at once, or the next one would be created above it and land on it.
        ball.GetNode().DestroyNow();
    }
}

TEST_F(Bodies, SurfacesCombine) {
    AddGround().SetSurface(std::make_shared<Surface>(Surface{"Ice", 0, 0}));
    // The ground has 0 for both values and the rubber 0.8 for bounce and 0.2 for friction, so the
    // average gives 0.4 and 0.1, the maximum 0.8 and 0.2, and the product 0 and 0.
    for (auto [mode, bounce, friction] :
         {std::tuple{Combine::Average, 0.4f, 0.1f}, {Combine::Maximum, 0.8f, 0.2f}, {Combine::Multiply, 0.f, 0.f}}) {
        auto surface = std::make_shared<Surface>(Surface{"Rubber", 1, 0.2f, 0.8f, mode, mode});
        Body &ball = AddBall({5, 0.2f, 0}), &puck = NodeAt({0, 0.05f, 0}).Add<Body>();
        ball.Get<Collider>()->SetSurface(surface);
        ball.useGravity = false;
        ball.SetVelocity({0, -4, 0});
        AddBoxCollider(puck.GetNode(), {0.4f, 0.1f, 0.4f}).SetSurface(surface);
        puck.SetVelocity({0, 0, 3});
        // Fifty steps are one second, so friction takes 9.81 * friction from the puck: with 0.1 it
        // slows from 3 to about 2.02.
        Steps(50);
        EXPECT_NEAR(ball.Velocity().y, 4 * bounce, 0.1f);
        EXPECT_NEAR(puck.Velocity().z, 3 - 9.81f * friction, 0.15f);
        for (Body* body : {&ball, &puck}) body->GetNode().DestroyNow();
    }
}

TEST_F(Bodies, ContinuousDetectionBouncesOffAThinMesh) {
    AddMeshCollider(NodeAt({}), Groove());
    Body& ball = AddBall({0.5f, 3, 0}, 0.02f);
    ball.Get<Collider>()->SetSurface(
        std::make_shared<Surface>(Surface{"", 0, 0, 1, Combine::Minimum, Combine::Maximum}));
    ball.detection = Detection::Continuous;
    // At 40 the ball covers 0.8 in one step, twenty times its own diameter, so a test at the end
    // of each step would miss the mesh. The sides slope at 45 degrees, so a full bounce turns down
    // into sideways and sideways into up.
    ball.SetVelocity({0, -40, 0});
    Steps(12);
    EXPECT_GT(ball.Velocity().y, 35) << "down one side, across, and up from the other";
}

TEST_F(Bodies, KinematicMovesPushSleepers) {
    AddGround();
    Body &ball = AddBall({0.5f, 0.1f, 0}), &bat = AddKinematicBody(NodeAt({0, 0.1f, 0}));
    AddBoxCollider(bat.GetNode(), Vec3(0.2f));
    ball.Sleep();
    for (int step = 1; step <= 15; ++step) {
        // A move of 0.04 in a step of 0.02 s is a velocity of 2. The bat's face reaches the ball
        // at x = 0.4 during the eighth step and has to wake it.
        bat.MovePosition({0.04f * float(step), 0.1f, 0});
        Steps(1);
    }
    EXPECT_NEAR(bat.Velocity().x, 2, 1e-3f);
    EXPECT_GT(ball.Velocity().x, 1.5f);
    // With no further MovePosition the bat must stop, not keep its last velocity.
    Steps(2);
    EXPECT_EQ(bat.Velocity(), Vec3());
}

// Neither a kinematic body nor a collider that is off hears of its node's moves: each takes the node's place when it
// turns dynamic or comes on.
TEST_F(Bodies, TakeTheirNodesPlaceWhenTheyTurnDynamicOrComeOn) {
    AddGround();
    Body& crate = AddKinematicBody(NodeAt({0, 1, 0}));
    Collider& box = AddBoxCollider(crate.GetNode(), Vec3(0.2f));
    box.SetEnabled(false);
    Steps(2);
    crate.GetNode().SetPosition({3, 2, 0});
    Steps(2);
    box.SetEnabled(true);
    // No step runs between enabling the box and this ray, so the query itself has to see the new
    // place.
    EXPECT_EQ(Raycast({{3, 5, 0}, -kUp}, 10)->collider, &box);
    crate.useGravity = true;
    crate.SetKinematic(false);
    Steps(1);
    // A body that still kept its old place would be at x = 0. One step of falling takes only about
    // 0.004 from the height of 2.
    EXPECT_NEAR(crate.Position().x, 3, 1e-4f);
    EXPECT_LT(crate.Position().y, 2);
    EXPECT_GT(crate.Position().y, 1.9f);
}

TEST_F(Bodies, InterpolationSmoothsTheNodeAndAWriteStillTeleports) {
    // Four frames make one physics step. At a speed of 1 the node must move 0.005 in each frame,
    // where without smoothing it would jump 0.02 in every fourth.
    stage.frameSeconds = 0.005;
    Body& ball = AddBall({});
    ball.useGravity = false;
    ball.interpolation = Interpolation::Interpolate;
    ball.SetVelocity(kRight);
    stage.Step(10);
    for (int frame = 0; frame < 8; ++frame) {
        float before = ball.GetNode().Position().x;
        stage.Step();
        EXPECT_NEAR(ball.GetNode().Position().x - before, 0.005f, 1e-4f);
    }
    ball.GetNode().SetPosition({0, 5, 0});
    Steps(2);
    // Two steps at a speed of 1 add 0.04 to the x that was written, so the write moved the body
    // and left its velocity alone.
    EXPECT_CLOSE(ball.Position(), Vec3(0.04f, 5, 0), 1e-4f);
}

/// What a flying body carries is placed from the body alone, until anything else moves it: a menu on a pivot, say.
TEST_F(Bodies, WhatTheyCarryIsFoundWhereTheSimulationHasIt) {
    stage.frameSeconds = 0.005;
    Body& ball = AddBall({});
    ball.useGravity = false;
    ball.interpolation = Interpolation::Interpolate;
    Node& pivot = ball.GetNode().AddChild("Pivot", {0, 0.5f, 0});
    Collider& item = AddBoxCollider(pivot.AddChild("Item", {0, 0.25f, 0}), Vec3(0.1f)).SetTrigger();
    auto itemAt = [&](Vec3 point) {
        const std::vector<Ref<Collider>> found = Overlap(Sphere{point, 0.01f});
        return std::ranges::find(found, Ref<Collider>(item)) != found.end();
    };
    ball.SetVelocity({4, 0, 0});
    Steps(10);
    EXPECT_TRUE(itemAt(ball.Position() + Vec3(0, 0.75f, 0)));

    // Between two steps the ball is shown behind where it is; the item is found where the simulation has it.
    stage.Step();
    EXPECT_LT(ball.GetNode().Position().x, ball.Position().x - 1e-3f);
    EXPECT_TRUE(itemAt(ball.Position() + Vec3(0, 0.75f, 0)));

    pivot.SetLocalRotation(Euler(0, 0, 90));
    Steps(3);
    // A quarter turn about z swings the item from 0.25 above the pivot to 0.25 on its negative x
    // side.
    EXPECT_TRUE(itemAt(ball.Position() + Vec3(-0.25f, 0.5f, 0)));
    EXPECT_FALSE(itemAt(ball.Position() + Vec3(0, 0.75f, 0)));
    pivot.SetLocalScale(Vec3(2));
    Steps(3);
    // The doubled box reaches 0.1 along z. The probe at 0.09 would miss one of the old size, which
    // ends at 0.05.
    EXPECT_TRUE(itemAt(ball.Position() + Vec3(-0.5f, 0.5f, 0.09f)));
    // A body that stops being simulated stands where it is shown.
    for (int frame = 0; frame < 4 && ball.Position().x - ball.GetNode().Position().x < 0.03f; ++frame) stage.Step();
    ASSERT_GT(ball.Position().x - ball.GetNode().Position().x, 0.03f);
    ball.SetKinematic(true);
    // Seen from the node, the item starts at x = -0.6, so a probe at -0.59 touches it. Left at the
    // simulated place it would start beyond -0.57, out of the probe's reach.
    EXPECT_TRUE(itemAt(ball.GetNode().Position() + Vec3(-0.59f, 0.5f, 0)));
    ball.GetNode().SetPosition({0, 5, 0});
    stage.Step();
    EXPECT_TRUE(itemAt({-0.5f, 5.5f, 0}));
}

TEST_F(Bodies, FixedJointFollowsAHandUntilItBreaks) {
    Body &hand = AddKinematicBody(NodeAt({})), &load = AddBall({0, 0, 0.5f});
    // This sphere encloses the load's centre, so the load can keep its place only if the joined
    // pair does not push apart.
    AddSphereCollider(hand.GetNode(), 0.6f);
    Ref<FixedJoint> joint = load.GetNode().Add<FixedJoint>();
    joint->Connect(hand);
    for (int step = 1; step <= 45; ++step) {
        hand.GetNode().SetWorldPose({{0, 0.02f * float(step), 0}, Euler(0, 2.f * float(step), 0)});
        Steps(1);
    }
    // After 45 steps the hand is 0.9 up and turned by 90 degrees, which carries the load's offset
    // from z = 0.5 to x = 0.5.
    EXPECT_CLOSE(load.Position(), Vec3(0.5f, 0.9f, 0), 0.01f);

    bool broke = false;
    joint->OnBroken.Add([&] { broke = true; });
    joint->breakForce = 100;
    load.AddForce(kUp * 1000.f);
    Steps(2);
    // The joint is held by a Ref because breaking removes it, and the Ref must then read as empty.
    EXPECT_TRUE(broke && !joint);
}

TEST_F(Bodies, WalkerClimbsAStepStopsAtAWallAndFeelsTheCeiling) {
    AddGround();
    AddBoxCollider(NodeAt({0, 0.15f, 2}), {2, 0.3f, 2});
    AddBoxCollider(NodeAt({0, 1, 3}), {2, 2, 1});
    AddBoxCollider(NodeAt({0, 3, 0}), {9, 1, 9});
    auto& mover = NodeAt({}).Add<CharacterMover>();
    auto walk = [&](Vec3 velocity) {
        for (int step = 0; step < 100; ++step) {
            // The ground is checked before the velocity is set, and both come before each step.
            mover.CheckForGround();
            mover.SetVelocity(velocity);
            Steps(1);
        }
    };
    walk(kForward * 2.f);
    // Two seconds at a speed of 2 would reach z = 4, but the wall's face is at 2.5 and stops the
    // walker 0.25 short of it, standing on the step's top at 0.3.
    EXPECT_CLOSE(mover.GetNode().Position(), Vec3(0, 0.3f, 2.25f), 0.02f);
    EXPECT_TRUE(mover.IsGrounded() && !mover.HitCeiling());

    mover.SetExtendSensorRange(false);
    walk(kUp);
    EXPECT_TRUE(!mover.IsGrounded() && mover.HitCeiling());
}

}  // namespace
}  // namespace atrium::physics

/*
 * Checks the collision side of world objects on a simulated physics stage: vector rounding, the
 * velocity change a racket handler computes, a handler's busy period, preset components, the
 * look-ahead sweep and the list of bodies in a container. Tests that need objects build them on
 * the stage, call the component directly or let time run, then compare the outcome with fixed
 * numbers. Nodes and bodies come from the shared fixture, so the order of stage steps and calls
 * within a test is part of what it checks.
 */
#include "platform/physics/Body.h"
#include "platform/toolkit/follow/Followers.h"
#include "platform/toolkit/grab/Interactable.h"
#include "world/interaction/rig/XRRig.h"
#include "world/objects/PhysicParts.h"
#include "world/objects/colliders/TriggerCollider.h"
#include "world/objects/collision/CollisionHandlers.h"
#include "world/objects/collision/PreCollisionCheck.h"
#include "world/objects/components/RigidbodyContainer.h"
#include "world/objects/components/StickySurface.h"
#include "world/objects/tests/Support.h"

namespace atrium::objects {
namespace {

using Collision = PhysicsStage;

TEST_F(Collision, VectorsRoundHalvesToTheEvenNeighbour) {
    const struct {
        Vec3 in;
        int places;
        Vec3 out;
    } cases[] = {
        {{2.5f, 3.5f, -2.5f}, 0, {2, 4, -2}},
        {{0.00045f, 0, 0}, 3, {0, 0, 0}},
        {{0.002f, 0, 0}, 3, {0.002f, 0, 0}},
        {{1.23456789f, -0.0000004f, 7}, 6, {1.234568f, 0, 7}},
    };
    for (const auto& [in, places, out] : cases)
        EXPECT_CLOSE(BaseCollisionHandler::RoundVector3(in, places), out, 1e-6f);
}

TEST_F(Collision, ARacketReflectsWithinItsCaps) {
    Node& racket = NodeAt({}, "Racket");
    // The quarter turn tells the two frames apart: the stored normal is still kForward, so it is
    // local, while n below is the same direction in the world.
    racket.SetRotation(Euler(0, 90, 0));
    physics::Collider& face = physics::AddBoxCollider(racket.AddChild("Face"), {0.2f, 0.3f, 0.02f});
    face.SetSurface(std::make_shared<physics::Surface>(physics::Surface{.dynamicFriction = 0, .bounciness = 0.9f}));
    auto& component =
        racket.AddChild("Handle").Add<PhysicRacket>([&](PhysicRacket& made) { made.hittingSurfaceCollider = face; });
    stage.Step();
    // The component has switched itself off after its first step, yet its normal stays readable
    // and the handler still works from it.
    EXPECT_FALSE(component.IsEnabled());
    EXPECT_CLOSE(component.HittingSurfaceNormal(), kForward, 1e-5f);
    RacketCollisionHandler handler(component);
    const Vec3 n = racket.Forward();
    const physics::Surface ball{.staticFriction = 0.2f, .dynamicFriction = 0.4f, .bounciness = 0.1f};

    // Head on: -0.6 of the velocity, capped at 9 m/s.
    EXPECT_CLOSE(handler.CalculateCollisionVelocityChange(-20.f * n, ball, 0), n * 9.f, 1e-4f);
    EXPECT_CLOSE(handler.CalculateCollisionVelocityChange(-10.f * n, ball, 0), n * 6.f, 1e-4f);
    // The velocity is the same as in the line before; only the third argument differs, and 1.5
    // brings the change down from 6 to 0.0075.
    EXPECT_CLOSE(handler.CalculateCollisionVelocityChange(-10.f * n, ball, 1.5f), n * 0.0075f, 1e-5f);
    // Friction takes |vn| × friction off the tangential part: static below 0.1 m/s, dynamic above.
    const Vec3 side = kUp;
    // Dynamic case: the normal speed is 1, so friction takes 1 × 0.4 off the sideways 2 and leaves
    // 1.6. After the common factor 0.8 the result is 1.28 sideways and 0.6 along the normal, the
    // same 0.6 as head on.
    EXPECT_CLOSE(handler.CalculateCollisionVelocityChange(-1.f * n + 2.f * side, ball, 0),
                 0.8f * (side * (2 - 0.4f) + 0.75f * n), 1e-4f);
    // Static case: the whole speed is only 0.05 m/s, so 0.2 applies and 0.03 × 0.2 = 0.006 comes
    // off the sideways 0.04.
    EXPECT_CLOSE(handler.CalculateCollisionVelocityChange(-0.03f * n + 0.04f * side, ball, 0),
                 0.8f * (side * (0.04f - 0.03f * 0.2f) + 0.0225f * n), 1e-5f);
    EXPECT_EQ(handler.GetPriority(), 1);
    EXPECT_EQ(DefaultCollisionHandler().GetPriority(), 0);
}

TEST_F(Collision, AHandlerIsBusyForATenthOfASecond) {
    DefaultCollisionHandler handler;
    EXPECT_FALSE(handler.HasProcessedCollisionRecently());
    handler.MarkCollisionAsProcessed();
    EXPECT_TRUE(handler.HasProcessedCollisionRecently());
    // 120 ms is just past the tenth of a second, so the mark has lapsed without anyone clearing
    // it.
    stage.Run(120ms);
    EXPECT_FALSE(handler.HasProcessedCollisionRecently());
    // A contact without data yields the zero vector.
    EXPECT_EQ(BaseCollisionHandler::GetCollisionHitPosition({}), Vec3());
}

TEST_F(Collision, APresetAppliedTwiceAddsItsBehavioursOnce) {
    Node& top = NodeAt({});
    top.Add<physics::Body>();
    const PhysicPresetSettings::Additional all{
        .isSticky = true, .isMoving = true, .floating = 0.002f, .isContainer = true};
    AddAdditionalComponents(top, all);
    AddAdditionalComponents(top, all);
    EXPECT_EQ(top.GetAll<StickySurface>().size(), 1u);
    EXPECT_EQ(top.GetAll<RigidbodyContainer>().size(), 1u);
    ASSERT_EQ(top.GetAll<AddConstantForce>().size(), 1u);
    EXPECT_EQ(top.Get<AddConstantForce>()->direction.y, 0.002f);
}

TEST_F(Collision, SweepsLookAheadByTheirSpeedAndAskEachRootOnce) {
    physics::Body& body = AddBall({0, 1, 0});
    auto& check = body.GetNode().Add<PreCollisionCheck>();
    EXPECT_EQ(check.layersToCheck, scene::MaskOf(scene::layer::kDefault));
    // Not grabbed, the reach is a quarter of the speed: 4 × 0.25 = 1. Grabbed, 0.1 is added, so
    // 0.02 gives 0.105 and an object at rest still looks 0.1 ahead.
    EXPECT_NEAR(check.SweepDistance(4), 1, 1e-6f);
    check.SetGrabbed(true);
    EXPECT_NEAR(check.SweepDistance(0.02f), 0.105f, 1e-6f);
    EXPECT_NEAR(check.SweepDistance(0), 0.1f, 1e-6f);

    Node& other = NodeAt({2, 1, 0}, "Other");
    physics::Collider& near = physics::AddBoxCollider(other.AddChild("Near"), Vec3(0.1f));
    physics::Collider& far = physics::AddBoxCollider(other.AddChild("Far"), Vec3(0.1f));
    physics::Collider& third = physics::AddBoxCollider(NodeAt({3, 1, 0}, "Third"), Vec3(0.1f));
    physics::Collider& own = *body.Get<physics::Collider>();
    // Four hits shrink to two roots: Far and Near both hang under Other and count once, and the
    // ball's own collider is left out.
    const physics::Hit hits[] = {{far, {}, {}, 0.5f}, {third, {}, {}, 0.4f}, {near, {}, {}, 0.2f}, {own, {}, {}, 0}};
    const auto roots = check.HitTransforms(hits);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0].Get(), &other);
    EXPECT_EQ(roots[1].Get(), &third.GetNode());
}

TEST_F(Collision, ASweepEndsWhenItsObjectRests) {
    AddGround();
    physics::Body& body = AddBall({0, 0.1f, 0});
    auto& check = body.GetNode().Add<PreCollisionCheck>();
    stage.Step();
    body.SetVelocity({1, 0, 0});
    stage.Step(2);
    check.StartNonKinematicCheck();
    stage.Step(2);
    EXPECT_TRUE(check.IsSweeping());
    // Turning kinematic is what ends the sweep here; nobody calls the stop method.
    body.SetKinematic(true);
    stage.Run(200ms);
    EXPECT_FALSE(check.IsSweeping());
    // Two starts need only one stop.
    check.StartNonKinematicCheck();
    check.StartNonKinematicCheck();
    check.StopNonKinematicCheck();
    EXPECT_FALSE(check.IsSweeping());
}

TEST_F(Collision, AContainerCarriesOnlyWhatIsNearWhileHeld) {
    Node& tray = physics::AddBoxCollider(NodeAt({}, "Tray"), {0.4f, 0.02f, 0.3f}).GetNode();
    tray.Add<physics::Body>().SetKinematic(true);
    tray.Add<toolkit::Interactable>();
    auto& container = tray.Add<RigidbodyContainer>();
    physics::Body& near = AddBall({0, 0.2f, 0});
    physics::Body& far = AddBall({1.5f, 0.2f, 0});
    stage.Step();
    container.AddRigidbody(near);
    // Adding the same body again changes nothing, so three calls leave two entries.
    container.AddRigidbody(near);
    container.AddRigidbody(far);
    EXPECT_EQ(container.Count(), 2u);

    // Not held: a turn carries nothing.
    interaction::LocomotionCallbacks::Current().OnPlayerRotationStarted(Pose{});
    EXPECT_EQ(container.Count(), 2u);
    container.RemoveRigidbody(far);
    EXPECT_EQ(container.Count(), 1u);
    EXPECT_TRUE(container.Holds(near));
}

}  // namespace
}  // namespace atrium::objects

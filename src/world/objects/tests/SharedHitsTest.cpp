// Two clients share hits: a throw takes the ball in its way before it touches it, a racket reflects what it strikes,
// and a ball that falls is put back by its owner for both.

#include "foundation/core/colliders/TagComponent.h"
#include "platform/physics/Physics.h"
#include "world/objects/colliders/TriggerCollider.h"
#include "world/objects/collision/CollisionHandlers.h"
#include "world/objects/components/Respawnable.h"
#include "world/objects/templates/PhysicsTools.h"
#include "world/objects/tests/PhysicsParty.h"

namespace atrium::objects::test {
namespace {

class SharedHits : public PhysicsParty {
protected:
    SharedHits() {
        for (Guest* guest : {&a, &b}) {
            guest->Use();
            scene::RegisterTemplate("RespawnBall", [](scene::Node& root) {
                BuildPhysicsBall(root);
                root.Find("Ball_PHYS01")->Add<core::TagComponent>().AddTag(room::IRespawnable::kTag);
                root.Add<Respawnable>().SetRespawnPoint({0, 1, 0}, {});
            });
        }
    }
    /// Lets the ball go with that velocity, as a throw of its owner's hand would, and starts its sweeps.
    void Throw(Guest& guest, int id, Vec3 velocity) {
        PhysicObject& ball = BallOf(guest, id);
        ball.SetKinematicState(false);
        ball.ActivatePhysics();
        ball.Rigidbody()->SetVelocity(velocity);
        ball.StartNonKinematicPreCollisionCheck(false);
    }
    /// The forces that reach a client's copy of an object.
    int CountForces(Guest& guest, int id, std::vector<double>& times) {
        guest.Use();
        PhysicObject& object = BallOf(guest, id);
        object.GetPhysicSync()->OnForceAtPositionReceived.Add(
            &object, [&times](Vec3, Vec3, int, int) { times.push_back(Time::Now()); });
        return 0;
    }
};

TEST_F(SharedHits, AThrowTakesTheBallInItsWayAndPushesItWithHalfItsSpeedForBoth) {
    // The resting ball stands in the air, as a still physics object does until something moves it.
    const int thrown = SpawnBall(a, {0, 1, 0});
    const int resting = SpawnBall(b, {1.6f, 1, 0});
    Run(0.5s);
    a.Use();
    EXPECT_FALSE(BallOf(a, resting).IsMine());
    std::vector<double> onA, onB;
    CountForces(a, resting, onA);
    CountForces(b, resting, onB);

    Throw(a, thrown, {4, 2, 0});
    // The sweep looks a metre ahead: A owns the other ball before the two touch.
    bool ownedBeforeContact = false;
    for (int frame = 0; frame < 40 && onA.empty(); ++frame) {
        Run(0.02s);
        a.Use();
        const float gap = Distance(BallOf(a, thrown).GetNode().Position(), BallOf(a, resting).GetNode().Position());
        if (gap > 0.25f && BallOf(a, resting).IsMine()) ownedBeforeContact = true;
    }
    EXPECT_TRUE(ownedBeforeContact);
    Run(0.04s);
    a.Use();
    // Half of the 4 m/s across.
    const Vec3 pushed = BallOf(a, resting).Rigidbody()->Velocity();
    EXPECT_GT(pushed.x, 1.5f);
    EXPECT_LT(pushed.x, 2.5f);
    Run(0.5s);
    ASSERT_EQ(onA.size(), 1u) << "one hit, once, on every client";
    EXPECT_EQ(onB.size(), 1u);
    for (int i = 0; i < 60 && (a.Use(), Length(BallOf(a, resting).Rigidbody()->Velocity()) > 0.01f); ++i) Run(0.1s);
    Run(0.5s);
    a.Use();
    const Vec3 rest = BallOf(a, resting).GetNode().Position();
    EXPECT_GT(rest.x, 2.2f);
    b.Use();
    EXPECT_FALSE(BallOf(b, resting).IsMine());
    EXPECT_LT(Distance(BallOf(b, resting).GetNode().Position(), rest), 0.1f);
}

TEST_F(SharedHits, ARacketReflectsABallOffItsFaceWithinNineMetresASecond) {
    const int racket = Spawn(a, kPhysicsRacketTemplate, {0, 0.5f, 0});
    const int ball = SpawnBall(a, {0, 0.72f, 0.6f});
    Run(0.5s);
    a.Use();
    PhysicObject& paddle = BallOf(a, racket);
    ASSERT_TRUE(dynamic_cast<RacketCollisionHandler*>(paddle.CollisionHandler()));
    PhysicObject& target = BallOf(a, ball);
    target.ActivatePhysics();
    target.SetKinematicState(false);
    target.Rigidbody()->useGravity = false;
    std::vector<double> forces;
    CountForces(b, ball, forces);
    // The paddle swings forward through the ball, its face first.
    a.Use();
    const Ref<physics::Body> body = paddle.Rigidbody();
    for (int step = 0; step < 20 && forces.empty(); ++step) {
        a.Use();
        body->MovePosition(body->Position() + Vec3(0, 0, 0.1f));
        Run(0.02s);
    }
    ASSERT_FALSE(forces.empty());
    Run(0.1s);
    a.Use();
    const Vec3 flight = target.Rigidbody()->Velocity();
    EXPECT_GT(flight.z, 1);
    EXPECT_LE(Length(flight), RacketCollisionHandler::kMaxVelocityChange + 5.f + 0.01f);
}

TEST_F(SharedHits, WhenTheThrowerLeavesMidFlightTheMasterCarriesOnTheMotion) {
    // The master spawns what users pull from the list; the thrower owns it by then.
    const int id = SpawnBall(a, {0, 1, 0});
    Run(0.5s);
    b.Use();
    BallOf(b, id).ForceTransferOwnership();
    Run(0.3s);
    b.Use();
    ASSERT_TRUE(BallOf(b, id).IsMine());
    Throw(b, id, {3, 5, 0});
    Run(0.2s);
    b.Use().LeaveRoom(false);
    b.frozen = true;
    Run(0.1s);
    a.Use();
    PhysicObject& ball = BallOf(a, id);
    const Vec3 atLeave = ball.GetNode().Position();
    Run(1.5s);
    a.Use();
    EXPECT_TRUE(ball.IsMine());
    EXPECT_FALSE(ball.Rigidbody()->IsKinematic());
    EXPECT_GT(ball.GetNode().Position().x, atLeave.x + 1) << "it flew on";
    EXPECT_LT(ball.GetNode().Position().y, 0.3f) << "and fell to the floor";
}

TEST_F(SharedHits, ARacketPassesThroughATableForGood) {
    const int racket = Spawn(a, kPhysicsRacketTemplate, {0, 1, 0});
    Run(0.5s);
    a.Use();
    PhysicRacket& paddle = *BallOf(a, racket).GetNode().GetInChildren<PhysicRacket>();
    physics::Collider& face = *paddle.HittingSurfaceCollider();
    scene::Node& table = scene::Node::Create("Table");
    table.SetPosition(face.GetNode().Position() + Vec3(0, 0.25f, 0));
    physics::Collider& top = physics::AddBoxCollider(table, {1, 0.04f, 1});
    Run(0.1s);
    a.Use();
    EXPECT_TRUE(physics::IsCollisionIgnored(face, top));
    EXPECT_TRUE(paddle.proximityTrigger->IsIgnored(top));
    EXPECT_TRUE(face.IsEnabled()) << "it was out for a step only";
}

TEST_F(SharedHits, ABallThatFallsOnAnotherClientIsPutBackByItsOwner) {
    const int id = Spawn(a, "RespawnBall", {2, 1, 0});
    Run(0.5s);
    b.Use();
    Respawnable& onB = b.At<Respawnable>(id);
    onB.Respawn();
    Run(0.3s);
    a.Use();
    Respawnable& onA = a.At<Respawnable>(id);
    EXPECT_EQ(onA.Respawns(), 1);
    const auto across = [](Vec3 at) { return Length(Vec3(at.x, 0, at.z)); };
    EXPECT_LT(across(onA.GetNode().Position()), 0.01f);
    Run(1.5s);
    a.Use();
    const Vec3 there = onA.GetNode().Position();
    b.Use();
    EXPECT_EQ(onB.Respawns(), 0);
    EXPECT_LT(Distance(onB.GetNode().Position(), there), 0.05f);

    // Two triggers within the cooldown are one respawn; a request to a client that does not own it moves nothing.
    a.Use();
    onA.Respawn();
    onA.Respawn();
    EXPECT_EQ(onA.Respawns(), 2);
    b.Use();
    relay::View::Of(onB)->Call(relay::Actor{b.Use().Me().ActorNumber()}, "OwnerReceivedRespawnRequest");
    Run(0.3s);
    b.Use();
    EXPECT_EQ(onB.Respawns(), 0);
}

}  // namespace
}  // namespace atrium::objects::test

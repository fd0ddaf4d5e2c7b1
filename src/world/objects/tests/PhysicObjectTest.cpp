#include <cmath>
#include <limits>

#include "world/interaction/buttons/Button.h"
#include "world/objects/sync/ForcePacket.h"
#include "world/objects/tests/PhysicsParty.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::objects::test {
namespace {

using relay::Target;

class PhysicObjects : public PhysicsParty {
protected:
    /// Lets the ball go from where it is with that velocity, as a throw of its owner's hand would.
    void Throw(Guest& guest, int id, Vec3 velocity) {
        PhysicObject& ball = BallOf(guest, id);
        ball.SetKinematicState(false);
        ball.ActivatePhysics();
        ball.Rigidbody()->SetVelocity(velocity);
    }
    int ActorOf(Guest& guest) { return guest.Use().Me().ActorNumber(); }
};

TEST_F(PhysicObjects, TheOwnerSimulatesAThrowAndTheOtherFollowsIt) {
    const int id = SpawnBall(a, {0, 1.5f, 0});
    Run(0.5s);
    PhysicObject& ofA = BallOf(a, id);
    PhysicObject& ofB = BallOf(b, id);
    EXPECT_TRUE(ofA.IsActivePhysicsObject());
    EXPECT_TRUE(ofB.IsActivePhysicsObject());
    EXPECT_TRUE(ofA.PhysicsEnabled());
    EXPECT_EQ(ofA.PresetKey(), "PHYS01");
    EXPECT_EQ(ofB.PresetKey(), "PHYS01");

    Throw(a, id, {2, 3, 0});
    // The other sees the same flight, a few sends behind.
    std::vector<Vec3> flight;
    float farthest = 0;
    for (int frame = 0; frame < 50; ++frame) {
        Run(0.02s);
        a.Use();
        flight.push_back(ofA.GetNode().Position());
        b.Use();
        EXPECT_TRUE(ofB.Rigidbody()->IsKinematic());
        if (frame < 10) continue;
        float nearest = std::numeric_limits<float>::max();
        for (size_t i = flight.size() > 12 ? flight.size() - 12 : 0; i < flight.size(); ++i)
            nearest = std::min(nearest, glm::distance(ofB.GetNode().Position(), flight[i]));
        farthest = std::max(farthest, nearest);
    }
    EXPECT_LT(farthest, 0.1f);
    EXPECT_GT(flight.back().x, 1.f);
    // Once its owner holds it still, the other has it in the same place.
    a.Use();
    ofA.SetKinematicState(true);
    Run(0.5s);
    a.Use();
    const Vec3 rest = ofA.GetNode().Position();
    b.Use();
    EXPECT_LT(glm::distance(ofB.GetNode().Position(), rest), 0.01f);
}

// A ball held still stops sending; wherever its owner puts it next, and once its sending is switched back on, the
// other has it there.
TEST_F(PhysicObjects, ABallAtRestIsFollowedWhereverItsOwnerPutsIt) {
    const int id = SpawnBall(a, {0, 1.5f, 0});
    Run(1s);
    const auto put = [&](Vec3 to) {
        a.Use();
        BallOf(a, id).GetNode().SetPosition(to);
        Run(0.5s);
        b.Use();
        return glm::distance(BallOf(b, id).GetNode().Position(), to);
    };
    EXPECT_LT(put({1, 1.2f, 0}), 0.01f);
    EXPECT_LT(put({1, 1.2f, 0.5f}), 0.01f);
    a.Use();
    SmoothSync& sync = *BallOf(a, id).Get<SmoothSync>();
    sync.SetSerialization(false);
    Run(0.5s);
    a.Use();
    BallOf(a, id).GetNode().SetPosition({-1, 1.2f, 0});
    sync.SetSerialization(true);
    EXPECT_LT(put({-1, 1.2f, 0}), 0.01f);
}

// A finger could not follow a thrown ball: its toggle's trigger is out of the world while it flies, and back once it
// is held.
TEST_F(PhysicObjects, AThrownBallsToggleIsOutOfReachWhileItFlies) {
    const int id = SpawnBall(a, {0, 1.5f, 0});
    Run(0.5s);
    const auto pressable = [&] {
        a.Use();
        return BallOf(a, id).physicsButton->Get<physics::Collider>()->IsEnabled();
    };
    EXPECT_TRUE(pressable());
    Throw(a, id, {2, 3, 0});
    for (int frame = 0; frame < 20; ++frame) {
        Run(0.02s);
        EXPECT_FALSE(pressable()) << "at frame " << frame << ", going " << BallOf(a, id).Rigidbody()->Velocity().x;
    }
    a.Use();
    BallOf(a, id).SetKinematicState(true);
    Run(0.1s);
    EXPECT_TRUE(pressable());
}

TEST_F(PhysicObjects, ACatchTakesTheOwnershipAndTheCatcherCarriesOnTheFlight) {
    const int id = SpawnBall(a, {0, 1.5f, 0});
    Run(0.5s);
    Throw(a, id, {3, 4, 0});
    Run(0.2s);
    b.Use();
    BallOf(b, id).ForceTransferOwnership();
    Run(0.3s);
    PhysicObject& ofB = BallOf(b, id);
    b.Use();
    EXPECT_TRUE(ofB.IsMine());
    EXPECT_FALSE(ofB.Rigidbody()->IsKinematic());
    EXPECT_GT(ofB.Rigidbody()->Velocity().x, 2.f);
    a.Use();
    EXPECT_FALSE(BallOf(a, id).IsMine());
    EXPECT_TRUE(BallOf(a, id).Rigidbody()->IsKinematic());
}

TEST_F(PhysicObjects, CallsThatAPeerMayNotMakeAreDropped) {
    const int id = SpawnBall(a);
    Run(0.5s);
    const int actorOfA = ActorOf(a);
    b.Use();
    relay::View& view = b.At<relay::View>(id);
    int requests = 0, forces = 0;
    a.Use();
    PhysicSync& sync = a.At<PhysicSync>(id);
    sync.OnOwnershipRequested.Add([&](bool, int) { ++requests; });
    sync.OnForceAtPositionReceived.Add([&](Vec3, Vec3, int, int) { ++forces; });

    b.Use();
    const int actorOfB = ActorOf(b);
    view.Call(Target::Others, "Receive_PhysicChange", false);
    view.Call(Target::Others, "Receive_PhysicKey", std::string("PHYS99"));
    view.Call(Target::Others, "Receive_UpdateFromOwner", true, false, false);
    view.Call(Target::Owner, "CheckTransferOwnership", true, actorOfA);
    const Bytes force = ForcePacket{{1, 0, 0}, {}}.Encode();
    view.Call(Target::All, "Receive_ForceAtPosition", force, 3, actorOfB);
    view.Call(Target::All, "Receive_ForceAtPosition", force, 0, actorOfA);
    view.Call(Target::All, "Receive_ForceAtPosition", Bytes(10), 0, actorOfB);
    Run(0.3s);

    a.Use();
    PhysicObject& ofA = BallOf(a, id);
    EXPECT_TRUE(ofA.PhysicsEnabled());
    EXPECT_EQ(ofA.PresetKey(), "PHYS01");
    EXPECT_TRUE(ofA.IsActivePhysicsObject());
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(forces, 0);
    EXPECT_TRUE(ofA.IsMine());

    // The same from the owner reach the other.
    a.Use();
    sync.Send_PhysicChange(false);
    Run(0.2s);
    b.Use();
    EXPECT_FALSE(BallOf(b, id).PhysicsEnabled());
}

TEST_F(PhysicObjects, ANonOwnerIgnoresARequestForWhatItDoesNotOwn) {
    const int id = SpawnBall(a);
    Run(0.5s);
    int requests = 0;
    b.Use();
    b.At<PhysicSync>(id).OnOwnershipRequested.Add([&](bool, int) { ++requests; });
    a.Use();
    a.At<relay::View>(id).Call(Target::Others, "CheckTransferOwnership", true, ActorOf(a));
    Run(0.3s);
    EXPECT_EQ(requests, 0);
    b.Use();
    EXPECT_FALSE(BallOf(b, id).IsMine());
}

TEST_F(PhysicObjects, AnUnansweredRequestExpiresAndAHolderAsksAgain) {
    const int id = SpawnBall(a);
    Run(0.5s);
    a.Use();
    PhysicSync& owner = a.At<PhysicSync>(id);
    // An owner that does not answer.
    owner.OnOwnershipRequested.Clear();
    int requests = 0;
    owner.OnOwnershipRequested.Add([&](bool, int) { ++requests; });

    b.Use();
    PhysicSync& asker = b.At<PhysicSync>(id);
    asker.Send_GrabStateChange(true);
    asker.Send_OwnershipRequest(true);
    asker.Send_OwnershipRequest(true);
    Run(0.5s);
    EXPECT_EQ(requests, 1);
    a.Use();
    EXPECT_TRUE(owner.PendingRequester().first);
    b.Use();
    EXPECT_TRUE(asker.HasOwnershipRequestAlreadyBeenSent());

    Run(0.7s);
    // Both records lapsed after a second, and the holder asked again, which the owner takes up.
    EXPECT_EQ(requests, 2);
    a.Use();
    EXPECT_TRUE(owner.PendingRequester().first);

    b.Use();
    asker.Send_GrabStateChange(false);
    // A client that no longer holds it lets its request lapse.
    Run(1.2s);
    EXPECT_EQ(requests, 2);
    a.Use();
    EXPECT_FALSE(owner.PendingRequester().first);
}

TEST_F(PhysicObjects, AHolderWhoLeavesHasLetGo) {
    const int id = SpawnBall(a);
    Run(0.5s);
    b.Use();
    b.At<PhysicSync>(id).Send_GrabStateChange(true);
    Run(0.2s);
    a.Use();
    EXPECT_TRUE(BallOf(a, id).IsGrabbedByOtherClient());
    EXPECT_TRUE(a.At<PhysicSync>(id).IsGrabbedByOtherClient());

    b.Use().LeaveRoom(false);
    Run(0.5s);
    a.Use();
    EXPECT_FALSE(BallOf(a, id).IsGrabbedByOtherClient());
    EXPECT_FALSE(a.At<PhysicSync>(id).IsGrabbedByOtherClient());
}

TEST_F(PhysicObjects, AForceReachesEveryClientAndIsAppliedByTheHitter) {
    const int id = SpawnBall(a);
    Run(0.5s);
    Throw(a, id, {0, 0, 0});
    Run(0.1s);
    b.Use();
    PhysicObject& ofB = BallOf(b, id);
    int forcesOnA = 0;
    a.Use();
    a.At<PhysicSync>(id).OnForceAtPositionReceived.Add([&](Vec3, Vec3, int, int) { ++forcesOnA; });
    b.Use();
    // B's ball is followed, so it is passive here until the hit; the hitter's ball sends.
    b.At<PhysicSync>(id).Send_ForceAtPositionToAllClients({0, 0, 5}, {}, 2, ActorOf(b));
    Run(0.5s);
    EXPECT_EQ(forcesOnA, 1);
    b.Use();
    EXPECT_FALSE(ofB.IsMine());
    // B asks for the ball as a hitter would, and applies the force once it has it.
    ofB.ForceTransferOwnership();
    b.At<PhysicSync>(id).Send_ForceAtPositionToAllClients({0, 0, 5}, {}, 2, ActorOf(b));
    Run(0.3s);
    b.Use();
    EXPECT_TRUE(ofB.IsMine());
    EXPECT_GT(ofB.Rigidbody()->Velocity().z, 3.f);
}

TEST_F(PhysicObjects, AtTwiceTheSizeABallWeighsEightTimesAsMuchAndIsALittleMoreDamped) {
    const int id = SpawnBall(a);
    Run(0.5s);
    a.Use();
    PhysicObject& ball = BallOf(a, id);
    const float mass = ball.Rigidbody()->mass;
    EXPECT_NEAR(mass, 0.22f * 0.22f * 0.22f * 1000, 0.05f);
    EXPECT_NEAR(ball.Rigidbody()->linearDamping, 0.1f, 1e-6f);
    ball.GetNode().SetLocalScale(Vec3(2));
    Run(0.5s);
    a.Use();
    EXPECT_NEAR(ball.Rigidbody()->mass / mass, 8, 1e-3f);
    EXPECT_NEAR(ball.Rigidbody()->linearDamping, 0.1f * std::pow(8.f, 0.05f), 1e-6f);

    // A flat box has no volume: it keeps its mass, and a damping that is a number.
    ball.GetNode().SetLocalScale({2, 0, 2});
    Run(0.5s);
    a.Use();
    EXPECT_NEAR(ball.Rigidbody()->mass / mass, 8, 1e-3f);
    EXPECT_TRUE(std::isfinite(ball.Rigidbody()->linearDamping));
    EXPECT_GE(ball.Rigidbody()->linearDamping, 0.05f);
}

TEST_F(PhysicObjects, CollisionPausesEndWithTheLastAndAHoldersPauseReachesTheOthersForAMoment) {
    const int id = SpawnBall(a);
    Run(0.5s);
    a.Use();
    PhysicObject& ofA = BallOf(a, id);
    PhysicsStateHandler& owner = *ofA.GetCurrentStateHandler();
    physics::Body& body = *ofA.Rigidbody();
    // A teleport, then a turn, overlapping.
    owner.DisableCollisionDetection();
    owner.DisableCollisionDetection();
    owner.EnableCollisionDetectionWithDelay(0);
    EXPECT_FALSE(body.DetectsCollisions());
    owner.EnableCollisionDetectionWithDelay(0);
    EXPECT_TRUE(body.DetectsCollisions());

    // A pause cancels a pending re-enable.
    owner.DisableCollisionDetection();
    owner.EnableCollisionDetectionWithDelay(250);
    Run(0.1s);
    a.Use();
    owner.DisableCollisionDetection();
    Run(0.4s);
    a.Use();
    EXPECT_FALSE(body.DetectsCollisions());
    owner.ResetCollisionReEnableCount();
    owner.EnableCollisionDetectionWithDelay(0);
    EXPECT_TRUE(body.DetectsCollisions());

    // A client that does not own it does not count: any re-enable ends its pauses.
    b.Use();
    PhysicsStateHandler& follower = *BallOf(b, id).GetCurrentStateHandler();
    follower.DisableCollisionDetection();
    follower.DisableCollisionDetection();
    EXPECT_EQ(follower.CollisionReEnableCount(), 0);
    follower.EnableCollisionDetectionWithDelay(0);
    EXPECT_TRUE(BallOf(b, id).Rigidbody()->DetectsCollisions());

    // The owner's pause reaches the other, whose copy touches nothing for a quarter of a second.
    a.Use();
    a.At<PhysicSync>(id).Send_TemporarilyPauseCollision();
    Run(0.1s);
    b.Use();
    EXPECT_FALSE(BallOf(b, id).Rigidbody()->DetectsCollisions());
    Run(0.3s);
    b.Use();
    EXPECT_TRUE(BallOf(b, id).Rigidbody()->DetectsCollisions());
}

TEST_F(PhysicObjects, ALateJoinerAsksTheOwnerAndTakesItsModeAndPreset) {
    const int id = SpawnBall(a);
    Run(0.5s);
    a.Use();
    // The owner holds it and has switched its physics off.
    a.At<PhysicSync>(id).Send_GrabStateChange(true);
    BallOf(a, id).TogglePhysics();
    EXPECT_FALSE(BallOf(a, id).PhysicsEnabled());
    Run(0.2s);

    Guest& c = Join();
    Run(0.5s);
    c.Use();
    PhysicObject& ofC = BallOf(c, id);
    EXPECT_EQ(ofC.PresetKey(), "PHYS01");
    EXPECT_TRUE(ofC.IsActivePhysicsObject());
    EXPECT_FALSE(ofC.PhysicsEnabled());
    EXPECT_TRUE(ofC.IsGrabbedByOtherClient());
    EXPECT_TRUE(ofC.Rigidbody()->IsKinematic());
    EXPECT_FALSE(ofC.IsMine());

    // A saved state reaches only the master.
    ofC.SetSaveState(Value::Array{Value(true)});
    Run(0.2s);
    c.Use();
    EXPECT_FALSE(ofC.PhysicsEnabled());
    EXPECT_EQ(ofC.GetSaveState(), Value::Array{Value(false)});
}

TEST_F(PhysicObjects, AForceWhoseOwnershipNeverCameIsDroppedAndDoesNotFireLater) {
    const int id = SpawnBall(a);
    Run(0.5s);
    Throw(a, id, {});
    Run(0.1s);
    a.Use();
    PhysicSync& owner = a.At<PhysicSync>(id);
    // An owner that does not hand it over for now.
    owner.OnOwnershipRequested.Clear();
    b.Use();
    PhysicObject& ofB = BallOf(b, id);
    ofB.ForceTransferOwnership();
    b.At<PhysicSync>(id).Send_ForceAtPositionToAllClients({0, 0, 50}, {}, 2, ActorOf(b));
    Run(1.5s);

    // Later it changes hands; the stale hit must not fire then.
    a.Use();
    const int actorOfB = ActorOf(b);
    a.Use();
    owner.TransferOwnershipToPlayer(actorOfB, true);
    Run(0.5s);
    b.Use();
    EXPECT_TRUE(ofB.IsMine());
    EXPECT_LT(ofB.Rigidbody()->Velocity().z, 1.f);
}

TEST_F(PhysicObjects, OnlyTheOwnersPhysicsButtonIsLitAndAHandOverPassesItOn) {
    using State = widgets::MenuViewItemAbstract::StateEnum;
    const int id = SpawnBall(a);
    Run(0.5s);
    const auto stateOf = [&](Guest& guest) {
        guest.Use();
        return BallOf(guest, id).physicsButton->Get<widgets::MenuViewItemAbstract>()->CurrentState();
    };
    EXPECT_EQ(stateOf(a), State::Selected);
    EXPECT_EQ(stateOf(b), State::DeactivatedButActive);

    // The other's press changes nothing; the owner's switches physics off for both.
    b.Use();
    BallOf(b, id).physicsButton->Press();
    Run(0.3s);
    a.Use();
    EXPECT_TRUE(BallOf(a, id).PhysicsEnabled());
    BallOf(a, id).physicsButton->Press();
    Run(0.3s);
    EXPECT_EQ(stateOf(a), State::Normal);
    EXPECT_EQ(stateOf(b), State::Deactivated);
    b.Use();
    EXPECT_FALSE(BallOf(b, id).PhysicsEnabled());

    // The button goes with the ownership, and keeps its look.
    BallOf(b, id).ForceTransferOwnership();
    Run(0.5s);
    EXPECT_EQ(stateOf(b), State::Normal);
    EXPECT_EQ(stateOf(a), State::Deactivated);
}

TEST(CatchUp, IsCountedInWholeStepsWithWrapAndAtMostASecond) {
    atrium::test::Stage stage;
    Time::SetFixedDelta(0.02f);
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t now, atChange;
        int steps;
    };
    for (const Case& c : {Case{1100, 1000, 5}, Case{1101, 1000, 6}, Case{1000, 1100, 5}, Case{kMin + 50, kMax - 49, 5},
                          Case{3'600'000, 0, 50}, Case{kMax, kMin, 1}, Case{5, 5, 0}})
        EXPECT_EQ(PhysicObject::CatchUpSteps(c.now, c.atChange), c.steps) << c.now << " " << c.atChange;
}

}  // namespace
}  // namespace atrium::objects::test

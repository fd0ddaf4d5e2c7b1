// What physics objects do to each other in a room: a throw takes the ball in its path, a racket strikes, a sticky
// block holds to a wall, a balloon rises and a tray carries its load.

#include <gtest/gtest.h>

#include "platform/physics/Body.h"
#include "platform/physics/Physics.h"
#include "platform/relay/View.h"
#include "platform/relay/Views.h"
#include "platform/toolkit/grab/Interactable.h"
#include "tests/harness/Simulation.h"
#include "world/interaction/rig/XRRig.h"
#include "world/objects/collision/CollisionHandlers.h"
#include "world/objects/components/StickySurface.h"
#include "world/objects/physics/PhysicObject.h"
#include "world/objects/physics/PhysicsTemplate.h"
#include "world/objects/sync/PhysicSync.h"
#include "world/objects/templates/PhysicsTools.h"

namespace atrium::test {
namespace {

using objects::PhysicObject;

/// Spawns an object of the client's own with its physics on, as its physics button turns it on, and gives its
/// view's id.
int SpawnAt(Simulation& sim, Client& client, const char* name, Vec3 position, bool physicsOn = true) {
    const int id =
        client.Ask([&] { return relay::Views::Current().Spawn(name, {position})->Get<relay::View>()->Id(); });
    sim.Run(0.3s);
    if (!physicsOn) return id;
    client.Ask([&] {
        const Ref<PhysicObject> object = relay::View::Find(id)->Get<PhysicObject>();
        if (!object->PhysicsEnabled()) object->TogglePhysics();
        return 0;
    });
    return id;
}

Ref<PhysicObject> ObjectOf(const Client& client, int id) {
    return client.Ask([&] {
        const Ref<relay::View> view = relay::View::Find(id);
        return view ? view->Get<PhysicObject>() : Ref<PhysicObject>();
    });
}

Vec3 PositionOf(const Client& client, int id) {
    return client.Ask([&] { return ObjectOf(client, id)->GetNode().Position(); });
}

bool Owns(const Client& client, int id) {
    return client.Ask([&] { return ObjectOf(client, id)->IsMine(); });
}

/// Takes the object into the right hand from before it, which may take a few tries. The hand may brush the physics
/// button above it on the way, so the physics is turned on again as its owner's button would.
bool Take(Client& client, int id) {
    bool held = false;
    for (int attempt = 0; attempt < 5 && !held; ++attempt) {
        client.LetGo(Button::Grip);
        // By its model: the first collider below the object's root is its menu's.
        const Ref<scene::Node> model = client.Ask([&] { return Ref<scene::Node>(ObjectOf(client, id)->RootObject()); });
        client.StandBefore(*model, 0.45f);
        held = client.Grab(*model);
    }
    if (!held) return false;
    client.Ask([&] {
        const Ref<PhysicObject> object = ObjectOf(client, id);
        if (!object->PhysicsEnabled()) object->TogglePhysics();
        return 0;
    });
    return true;
}

/// Lets the object go from where it is with that velocity, as its owner's release of a swing does.
void LetFly(Client& client, int id, Vec3 velocity) {
    client.Ask([&] {
        PhysicObject& object = *ObjectOf(client, id);
        if (!object.PhysicsEnabled()) object.TogglePhysics();
        object.ActivatePhysics();
        object.SetKinematicState(false);
        object.Rigidbody()->SetVelocity(velocity);
        object.StartNonKinematicPreCollisionCheck(false);
        return 0;
    });
}

/// Once it lies still on its owner, the others see it where the owner does.
bool ComesToRest(Simulation& sim, const Client& owner, int id) {
    return sim.RunUntil(
        [&] {
            return owner.Ask([&] {
                const Ref<physics::Body> body = ObjectOf(owner, id)->Rigidbody();
                return body->IsKinematic() || body->IsSleeping();
            });
        },
        20s);
}

/// The velocity that takes a throw from one point to another in that time.
Vec3 Aim(Vec3 from, Vec3 to, float seconds) {
    return (to - from) / seconds - physics::Gravity() * (seconds / 2);
}

TEST(PhysicsTools, AThrowTakesTheBallInItsPathAndARacketSendsItBack) {
    Simulation sim;
    Client& a = sim.Enter("host", "Studio");
    Client& b = sim.Enter("user", "Studio");
    a.StandAt({0, 0, 0});
    a.LookAt({0, 1.2f, 2.5f});
    b.StandAt({2, 0, 4});

    // B's ball waits in the air, as a still physics object does; A's comes into A's hand.
    const int target = SpawnAt(sim, b, objects::kPhysicsBallTemplate, {0, 1.2f, 2.5f});
    const int thrown = SpawnAt(sim, a, objects::kPhysicsBallTemplate, {0, 1.2f, 0.4f});
    ASSERT_TRUE(sim.RunUntil([&] { return ObjectOf(a, target) && ObjectOf(b, thrown); }, 5s));
    sim.Run(0.5s);
    EXPECT_FALSE(Owns(a, target));
    const Vec3 from = PositionOf(a, thrown);
    LetFly(a, thrown, Aim(from, PositionOf(a, target), 0.45f));
    bool ownedBeforeContact = false;
    for (int frame = 0; frame < 40 && Length(PositionOf(a, target) - Vec3(0, 1.2f, 2.5f)) < 0.01f; ++frame) {
        sim.Step();
        if (Owns(a, target) && Distance(PositionOf(a, thrown), PositionOf(a, target)) > 0.3f) ownedBeforeContact = true;
    }
    EXPECT_TRUE(ownedBeforeContact) << "the sweep asks for the ball before the two touch";
    sim.Run(0.1s);
    const Vec3 pushed = a.Ask([&] { return ObjectOf(a, target)->Rigidbody()->Velocity(); });
    EXPECT_GT(pushed.z, 0.5f) << "it flies on, away from the thrower";
    ASSERT_TRUE(ComesToRest(sim, a, target));
    sim.Run(0.5s);
    EXPECT_LT(Distance(PositionOf(a, target), PositionOf(b, target)), 0.02f) << "both see it come to rest in one place";
    EXPECT_GT(PositionOf(b, target).z, 2.7f);

    // A racket in A's hand strikes a ball of B's: the ball leaves the face, at most 9 m/s faster.
    const int racket = SpawnAt(sim, a, objects::kPhysicsRacketTemplate, a.HandPose().position + Vec3(0, 0, 0.1f));
    const int struck = SpawnAt(sim, b, objects::kPhysicsBallTemplate, {0, 1.3f, 0.9f});
    ASSERT_TRUE(sim.RunUntil([&] { return ObjectOf(a, racket) && ObjectOf(a, struck); }, 5s));
    sim.Run(0.5s);
    ASSERT_TRUE(Take(a, racket));
    EXPECT_TRUE(a.Ask([&] {
        return dynamic_cast<objects::RacketCollisionHandler*>(ObjectOf(a, racket)->CollisionHandler()) != nullptr;
    }));
    a.MoveHandTo(PositionOf(a, struck) + Vec3(0, -0.25f, -0.3f));
    sim.Run(0.3s);
    a.MoveHandBy({0, 0, 0.8f}, xr::Side::Right, 0.15f);
    sim.Run(0.2s);
    const Vec3 hit = a.Ask([&] { return ObjectOf(a, struck)->Rigidbody()->Velocity(); });
    EXPECT_GT(Length(hit), 0.5f);
    EXPECT_LE(Length(hit), 9.5f);
    EXPECT_TRUE(Owns(a, struck)) << "the racket's holder took it as it came near";
    a.Release();
    ASSERT_TRUE(ComesToRest(sim, a, struck));
    sim.Run(0.5s);
    EXPECT_LT(Distance(PositionOf(a, struck), PositionOf(b, struck)), 0.02f);
}

TEST(PhysicsTools, AStickyBlockHoldsToAWallABalloonRisesAndATrayCarriesItsBall) {
    Simulation sim;
    Client& a = sim.Enter("host", "Studio");
    Client& b = sim.Enter("user", "Studio");
    a.StandAt({0, 0, 4});
    b.StandAt({1, 0, 3});

    // Thrown at the end wall, the sticky block stays where it struck, for both, until A takes it.
    const Vec3 spawnedAt = a.HandPose().position + Vec3(0, 0, 0.1f);
    const int sticky = SpawnAt(sim, a, objects::kStickyBlockTemplate, spawnedAt);
    ASSERT_TRUE(sim.RunUntil([&] { return ObjectOf(a, sticky) && ObjectOf(b, sticky); }, 5s));
    // A sticky block starts to fall as it is made: A holds it still where it came until it is let fly.
    a.Ask([&] {
        PhysicObject& object = *ObjectOf(a, sticky);
        object.SetKinematicState(true);
        object.GetNode().SetPosition(spawnedAt);
        return 0;
    });
    sim.Run(0.5s);
    const Vec3 from = PositionOf(a, sticky);
    LetFly(a, sticky, Aim(from, {from.x, 1.6f, 6}, 0.4f));
    const auto stuck = [&] {
        return a.Ask([&] { return ObjectOf(a, sticky)->Get<objects::StickySurface>()->IsStuck(); });
    };
    ASSERT_TRUE(sim.RunUntil(stuck, 3s));
    const Vec3 onWall = PositionOf(a, sticky);
    sim.Run(2s);
    EXPECT_LT(Distance(PositionOf(a, sticky), onWall), 0.02f);
    EXPECT_GT(onWall.y, 0.8f) << "it did not fall";
    EXPECT_LT(Distance(PositionOf(b, sticky), onWall), 0.05f);
    // Taken off the wall, it lets go of it.
    ASSERT_TRUE(Take(a, sticky));
    EXPECT_FALSE(stuck());
    a.Release();

    // A balloon let go of rises a little in every frame, on both clients.
    a.StandAt({0, 0, 2});
    const int balloon = SpawnAt(sim, a, objects::kFloatingBalloonTemplate, a.HandPose().position + Vec3(0, 0, 0.1f));
    ASSERT_TRUE(sim.RunUntil([&] { return ObjectOf(a, balloon) && ObjectOf(b, balloon); }, 5s));
    sim.Run(0.5s);
    LetFly(a, balloon, {});
    sim.Run(0.3s);
    const float low = PositionOf(a, balloon).y;
    sim.Run(1s);
    EXPECT_GT(PositionOf(a, balloon).y, low + 0.02f);
    EXPECT_LT(Distance(PositionOf(b, balloon), PositionOf(a, balloon)), 0.1f);

    // A ball lies in the tray in A's hand; on a snap turn it comes along.
    a.StandAt({-2, 0, 2});
    // It waits in the air, still, until the hand has it.
    const int tray = SpawnAt(sim, a, objects::kTrayTemplate, a.HandPose().position + Vec3(0, -0.05f, 0.2f), false);
    ASSERT_TRUE(sim.RunUntil([&] { return bool(ObjectOf(a, tray)); }, 5s));
    sim.Run(0.5s);
    ASSERT_TRUE(Take(a, tray));
    sim.Run(0.3s);
    const int ball = SpawnAt(sim, a, objects::kPhysicsBallTemplate, PositionOf(a, tray) + Vec3(0, 0.2f, 0));
    ASSERT_TRUE(sim.RunUntil([&] { return bool(ObjectOf(a, ball)); }, 5s));
    a.Ask([&] {
        PhysicObject& object = *ObjectOf(a, ball);
        object.ActivatePhysics();
        object.SetKinematicState(false);
        return 0;
    });
    sim.Run(1s);
    ASSERT_LT(Distance(PositionOf(a, ball), PositionOf(a, tray)), 0.3f) << "the ball lies in the tray";
    a.FlickStick({1, 0});
    sim.Run(0.5s);
    EXPECT_LT(Distance(PositionOf(a, ball), PositionOf(a, tray)), 0.35f) << "it came along on the turn";
}

}  // namespace
}  // namespace atrium::test

// Balls that everybody in a room throws and catches.

#include <gtest/gtest.h>

#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/model/wire/Vocabulary.h"
#include "platform/base/Text.h"
#include "platform/physics/Body.h"
#include "platform/physics/Physics.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/rig/Rig.h"
#include "platform/xr/Input.h"
#include "server/backend/Storage.h"
#include "tests/harness/Simulation.h"
#include "tests/journeys/desktop/RealApps.h"
#include "tools/content/items/SpawnedItem.h"
#include "world/interaction/buttons/Button.h"
#include "world/interaction/rig/XRRig.h"
#include "world/objects/physics/PhysicObject.h"

namespace atrium::test {
namespace {

using objects::PhysicObject;

/// Reaches into a list of the catalogue's models, which asks the master for its Ball_PHYS01 in that hand.
void PullBallFromTheList(Client& client) {
    const Pose hand{client.HandPose().position};
    client.Ask([&] {
        relay::Client& relay = relay::Client::Current();
        model::SpawnInfo request{
            .tool = content::ModelSpawnedItem::kTemplate,
            .senderId = uint8_t(relay.Me().ActorNumber()),
            .autoGrab = true,
            .config =
                Value::Array{"", 1.0, server::UidOf("/GlobalResources/Tools/threed/models/Samples/Ball_PHYS01.glb")}};
        request.SetPose(hand);
        relay.Raise(model::PhotonEvents::DynamicToolInstantiate, request.GetShortData(),
                    {.receivers = relay::Receivers::Master});
        relay.Flush();
        return 0;
    });
}

/// The pulled ball, once its model is there.
Ref<PhysicObject> PhysicsOf(const Client& client) {
    return client.Ask([&] {
        const Ref<content::ModelSpawnedItem> item = client.Find<content::ModelSpawnedItem>();
        return item && item->IsInstantiated() ? item->Get<PhysicObject>() : Ref<PhysicObject>();
    });
}

Ref<scene::Node> BallOf(const Client& client) {
    const Ref<PhysicObject> ball = PhysicsOf(client);
    return ball ? Ref<scene::Node>(ball->GetNode()) : Ref<scene::Node>();
}

bool IsHeld(const Client& client) {
    return client.Ask([&] {
        const Ref<PhysicObject> ball = PhysicsOf(client);
        return ball && ball->Interactable()->IsGrabbed();
    });
}

bool Owns(const Client& client) {
    return client.Ask([&] { return PhysicsOf(client)->IsMine(); });
}

/// A ball that bounces on, or sits by another's hand, may take a few tries.
bool GrabSoon(Client& client, const scene::Node& physicsObject, xr::Side side = xr::Side::Right) {
    // The hand reaches for the ball itself, not for its menu.
    const scene::Node& ball = *physicsObject.Get<content::ModelSpawnedItem>()->SpawnedAsset();
    for (int attempt = 0; attempt < 5; ++attempt) {
        client.LetGo(Button::Grip, side);
        if (side == xr::Side::Right) client.StandBefore(ball, 0.45f);
        if (client.Grab(ball, side)) return true;
    }
    return false;
}

TEST(Physics, ABallIsThrownCaughtAndTakenAndWeighsByItsSize) {
    Simulation sim;
    Client& a = sim.Enter("host", "Studio");
    Client& b = sim.Enter("user", "Studio");
    a.StandAt({0, 0, 0});
    b.StandAt({0, 0, 4});
    b.LookAt({0, 1, 0});

    // The hand closes on the list's ball, and keeps closed while the ball comes.
    a.Press(Button::Grip);
    PullBallFromTheList(a);
    ASSERT_TRUE(sim.RunUntil([&] { return BallOf(a) && BallOf(b) && IsHeld(a); }, 5s));
    sim.Run(0.5s);
    EXPECT_TRUE(IsHeld(a));
    EXPECT_FALSE(IsHeld(b)) << "it arrives in A's hand only";
    EXPECT_TRUE(Owns(a));
    const Ref<scene::Node> ofA = BallOf(a), ofB = BallOf(b);
    EXPECT_EQ(a.Ask([&] { return ofA->Get<PhysicObject>()->PresetKey(); }), "PHYS01");
    EXPECT_TRUE(a.Ask([&] { return ofA->Get<PhysicObject>()->IsActivePhysicsObject(); }));

    // Only the owner's physics button works: B's is greyed out and changes nothing.
    const auto physicsOn = [&](const Client& client) {
        return client.Ask([&] { return PhysicsOf(client)->PhysicsEnabled(); });
    };
    const bool wasOn = physicsOn(a);
    b.Poke(*ofB->Find("MenuPivot/Menu/Items/Physics"));
    b.RestHand();
    sim.Run(0.5s);
    EXPECT_EQ(physicsOn(a), wasOn);
    EXPECT_EQ(physicsOn(b), wasOn);
    a.Poke(*ofA->Find("MenuPivot/Menu/Items/Physics"), xr::Side::Left);
    a.RestHand(xr::Side::Left);
    EXPECT_TRUE(sim.RunUntil([&] { return physicsOn(a) != wasOn && physicsOn(b) != wasOn; }, 2s));
    if (!physicsOn(a)) {
        a.Poke(*ofA->Find("MenuPivot/Menu/Items/Physics"), xr::Side::Left);
        a.RestHand(xr::Side::Left);
        EXPECT_TRUE(sim.RunUntil([&] { return physicsOn(a) && physicsOn(b); }, 2s));
    }

    // A throws it hard towards B: it flies at most 8 m/s, and B sees the same flight.
    a.MoveHandBy({0, 0.3f, 0});
    a.Throw(Vec3(0, 6, 12));
    // B holds out a hand where the ball passes before B's eyes, and closes it as B sees the ball come.
    Vec3 catchAt;
    float fastest = 0, apart = 0, caughtAt = -1;
    std::vector<Vec3> flight;
    for (int frame = 0; frame < 100 && !IsHeld(b); ++frame) {
        if (catchAt == Vec3() && a.Ask([&] { return ofA->Position().z; }) > 3.3f) {
            catchAt = a.Ask([&] { return ofA->Position(); });
            b.MoveHandTo(catchAt, xr::Side::Right, 0);
        } else {
            sim.Step();
        }
        a.Use();
        fastest = std::max(fastest, Length(ofA->Get<physics::Body>()->Velocity()));
        flight.push_back(ofA->Position());
        if (frame < 10) continue;
        b.Use();
        float nearest = 1e9f;
        for (size_t i = flight.size() > 15 ? flight.size() - 15 : 0; i < flight.size(); ++i)
            nearest = std::min(nearest, Distance(ofB->Position(), flight[i]));
        apart = std::max(apart, nearest);
        if (caughtAt < 0 && Distance(ofB->Position(), catchAt) < 0.15f) {
            caughtAt = ofB->Position().y;
            b.Headset().SetButton(xr::Side::Right, Button::Grip, true);
        }
    }
    EXPECT_LE(fastest, 8.001f);
    EXPECT_GT(fastest, 5.f);
    EXPECT_LT(apart, 0.15f);
    EXPECT_GT(Distance(flight.front(), flight.back()), 1.5f);

    // B catches it in the air: the ownership moves with the catch.
    EXPECT_GT(caughtAt, 0.5f);
    ASSERT_TRUE(IsHeld(b)) << "the hand waited at " << FormatVector(catchAt);
    EXPECT_TRUE(sim.RunUntil([&] { return Owns(b) && !Owns(a); }, 3s));
    EXPECT_TRUE(IsHeld(b));
    sim.Run(0.5s);
    EXPECT_LT(Distance(ofB->Position(), b.HandPose().position), 0.25f) << "it stays in the hand that caught it";
    EXPECT_LT(Distance(ofA->Position(), ofB->Position()), 0.02f) << "both see it in B's hand";
    EXPECT_TRUE(physicsOn(a) && physicsOn(b)) << "a grab leaves the physics of a ball on";

    // A takes it from B's hand, and B's grab ends.
    ASSERT_TRUE(GrabSoon(a, *ofA));
    EXPECT_TRUE(sim.RunUntil([&] { return Owns(a) && !IsHeld(b); }, 3s));
    EXPECT_TRUE(IsHeld(a));
    EXPECT_TRUE(physicsOn(a) && physicsOn(b));

    // At twice the size it weighs eight times as much.
    const float mass = a.Ask([&] { return ofA->Get<physics::Body>()->mass; });
    EXPECT_NEAR(a.Ask([&] { return ofA->LocalScale().x; }), 1, 1e-4f);
    EXPECT_GT(mass, 0.5f);
    // Its scale button opens the scales, and the first of them doubles it.
    for (const char* path : {"Menu/Scale", "Menu/Scale/Sizes/Items/Double"}) {
        a.Poke(*ofA->Find(path), xr::Side::Left);
        a.RestHand(xr::Side::Left);
        sim.Run(0.5s);
    }
    EXPECT_NEAR(a.Ask([&] { return ofA->LocalScale().x; }), 2, 1e-4f);
    EXPECT_NEAR(a.Ask([&] { return ofA->Get<physics::Body>()->mass; }) / mass, 8, 1e-3f);

    // A holder who lets go in the middle of a teleport does not leave the ball falling through the floor.
    const auto detects = [&](const Client& client, const Ref<scene::Node>& ball) {
        return client.Ask([&] { return ball->Get<physics::Body>()->DetectsCollisions(); });
    };
    a.Ask([&] {
        interaction::LocomotionCallbacks::Current().OnPlayerTeleportStarted(a.At("Head").WorldPose());
        return 0;
    });
    sim.Run(0.1s);
    EXPECT_FALSE(detects(a, ofA));
    EXPECT_FALSE(detects(b, ofB));
    a.Release();
    sim.Run(0.5s);
    EXPECT_TRUE(detects(a, ofA));
    EXPECT_TRUE(detects(b, ofB));
    EXPECT_EQ(a.log.Errors(), std::vector<std::string>());
    EXPECT_EQ(b.log.Errors(), std::vector<std::string>());
}

TEST(Physics, ADesktopUserCatchesABallInTheAirWithAClickOnIt) {
    Simulation sim;
    Client& a = sim.Enter("host", "Studio");
    Client& b = TwinInTheStudio(sim, "user");
    a.StandAt({0, 0, 0});
    a.LookAt({0, 1, 4});
    b.Ask([] {
        toolkit::Rig::PlayArea()->SetWorldPose({{0, 0, 4}, LookRotation(-kForward, kUp)});
        return 0;
    });
    a.Press(Button::Grip);
    PullBallFromTheList(a);
    ASSERT_TRUE(sim.RunUntil([&] { return BallOf(a) && BallOf(b) && IsHeld(a); }, 5s));
    sim.Run(0.5s);
    const Ref<scene::Node> ofB = BallOf(b);
    const auto feed = [&](const std::function<void(xr::Input&)>& what) { b.Ask([&] { what(xr::Input::Current()); }); };
    const auto moveTo = [&](Vec2 pixel) { b.Ask([&] { MoveCursorTo(pixel); }); };
    // A desktop's frames come slowly, and the ball goes a long way from one to the next. B clicks on it with the right
    // button where B's screen shows it, once it is within the reach that it starts at: B's hand goes after it and
    // closes on it in the air. The screen may show a frame that is older than the one that reads the click by so many.
    const auto catches = [&](float reach, size_t late) {
        float pressedAt = -1;
        std::vector<Vec2> shown;
        for (int frame = 0; frame < 20 && !IsHeld(b); ++frame) {
            sim.Step();
            shown.push_back(b.Ask([&] { return PixelOf(*ofB->Get<content::ModelSpawnedItem>()->SpawnedAsset()); }));
            const float away = b.Ask([&] { return Distance(ofB->Position(), toolkit::Rig::Head()->Position()); });
            if (pressedAt >= 0 || away > reach || shown.size() <= late) continue;
            pressedAt = b.Ask([&] { return ofB->Position().y; });
            moveTo(shown[shown.size() - 1 - late]);
            feed([](xr::Input& input) { input.FeedButton(xr::MouseButton::Right, true); });
        }
        EXPECT_GT(pressedAt, 0.5f) << "B did not click on it in the air";
        EXPECT_TRUE(IsHeld(b)) << "The click at a height of " << pressedAt << " m missed";
        EXPECT_GT(b.Ask([&] { return ofB->Position().y; }), 0.3f) << "B took it off the floor";
        sim.Run(0.5s);
        EXPECT_LT(b.Ask([&] { return Distance(ofB->Position(), toolkit::Rig::Hand(xr::Side::Right)->Position()); }),
                  0.5f)
            << "It does not stay by the hand that caught it";
    };

    // A throws it at B: B's copy follows A's. B's screen is two frames behind.
    a.MoveHandBy({0, 0.3f, 0});
    a.Throw(Vec3(0, 3, 5));
    sim.frameSeconds = 0.11;
    catches(2.5f, 2);
    sim.frameSeconds = 0.02;
    EXPECT_TRUE(sim.RunUntil([&] { return Owns(b) && !Owns(a); }, 3s));
    ASSERT_TRUE(IsHeld(b));

    // B, who owns it now, lifts it and lets it fall before B's eyes: it falls on B's own physics.
    sim.frameSeconds = 0.11;
    moveTo({640, 120});
    sim.Run(1s);
    feed([](xr::Input& input) { input.FeedButton(xr::MouseButton::Right, false); });
    ASSERT_TRUE(sim.RunUntil([&] { return !IsHeld(b); }, 1s));
    sim.Step();
    catches(3, 0);
    sim.frameSeconds = 0.02;
    sim.Run(0.5s);
    EXPECT_TRUE(IsHeld(b));
}

}  // namespace
}  // namespace atrium::test

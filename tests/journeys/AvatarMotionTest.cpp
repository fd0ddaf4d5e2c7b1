#include <gtest/gtest.h>

#include "people/avatar/Avatar.h"
#include "people/avatar/art/Presets.h"
#include "people/avatar/body/AvatarBodyParts.h"
#include "people/avatar/body/AvatarHandCollider.h"
#include "people/avatar/body/HandHaptics.h"
#include "people/avatar/gaze/GazeManager.h"
#include "people/avatar/lod/AvatarLodController.h"
#include "people/avatar/pose/AvatarEntity.h"
#include "people/avatar/pose/AvatarModelObservable.h"
#include "people/avatar/pose/AvatarParts.h"
#include "people/avatar/pose/Skeleton.h"
#include "people/avatar/spawn/NetworkManager.h"
#include "people/avatar/spawn/PlayerHighlighter.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/Client.h"
#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/grab/Holds.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/harness/Simulation.h"
#include "world/interaction/buttons/ButtonBase.h"

namespace atrium::test {
namespace {

using avatar::AvatarEntity;
using avatar::AvatarTypeEnum;

/// Keeps how closed the eyes are that reach an avatar, seen or culled.
class EyeWatcher : public scene::Component, public avatar::IAvatarBlendShapeDriver {
public:
    float closed = 0;
    void SetBlendShapeValues(const avatar::AvatarDataModel& model) override {
        closed = model.faceWeights[size_t(avatar::FaceIndex(avatar::FaceSlot::eyesClosed))];
    }
};
using scene::Node;

/// Holds the mouth drawn to one side, on the user's own avatar; the voice leaves that weight alone.
class CrookedMouth : public scene::Component, public avatar::IAvatarBlendShapeProvider {
public:
    static constexpr avatar::FaceSlot kSlot = avatar::FaceSlot::mouthLeft;
    bool IsTracked() const override { return true; }
    void SetTracked(bool) override {}
    void UpdatePose(std::span<float> weights) override { weights[size_t(avatar::FaceIndex(kSlot))] = 60; }
};

int ActorOf(const Client& client) {
    return client.Ask([] { return relay::Client::Current().Me().ActorNumber(); });
}

/// `owner`'s avatar as `viewer` sees it.
Ref<Node> AvatarOf(const Client& owner, const Client& viewer) {
    const int actor = ActorOf(owner);
    return viewer.Ask([&] { return scene::FindFirst<avatar::NetworkManager>()->AvatarOf(actor); });
}

Ref<AvatarEntity> OwnAvatar(const Client& client) {
    for (const auto& entity : client.FindAll<AvatarEntity>()) {
        if (entity->AvatarType == AvatarTypeEnum::Local) return entity;
    }
    return {};
}

Vec3 HeadOf(const Client& client) {
    return client.Ask([] { return toolkit::Rig::Head()->Position(); });
}

/// Where a seen avatar's eyes are.
Vec3 EyesOf(const Client& viewer, const Node& avatar) {
    return viewer.Ask([&] { return avatar.FindDeep("head_JNT")->WorldPose() * avatar::kEyesInHead; });
}

Quat JointOf(const Client& viewer, const Node& avatar, std::string_view name) {
    return viewer.Ask([&] { return avatar.FindDeep(name)->LocalRotation(); });
}

struct Pair {
    Simulation sim;
    Client& a = sim.Enter("host", "Studio");
    Client& b = sim.Enter("user", "Studio");
    Ref<Node> aAsSeen;

    Pair() {
        sim.Run(1s);
        aAsSeen = AvatarOf(a, b);
    }
};

TEST(AvatarMotion, OthersSeeAWalkSmoothlyAndALittleLateAndHoldItWhenThePacketsStop) {
    Pair pair;
    Simulation& sim = pair.sim;
    Client &a = pair.a, &b = pair.b;
    ASSERT_TRUE(pair.aAsSeen);
    a.LookAt(HeadOf(a) + Vec3{1, -0.2f, 1});
    a.MoveHandBy({0, 0.35f, 0.1f});  // a wave
    // B watches from a few metres off, where the whole walk stays in view.
    b.StandAt(HeadOf(a) + Vec3{1, 0, 3});
    b.LookAt(HeadOf(a) + Vec3{1, 0, 0});
    sim.Run(1s);
    EXPECT_LT(Distance(EyesOf(b, *pair.aAsSeen), HeadOf(a)), 0.01f);
    // The torso turns with the head's yaw.
    const Vec3 torso = b.Ask([&] { return pair.aAsSeen->FindDeep("body_JNT")->Forward(); });
    EXPECT_NEAR(ToEuler(LookRotation(torso)).y, 45, 2);

    // A walks sideways at 1 m/s; B's copy plays 150 ms behind the room's clock, after the packet's way here, in even
    // steps.
    std::vector<float> seen;
    for (int frame = 0; frame < 100; ++frame) {
        a.Headset().state.head.position.x += 0.02f;
        sim.Step();
        seen.push_back(EyesOf(b, *pair.aAsSeen).x);
    }
    // The copy's clock starts when its first frame arrives, so the lag also holds that frame's own way here and the
    // age of the packet it came in: up to a frame more, depending on how the join fell between two sends.
    const float lag = HeadOf(a).x - seen.back();
    EXPECT_GT(lag, 0.13f);
    EXPECT_LT(lag, 0.4f);
    for (size_t i = 50; i < seen.size(); ++i) EXPECT_NEAR(seen[i] - seen[i - 1], 0.02f, 0.012f) << i;

    // A's app stands still: the copy holds its pose.
    a.frozen = true;
    sim.Run(0.5s);
    const Vec3 held = EyesOf(b, *pair.aAsSeen);
    sim.Run(1s);
    EXPECT_LT(Distance(EyesOf(b, *pair.aAsSeen), held), 1e-4f);
    a.frozen = false;

    // B's app stands still while the packets pile up; it then catches up to three frames at once.
    sim.Run(1s);
    b.frozen = true;
    sim.Run(1s);
    b.frozen = false;
    sim.Step();
    EXPECT_LE(b.Ask([&] { return pair.aAsSeen->Get<avatar::AvatarModelObservable>()->QueuedFrames(); }), 3u);
    for (Client* client : {&a, &b}) EXPECT_EQ(client->log.Errors(), std::vector<std::string>());
}

TEST(AvatarMotion, ALateJoinerHasTheWholePoseWithinTwentySeconds) {
    Pair pair;
    Client& a = pair.a;
    a.LookAt(HeadOf(a) + Vec3{0, -0.5f, 1});  // a nod, held from now on
    pair.sim.Run(1s);
    Client& c = pair.sim.Enter("guest", "Studio");
    const Ref<Node> aAsSeenByC = AvatarOf(a, c);
    ASSERT_TRUE(aAsSeenByC);
    const Quat neck = JointOf(pair.b, *pair.aAsSeen, "neck_JNT");
    EXPECT_TRUE(pair.sim.RunUntil([&] { return Angle(JointOf(c, *aAsSeenByC, "neck_JNT"), neck) < 1; }, 21s));
    EXPECT_LT(Distance(EyesOf(c, *aAsSeenByC), HeadOf(a)), 0.01f);
}

TEST(AvatarMotion, TheControlsBendTheFingersThatOthersSee) {
    Pair pair;
    Simulation& sim = pair.sim;
    Client &a = pair.a, &b = pair.b;
    const auto seen = [&](std::string_view joint) { return JointOf(b, *pair.aAsSeen, joint); };
    const Quat indexAtRest = seen("hands:b_r_index1"), middleAtRest = seen("hands:b_r_middle1");

    a.Press(Button::Trigger);
    sim.Run(0.6s);
    EXPECT_GT(Angle(seen("hands:b_r_index1"), indexAtRest), 30);
    EXPECT_LT(Angle(seen("hands:b_r_middle1"), middleAtRest), 1);
    a.LetGo(Button::Trigger);

    a.Press(Button::Grip);
    sim.Run(0.6s);
    EXPECT_GT(Angle(seen("hands:b_r_middle1"), middleAtRest), 30);
    a.LetGo(Button::Grip);

    const Quat thumbAtRest = seen("hands:b_r_thumb1");
    a.Headset().state.controllers.right.touched.Set(Button::Stick, true);
    a.Headset().state.controllers.right.stick = {1, 1};
    sim.Run(0.6s);
    EXPECT_GT(Angle(seen("hands:b_r_thumb1"), thumbAtRest), 4);
}

TEST(AvatarMotion, AGrabbedThingSitsInTheAvatarsHandWhichTakesTheGrabPose) {
    Pair pair;
    Simulation& sim = pair.sim;
    Client &a = pair.a, &b = pair.b;
    sim.Run(2s);  // grabs are recorded from two seconds on
    Ref<Node> cube = a.Ask([&] {
        Node& node = Node::Create("Cube");
        node.SetPosition(toolkit::Rig::Hand(Side::Right)->Position() + Vec3{0, 0, 0.25f});
        physics::AddBoxCollider(node, Vec3(0.06f));
        node.Add<physics::Body>();
        node.Add<toolkit::Interactable>();
        node.Add<toolkit::ChildHold>();
        return Ref<Node>(node);
    });
    const Quat indexAtRest = JointOf(b, *pair.aAsSeen, "hands:b_r_index1");
    ASSERT_TRUE(a.Grab(*cube));
    sim.Run(0.5s);
    const Ref<AvatarEntity> own = OwnAvatar(a);
    EXPECT_TRUE(a.Ask([&] {
        return toolkit::Rig::OnHand<toolkit::Grabber>(Side::Right)->attachBody ==
               own->handRightJoints[0]->Get<physics::Body>();
    }));
    const Vec3 offset = a.Ask([&] { return own->handRightJoints[0]->PointToLocal(cube->Position()); });
    a.MoveHandBy({0.2f, 0.1f, 0});
    sim.Run(0.3s);
    EXPECT_LT(Distance(a.Ask([&] { return own->handRightJoints[0]->PointToLocal(cube->Position()); }), offset), 0.01f);
    EXPECT_GT(Angle(JointOf(b, *pair.aAsSeen, "hands:b_r_index1"), indexAtRest), 20);
}

TEST(AvatarMotion, TrackedFingersShowWithoutControllersAndALostHandVanishes) {
    Pair pair;
    Simulation& sim = pair.sim;
    Client &a = pair.a, &b = pair.b;
    const Pose palm = a.Ask(
        [] { return toolkit::Rig::PlayArea()->WorldPose().Inverted() * toolkit::Rig::Hand(Side::Right)->WorldPose(); });
    a.Headset().ShowHand(Side::Right, palm, {0, 1, 0, 0, 0});
    sim.Run(0.5s);
    const Quat index = JointOf(b, *pair.aAsSeen, "hands:b_r_index2"),
               middle = JointOf(b, *pair.aAsSeen, "hands:b_r_middle2");
    EXPECT_GT(Angle(index, middle), 30);  // the index finger curls, the middle one does not

    const Ref<AvatarEntity> own = OwnAvatar(a);
    EXPECT_EQ(a.Ask([&] { return own->handRightJoints[0]->LocalScale(); }), Vec3(1));
    a.Headset().state.hands.right.isTracked = false;
    sim.Run(0.2s);
    EXPECT_EQ(a.Ask([&] { return own->handRightJoints[0]->LocalScale(); }), Vec3(0));
}

TEST(AvatarMotion, TheFingertipPressesAndBuzzesUnlessTheTriggerIsPulledAlsoAfterATeleport) {
    Pair pair;
    Simulation& sim = pair.sim;
    Client& a = pair.a;
    std::vector<xr::SimulatedHeadset::Vibration> pulses;
    a.Headset().OnVibrated.Add([&](const auto& pulse) { pulses.push_back(pulse); });
    const Ref<AvatarEntity> own = OwnAvatar(a);
    int presses = 0;
    const Ref<Node> button = a.Ask([&] {
        Node& node = Node::Create("Button");
        physics::AddBoxCollider(node, Vec3(0.04f)).SetTrigger();
        physics::AddKinematicBody(node);
        auto& press = node.Add<interaction::ButtonBase>([](auto& b) {
            b.TriggerTags = {};
            b.TriggerNames = {"Trigger_Hand"};
        });
        press.OnPressCallback.Add([&] { ++presses; });
        node.Add<avatar::OculusHandHaptics>();
        return Ref<Node>(node);
    });
    const auto touch = [&] {
        const Vec3 tip = a.Ask([&] { return own->GetNode().FindDeep("hands:b_r_index_ignore")->Position(); });
        a.Ask([&] { button->SetPosition(tip + Vec3{0, 0, 0.15f}); });
        sim.Step(2);
        a.MoveHandBy({0, 0, 0.15f});
        sim.Run(0.2s);
        a.MoveHandBy({0, 0, -0.15f});
        sim.Run(0.3s);
    };
    touch();
    EXPECT_EQ(presses, 1);
    ASSERT_FALSE(pulses.empty());
    EXPECT_EQ(pulses.back().side, Side::Right);
    EXPECT_FLOAT_EQ(pulses.back().seconds, 0.03f);

    a.Press(Button::Trigger);
    touch();
    EXPECT_EQ(presses, 1);
    a.LetGo(Button::Trigger);

    ASSERT_TRUE(a.TeleportTo(a.Ask([] { return toolkit::Rig::PlayArea()->Position(); }) + Vec3{1.5f, 0, 1.5f}));
    sim.Run(0.5s);
    touch();
    EXPECT_EQ(presses, 2);
}

TEST(AvatarMotion, FartherOffTheDetailDropsAWallHidesTheAvatarAndTheBeardStillFollowsTheFace) {
    Simulation sim;
    Client& a = sim.Enter("host", "Studio", {.prepare = [] {
                              avatar::AddAvatarParts([](Node& avatar, Node&, bool isLocal) {
                                  if (isLocal) avatar.Add<CrookedMouth>();
                              });
                          }});
    Client& b = sim.Enter("user", "Studio");
    a.Ask([] { avatar::Avatar::Publish(avatar::Presets()[1]); });  // one with a beard
    sim.Run(1s);
    const Ref<Node> aAsSeen = AvatarOf(a, b);
    ASSERT_TRUE(aAsSeen);
    const auto lod = [&] { return b.Ask([&] { return aAsSeen->Get<avatar::AvatarLodController>(); }); };
    const auto level = [&] { return b.Ask([&] { return std::pair(lod()->isVisible, lod()->lodDistance); }); };

    // Down the length of the hall, B looking back at A, through the bands of the simulated headset's table.
    a.StandAt({-7, 0, -3});
    a.LookAt({0, 1.6f, -3});
    for (auto [distance, expected] : {std::pair(1.4f, 0), {5.9f, 1}, {11.9f, 2}, {13.5f, 3}, {4.f, 1}}) {
        b.StandAt({-7 + distance, 0, -3});
        b.LookAt(HeadOf(a));
        sim.Run(0.5s);
        EXPECT_EQ(level(), std::pair(true, expected)) << distance;
    }

    // A in the quiet room, B south of its plaster wall; then before its glass front.
    a.StandAt({7, 0, 4});
    b.StandAt({7, 0, -1});
    b.LookAt(HeadOf(a));
    sim.Run(0.5s);
    EXPECT_FALSE(level().first);
    b.StandAt({1.5f, 0, 4});
    b.LookAt(HeadOf(a));
    sim.Run(0.5s);
    EXPECT_TRUE(level().first);
    const float mouth = b.Ask([&] {
        const auto beard = aAsSeen->GetInChildren<avatar::AvatarBeard>(scene::Search::All);
        const auto& order = beard->ActiveBodyComponent->faceBlendShapeOrder;
        const auto shape = std::ranges::find(order, avatar::FaceIndex(CrookedMouth::kSlot)) - order.begin();
        return beard->ActiveBodyComponent->mesh->BlendShapeWeight(int(shape));
    });
    EXPECT_FLOAT_EQ(mouth, 60);
    // And the shirt's print, which A uploaded, from the avatar back end.
    const bool printed = b.Ask([&] {
        for (const auto& renderer : aAsSeen->GetAllInChildren<graphics::MeshRenderer>(scene::Search::All)) {
            if (!renderer.As<graphics::SkinnedMeshRenderer>() && renderer->GetPropertyBlock(0).GetTexture("_MapMotive"))
                return true;
        }
        return false;
    });
    EXPECT_TRUE(printed);

    // Left Control and T hide every name tag, and show them again.
    const auto tagShown = [&] {
        return b.Ask([&] { return aAsSeen->GetInChildren<avatar::PlayerHighlighter>()->canvas->IsActive(); });
    };
    EXPECT_TRUE(tagShown());
    for (bool shown : {false, true}) {
        b.PressKeys({Key::LeftControl, Key::T});
        sim.Step(2);
        EXPECT_EQ(tagShown(), shown);
    }
    for (Client* client : {&a, &b}) EXPECT_EQ(client->log.Errors(), std::vector<std::string>());
}

TEST(AvatarMotion, TheEyesSeekTheOtherUsersEyesAndBlinkOnTheirRound) {
    Pair pair;
    Simulation& sim = pair.sim;
    Client &a = pair.a, &b = pair.b;
    b.StandAt(HeadOf(a) + a.Ask([] { return toolkit::Rig::Head()->Forward(); }) * 1.f);
    b.LookAt(HeadOf(a));
    sim.Run(1s);
    const Ref<Node> bAsSeen = AvatarOf(b, a);
    const auto gaze = [&] { return a.Ask([] { return avatar::GazeManager::Instance()->CurrentGazePosition; }); };
    EXPECT_LT(Distance(gaze(), EyesOf(a, *bAsSeen)), 0.15f);

    b.StandAt(HeadOf(a) + a.Ask([] { return toolkit::Rig::Head()->Rotation() * Euler(0, 70, 0) * kForward; }) * 2.f);
    sim.Run(2s);
    const Vec3 ahead = a.Ask([] { return toolkit::Rig::Head()->Position() + toolkit::Rig::Head()->Forward() * 2.f; });
    EXPECT_LT(Distance(gaze(), ahead), 0.2f);

    // Others see A's eyes close after each pause of the round.
    std::vector<double> closings;
    bool closed = false;
    const Ref<EyeWatcher> eyes = b.Ask([&] {
        auto& watcher = pair.aAsSeen->Add<EyeWatcher>();
        pair.aAsSeen->Get<AvatarEntity>()->RegisterBlendShapeDriver(watcher);
        return Ref<EyeWatcher>(watcher);
    });
    for (int frame = 0; frame < 50 * 52; ++frame) {
        sim.Step();
        const bool now = b.Ask([&] { return eyes->closed > 30; });
        if (now && !closed) closings.push_back(sim.clock->Seconds());
        closed = now;
    }
    ASSERT_GE(closings.size(), 7u);
    const double pauses[] = {6, 5, 8, 5, 8, 10, 6.5};
    // Each closing comes a pause and one blink (0.07 to 0.17 s) after the one before. The round began with the
    // avatar, before anyone watched, so it may be anywhere in its pauses.
    bool matched = false;
    for (size_t phase = 0; phase < 7 && !matched; ++phase) {
        for (size_t start = 0; start + 6 < closings.size() && !matched; ++start) {
            matched = true;
            for (size_t i = 0; i < 6; ++i) {
                const double gap = closings[start + i + 1] - closings[start + i];
                const double pause = pauses[(phase + i) % 7];
                matched &= gap > pause + 0.04 && gap < pause + 0.22;
            }
        }
    }
    EXPECT_TRUE(matched);
}

}  // namespace
}  // namespace atrium::test

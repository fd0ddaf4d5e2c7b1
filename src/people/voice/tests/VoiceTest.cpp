/*
 * Drives the voice components of rooms, zones, lip movement and players on a simulated stage.
 * Components are made on scene nodes, usually given a Step to start, and then fed by hand with
 * trigger callbacks, recorded frames or moved nodes. Many of them meet in one shared place, the
 * session behind DissonanceHandler::DissonanceComms(), whose mute flag and tokens the tests read
 * back; it has to be set before rooms and zones use it. Delays are pinned down by running the
 * stage to just before and just after the moment they should end. The last test joins several apps
 * in one room and switches between them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/session/SessionManager.h"
#include "people/avatar/pose/FaceSlots.h"
#include "people/voice/handler/DissonanceHandler.h"
#include "people/voice/indicator/SpeakerIndicator.h"
#include "people/voice/lipsync/LipSync.h"
#include "people/voice/players/PhotonPlayer.h"
#include "people/voice/zones/VoiceZones.h"
#include "platform/audio/Microphone.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/stage/Speech.h"
#include "tests/stage/Stage.h"
#include "world/room/tests/Party.h"

namespace atrium::voice {
namespace {

using scene::Node;
using namespace std::chrono_literals;

/// A voice session as the handler would hold it, without a room.
struct VoiceStage : test::Stage {
    // DissonanceComms() hands out the shared slot by reference, so assigning to it puts this
    // session where the components look for it. Each new VoiceStage replaces the session of the
    // one before. The base stage is constructed first, so the nodes are made inside it.
    VoiceStage() {
        session = Node::Create("Voice").AddChild("Comms").Add<voip::VoiceSession>();
        session->AddToken("global");
        DissonanceHandler::DissonanceComms() = session;
    }
    Ref<voip::VoiceSession> session;
};

// Rooms are closed unless asked otherwise. An open room adds its token beside "global"; a closed
// one takes "global" away for as long as the user is inside.
RoomController& Room(const std::string& id, bool open = false) {
    return Node::Create(id).Add<RoomController>([&](RoomController& room) {
        room.roomIdentifier = id;
        room.isOpen = open;
    });
}

TEST(AccessRooms, ClosedRoomsKeepTheirTalkUntilTheLastIsLeft) {
    VoiceStage stage;
    auto& comms = *stage.session;
    RoomController &booth = Room("booth"), &lab = Room("lab"), &lounge = Room("lounge", true);

    lounge.RequestAccess("me");
    EXPECT_TRUE(comms.HasToken("global") && comms.HasToken("lounge"));
    booth.RequestAccess("me");
    EXPECT_FALSE(comms.HasToken("global"));
    lab.RequestAccess("me");
    // Out of one closed room and still in the other: the room-wide voice stays away.
    booth.LeaveRoom();
    EXPECT_FALSE(comms.HasToken("global"));
    EXPECT_FALSE(comms.HasToken("booth"));
    // The last closed room is left while the open lounge is still held, so "global" returns
    // because of the closed rooms alone.
    lab.LeaveRoom();
    EXPECT_TRUE(comms.HasToken("global"));
    lounge.LeaveRoom();
    EXPECT_EQ(comms.Tokens(), std::set<std::string>{"global"});
}

TEST(AccessRooms, MutingAreasGiveBackTheStateFromBeforeTheFirst) {
    struct Case {
        bool mutedBefore;
        std::vector<int> steps;  // +n enters area n, -n leaves it
    };
    // The third case leaves the areas in the order they were entered, so the saved state must
    // belong to the first entry and not to an area. In the fourth, area 1 is entered twice and
    // left once: areas are kept as a set, for a plain counter would stay at one and never unmute.
    for (const Case& c : std::vector<Case>{{false, {1, -1}},
                                           {true, {1, -1}},
                                           {false, {1, 2, -1, -2}},
                                           {false, {1, 1, 2, -2, -1}},
                                           {true, {1, 2, -2, -1}}}) {
        VoiceStage stage;
        stage.session->isMuted = c.mutedBefore;
        SpecialZoneMute mute;
        for (int step : c.steps) {
            // An area is no more than an identity here. Steps 1 and 2 become made-up addresses, so
            // Enter and Leave may compare the pointer but must not read through it.
            const auto* area = reinterpret_cast<const void*>(intptr_t(std::abs(step)));
            step > 0 ? mute.Enter(area) : mute.Leave(area);
            if (mute.IsInside()) EXPECT_TRUE(stage.session->isMuted);
        }
        EXPECT_EQ(stage.session->isMuted, c.mutedBefore);
    }
}

TEST(LipSync, TheAnalyserGetsEachBlockAloneAndSilenceWhenTheTalkStops) {
    VoiceStage stage;
    Node& node = Node::Create("LipSync");
    auto& analyser = node.Add<voip::VowelAnalyser>();
    auto& bridge = node.Add<DissonanceMicrophone>();
    std::vector<voip::VowelResult> results;
    analyser.OnResult.Add(&analyser, [&](const voip::VowelResult& result) { results.push_back(result); });

    // 0.04 s at 48000 is 1920 samples, twice the length of the silent block that follows. The
    // difference matters: a buffer that was reused without being cut to size would still hold loud
    // samples.
    const auto loud = test::Speech(0.04);
    stage.session->OnRecordedFrame(loud, 1, 48000);
    EXPECT_TRUE(results.empty());  // nobody speaks yet
    bridge.OnSpeechStarted();
    stage.session->OnRecordedFrame(loud, 1, 48000);
    stage.session->OnRecordedFrame(std::vector<float>(960), 1, 48000);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_GT(results[0].rawVolume, 0.05f);
    // A shorter block is its own sound, not the tail of the one before.
    EXPECT_EQ(results[1].rawVolume, 0);

    bridge.OnSpeechStopped();
    // The talk has stopped, so this loud frame must not reach the analyser. What comes instead is
    // a single silent result, later than 0.06 s and within 0.16 s, which lets the mouth close.
    stage.session->OnRecordedFrame(loud, 1, 48000);
    stage.Run(0.06s);
    EXPECT_EQ(results.size(), 2u);
    stage.Run(0.1s);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[2].rawVolume, 0);
}

TEST(LipSync, LoudnessOpensTheMouthAndVowelsShapeIt) {
    struct Case {
        float log10Volume, minVolume, maxVolume, opening;
    };
    // The opening is the place of log10(volume) between the two limits, kept within 0 and 1: -2.9
    // between -4 and -1.8 is 1.1 / 2.2 = 0.5. In the last case the limits are equal, which must
    // not end in a division by zero; a volume above them counts as fully open.
    for (const Case& c : std::vector<Case>{{-1.8f, -4, -1.8f, 1},
                                           {-1, -4, -1.8f, 1},
                                           {-4, -4, -1.8f, 0},
                                           {-5, -4, -1.8f, 0},
                                           {-2.9f, -4, -1.8f, 0.5f},
                                           {-1.99f, -2, -2, 1}}) {
        test::Stage stage;
        auto& lips = Node::Create("Lips").Add<uLipSyncAvatar>([&](uLipSyncAvatar& avatar) {
            avatar.vowels = AvatarVowels();
            avatar.minVolume = c.minVolume;
            avatar.maxVolume = c.maxVolume;
        });
        // The analyser reports a linear volume, so the case's logarithm is turned back: -1 becomes
        // 0.1.
        voip::VowelResult heard{.phoneme = "A", .rawVolume = std::pow(10.f, c.log10Volume)};
        // The mouth moves towards its goal over several frames, so the same sound is repeated
        // until the value has settled within the tolerance.
        for (int i = 0; i < 100; ++i) {
            lips.OnLipSyncUpdate(heard);
            stage.Step();
        }
        EXPECT_NEAR(lips.Volume, c.opening, 0.02f) << c.log10Volume;
        std::array<float, avatar::kFaceWeights> face{};
        lips.UpdatePose(face);
        EXPECT_NEAR(face[avatar::FaceIndex(avatar::FaceSlot::jawDrop)], 100 * c.opening, 2);
    }

    // Two vowels on one weight add up; one that the analyser never names fades out.
    test::Stage stage;
    auto& lips = Node::Create("Lips").Add<uLipSyncAvatar>(
        [](uLipSyncAvatar& avatar) { avatar.vowels = {{"A", {{3, 0.5f}, {3, 0.5f}}}, {"O", {{4, 1}}}}; });
    // The volume 0.1 lies above the upper limit, so "A" opens fully and its two halves on weight 3
    // make 100. "O" is never heard, and weight 4 stays near 0.
    for (int i = 0; i < 100; ++i) {
        lips.OnLipSyncUpdate({.phoneme = "A", .rawVolume = 0.1f});
        stage.Step();
    }
    std::array<float, avatar::kFaceWeights> face{};
    lips.UpdatePose(face);
    EXPECT_NEAR(face[3], 100, 2);
    EXPECT_NEAR(face[4], 0, 1);
}

/// A device that starts to deliver at a time of its own.
class LateMicrophone final : public audio::IMicrophone {
public:
    // The time is on the stage's clock, so a test chooses how many checks fail before the device
    // delivers.
    explicit LateMicrophone(double from) : _from(from) {}
    std::string Name() const override { return "Late"; }
    bool IsRecording() const override { return Time::Now() >= _from; }
    // Samples are appended to what the caller already has, as silence of the right length. Before
    // the start nothing is added, so a caller can tell from the size that no sound came.
    void Capture(double seconds, std::vector<float>& samples) override {
        if (IsRecording()) samples.resize(samples.size() + size_t(seconds * audio::kMicrophoneRate));
    }

private:
    double _from;
};

// Session and transport are added switched off, since turning them on is the handler's task. They
// sit on a child node that exists before the handler is added. Callers step the stage once before
// they use the handler.
DissonanceHandler& Handler() {
    Node& node = Node::Create("Voice");
    Node& comms = node.AddChild("Comms");
    comms.Add<voip::VoiceSession>().SetEnabled(false);
    comms.Add<voip::VoiceTransport>().SetEnabled(false);
    return node.Add<DissonanceHandler>();
}

// Wraps the check in a task of its own, so that cancelling it stands for a caller that gives up.
// The Ref is a parameter and therefore lives in the coroutine for as long as it is suspended.
Task<bool> AskForTheMicrophone(Ref<DissonanceHandler> handler) {
    co_return co_await handler->CheckMic();
}

TEST(DissonanceHandler, TheMicrophoneCheckOutlivesACallerThatStopsWaiting) {
    test::Stage stage;
    Provide<audio::IMicrophone>(std::make_shared<LateMicrophone>(1.0));
    auto& handler = Handler();
    stage.Step();
    // The device starts at 1.0 s. The first caller asks near 0 and the second near 0.5 s, and both
    // give up before it delivers. The check must go on by itself to be ready at 1.5 s, and a
    // single log line shows that the second call did not start another.
    Task<bool> givenUp = AskForTheMicrophone(handler);
    stage.Run(0.5s);
    Task<bool> later = AskForTheMicrophone(handler);
    givenUp.Cancel();
    later.Cancel();
    stage.Run(1s);
    EXPECT_TRUE(handler.IsMicReady);
    EXPECT_EQ(stage.log.Count("Microphone not ready yet"), 1) << "the second caller waited for the same check";
}

TEST(DissonanceHandler, ChecksTheMicrophoneStartsInTwoAndAHalfSecondsAndTunesTheVoice) {
    test::Stage stage;
    Provide<audio::IMicrophone>(std::make_shared<LateMicrophone>(1.0));
    auto& handler = Handler();
    stage.Step();
    EXPECT_TRUE(DissonanceHandler::DissonanceComms()->HasToken("global"));

    // Not recording at the first test, recording by a later one.
    const double asked = Time::Now();
    EXPECT_TRUE(stage.Await(handler.CheckMic()));
    // The check tests at intervals and not continuously: the device records from 1.0 s, and the
    // test that notices it comes about 1.1 s after the request.
    EXPECT_NEAR(Time::Now() - asked, 1.1, 0.05);
    EXPECT_TRUE(handler.IsMicReady);
    EXPECT_EQ(stage.log.Count("Microphone not ready yet"), 1);

    handler.StartDissonance();
    stage.Run(2.4s);
    // Looked at after 2.4 s and after 2.6 s, which brackets the delay of two and a half seconds.
    // The session is already switched on in the meantime, so an enabled session does not yet mean
    // that the voice is running.
    EXPECT_FALSE(DissonanceHandler::isRunning());
    EXPECT_TRUE(DissonanceHandler::DissonanceComms()->IsEnabled());
    stage.Run(0.2s);
    EXPECT_TRUE(DissonanceHandler::isRunning());

    // A burst of requests makes one reset, `delay` after the last.
    for (int i = 0; i < 3; ++i) {
        // A delay of -1 selects the default, about 2 s. The calls come at 0, 0.5 and 1.0 s and
        // each puts the reset off again: at 2.9 s, 1.9 s after the last, it is still pending, and
        // at 3.1 s it is done.
        DissonanceHandler::Reset(-1);
        stage.Run(0.5s);
    }
    stage.Run(1.4s);
    EXPECT_TRUE(handler.IsCallPending("reset"));
    stage.Run(0.2s);
    EXPECT_FALSE(handler.IsCallPending("reset"));

    auto& quality = session::SessionManager::Current().QualitySettings.emplace();
    quality.voiceQuality = model::VoiceQualityEnum::Low;
    // The quality is set before the login because OnLogin is what carries it over to the session.
    // Low quality goes together with the large frame size.
    handler.OnLogin({});
    EXPECT_EQ(DissonanceHandler::DissonanceComms()->quality, voip::VoiceQuality::Low);
    EXPECT_EQ(DissonanceHandler::DissonanceComms()->frameSize, voip::FrameSize::Large);
}

TEST(DissonanceHandler, RecoveryEndsWhenTheMicrophoneComesBackAndGivesUpAfterFifteenTries) {
    struct Case {
        double recordsFrom;
        bool ready;
        int failures;
    };
    // Back within the first try; back on its own between tries, which ends the recovery as it stands; never back.
    for (const Case& c : std::vector<Case>{{2.5, true, 0}, {5, false, 0}, {1e9, false, 1}}) {
        test::Stage stage;
        Provide<audio::IMicrophone>(std::make_shared<LateMicrophone>(c.recordsFrom));
        auto& handler = Handler();
        handler.GetNode().Add<voip::MicrophoneCapture>();
        stage.Step();
        handler.StartDissonance();
        // Long enough for all fifteen tries and the message that ends them. A start at 1e9 s lies
        // far beyond it, so that device never records.
        stage.Run(400s);
        // With a start at 5 s the device does record in the end, yet IsMicReady stays false, so
        // the flag tells the outcome of the handler's own checks and not the present state of the
        // device.
        EXPECT_EQ(handler.IsMicReady, c.ready) << c.recordsFrom;
        EXPECT_EQ(stage.log.Count("MicRecovery failed after 15 attempts"), c.failures);
    }
}

TEST(DissonanceHandler, TheVoiceFollowsATargetAndComesBackToThePlayer) {
    test::Stage stage;
    auto& handler = Handler();
    Node& elsewhere = Node::Create("Lectern");
    stage.Step();
    handler.SetVoiceTarget(elsewhere);  // no voice player yet: nothing to move

    Node& rig = Node::Create("Rig");
    rig.Add<toolkit::Rig>();
    Node& voice = rig.AddChild("Voice");
    voice.Add<PhotonPlayer>();
    auto& follower = voice.Add<toolkit::TransformFollower>();
    stage.Step(2);
    // The target asked for before there was a voice was not kept for later; it has to be set again
    // once the player exists.
    EXPECT_FALSE(follower.target);
    handler.SetVoiceTarget(elsewhere);
    EXPECT_EQ(follower.target, Ref<Node>(&elsewhere));
    EXPECT_TRUE(follower.IsEnabled());
    handler.SetVoiceTarget({});
    // An empty target sends the follower back to the voice's own node; the field itself does not
    // become empty.
    EXPECT_EQ(follower.target, Ref<Node>(&voice));
}

TEST(RoomGroupHandler, OnlyZonesNearTheCameraKeepTheirTriggersOn) {
    VoiceStage stage;
    Node& camera = Node::Create("Camera");
    camera.tag = "MainCamera";
    auto& lens = camera.Add<graphics::Camera>();
    Node& group = Node::Create("Zones");
    // Room name, tokens and session are left unset here on purpose of the checks below:
    // RoomGroupHandler fills them in from the node's name and the shared session, even for a zone
    // it switches off.
    auto zone = [&](const char* name, float z) {
        Node& node = group.AddChild(name, {0, 0, z});
        physics::AddBoxCollider(node, {2, 2, 2}).SetTrigger();
        node.Add<voip::VoiceReceiptTrigger>();
        return Ref<voip::VoiceBroadcastTrigger>(&node.Add<voip::VoiceBroadcastTrigger>());
    };
    // The second box's near side is 40 away: still near.
    auto near = zone("Near", 10), edge = zone("Edge", 41), far = zone("Far", 100);
    // Added after the zones, so that they are already children of the group when the handler
    // starts.
    group.Add<RoomGroupHandler>();
    stage.Step();
    auto on = [](const Ref<voip::VoiceBroadcastTrigger>& trigger) {
        return trigger->IsEnabled() && trigger->Get<voip::VoiceReceiptTrigger>()->IsEnabled();
    };
    EXPECT_TRUE(on(near) && on(edge));
    EXPECT_FALSE(on(far));
    EXPECT_EQ(far->roomName, "Far");
    EXPECT_EQ(far->tokens, std::vector<std::string>{"global"});
    EXPECT_EQ(far->session, stage.session);

    // From 80 the near side of "Far", at 99, is 19 away and the far side of "Edge", at 42, is 38
    // away, so both are on. "Near" ends at 11, which is 69 away.
    camera.SetPosition({0, 0, 80});
    stage.Step();
    EXPECT_FALSE(on(near));
    EXPECT_TRUE(on(edge) && on(far));

    // Without a camera the switching rests where it was.
    lens.SetEnabled(false);
    camera.SetPosition({0, 0, 0});
    stage.Step();
    // Back at the origin, a working camera would switch "Near" on and "Far" off again. That
    // neither happens shows that the last state is kept.
    EXPECT_FALSE(on(near));
    EXPECT_TRUE(on(far));
}

TEST(BoostPlayerVoice, TwoCollidersOfOneStageCountOnce) {
    VoiceStage stage;
    Node& voice = Node::Create("Voice");
    auto& own = physics::AddSphereCollider(voice, 0.1f);
    voice.Add<PhotonPlayer>();
    Node& zone = Node::Create("Stage");
    auto& boost = zone.Add<BoostPlayerVoice>([](BoostPlayerVoice& stage) { stage.muteOnExit = true; });
    // Its two colliders overlap: the voice enters and leaves each.
    physics::AddBoxCollider(zone.AddChild("Front"), {1, 1, 1});
    physics::AddBoxCollider(zone.AddChild("Back"), {1, 1, 1}, {0, 0, 0.5f});
    // The callbacks are called through the listener interface, so the test decides the exact order
    // of entries and exits without relying on physics.
    auto& listener = static_cast<physics::ITriggerListener&>(boost);
    stage.Step();

    stage.session->isMuted = true;
    listener.OnTriggerEnter(own);
    EXPECT_FALSE(stage.session->isMuted);
    // Muted by hand between the two entries: if the second collider counted as a new entry, the
    // voice would be unmuted again.
    stage.session->isMuted = true;
    listener.OnTriggerEnter(own);  // through the second collider: already inside
    EXPECT_TRUE(stage.session->isMuted);
    stage.session->isMuted = false;
    // Two entries need two exits. The first leaves the voice inside the other collider, so
    // muteOnExit acts on the second one.
    listener.OnTriggerExit(own);
    EXPECT_FALSE(stage.session->isMuted);
    listener.OnTriggerExit(own);
    EXPECT_TRUE(stage.session->isMuted);
}

// Builds a zone with its collider and both triggers in place before RoomStateHandler is added, as
// that handler works on them. It stands at height 1, the value from which the tests measure how
// far a zone is moved down.
RoomStateHandler& Zone(const std::string& name, int priority, bool active = true) {
    Node& node = Node::Create(name);
    node.SetPosition({0, 1, 0});
    physics::AddBoxCollider(node, {2, 2, 2}).SetTrigger();
    node.Add<voip::VoiceBroadcastTrigger>([&](voip::VoiceBroadcastTrigger& trigger) {
        trigger.roomName = name;
        trigger.priority = priority;
    });
    node.Add<voip::VoiceReceiptTrigger>().roomName = name;
    return node.Add<RoomStateHandler>([&](RoomStateHandler& zone) { zone.isActive = active; });
}

TEST(VoiceZones, OnlyTheTopZonesStayAudibleUnlessTheWorkspaceIsCutInSectors) {
    struct Case {
        std::vector<int> priorities;
        bool sectors;
        std::vector<bool> audible;
    };
    // With levels, only the highest priority among the entered zones is audible, and equals share
    // it, as with {2, 2}. In {3, 1, 2} the zones entered later are lower and stay muted, so the
    // order of entry does not decide. With sectors, priorities mute nobody.
    for (const Case& c : std::vector<Case>{{{1, 2}, false, {false, true}},
                                           {{2, 2}, false, {true, true}},
                                           {{1, 2}, true, {true, true}},
                                           {{3, 1, 2}, false, {true, false, false}}}) {
        VoiceStage stage;
        session::SessionManager::Current().QualitySettings.emplace().voiceZoneLevel =
            c.sectors ? model::ZoneLevelEnum::Sectors : model::ZoneLevelEnum::Levels;
        Node& voice = Node::Create("Voice");
        physics::AddSphereCollider(voice, 0.1f).SetTrigger();
        voice.Add<PhotonPlayer>();
        auto& handler = static_cast<physics::ITriggerListener&>(voice.Add<RoomPriorityHandler>());
        // Has the highest priority of all but is never entered, so it must not silence the others.
        // It is made first, and the look-up at the end of the loop takes it as the first handler
        // found.
        Zone("Elsewhere", 5);
        std::vector<Ref<RoomStateHandler>> zones;
        for (size_t i = 0; i < c.priorities.size(); ++i)
            zones.emplace_back(&Zone(fmt::format("Z{}", i), c.priorities[i]));
        stage.Step();
        for (const auto& zone : zones) handler.OnTriggerEnter(*zone->Get<physics::Collider>());
        stage.Run(0.1s);
        for (size_t i = 0; i < zones.size(); ++i) EXPECT_EQ(!zones[i]->isMuted, c.audible[i]) << i;
        // A zone that the user is not in is muted, and listens to a room of nobody's.
        auto elsewhere = scene::FindAll<RoomStateHandler>()[0];
        EXPECT_TRUE(elsewhere->isMuted);
        EXPECT_TRUE(elsewhere->Receipt->roomName.starts_with("_temp"));
        EXPECT_TRUE(elsewhere->Broadcast->isMuted);
    }
}

TEST(VoiceZones, ADeactivatedZoneGoesDownAndOutOfTheList) {
    VoiceStage stage;
    auto& zone = Zone("Meeting", 1);
    auto& hidden = Zone("Hidden", 1, false);
    stage.Step();
    // Exactly one entry is asked for, so a zone that was put in the list twice fails as well as
    // one that is missing.
    auto listed = [](RoomStateHandler& z) {
        return std::ranges::count(RoomStateHandler::GlobalTriggerList(), Ref<RoomStateHandler>(&z)) == 1;
    };
    EXPECT_TRUE(listed(zone));
    // Put away when made, and in the list again once enabled: it still stands far below.
    EXPECT_TRUE(listed(hidden));
    EXPECT_FLOAT_EQ(hidden.GetNode().Position().y, 1 - 250);
    zone.Deactivate();
    // Deactivating moves the zone 250 down, from 1 to -249, and also takes it off the list.
    // Activating has to undo both.
    EXPECT_FLOAT_EQ(zone.GetNode().Position().y, 1 - 250);
    EXPECT_FALSE(listed(zone));
    zone.Activate();
    EXPECT_FLOAT_EQ(zone.GetNode().Position().y, 1);
    EXPECT_TRUE(listed(zone));
    zone.Mute();
    const std::string muted = zone.Receipt->roomName;
    // "_temp" has five characters, so six or seven more follow it.
    EXPECT_TRUE(muted.size() >= 11 && muted.size() <= 12 && muted.starts_with("_temp")) << muted;
    zone.Unmute();
    // Muting overwrote the name of the room, so the handler must have kept the real one to put it
    // back.
    EXPECT_EQ(zone.Receipt->roomName, "Meeting");
    EXPECT_FALSE(zone.Broadcast->isMuted);
}

TEST(VoiceZones, AZoneHearsWhileTheLocalVoiceIsInAmongAllElseThatStandsThere) {
    VoiceStage stage;
    Node& zone = Node::Create("Zone");
    physics::AddBoxCollider(zone, {4, 4, 4}).SetTrigger();
    auto& receipt = zone.Add<voip::VoiceReceiptTrigger>([&](voip::VoiceReceiptTrigger& trigger) {
        trigger.roomName = "Zone";
        trigger.useColliderTrigger = true;
        trigger.session = stage.session;
    });
    // Twenty other bodies stand inside the zone. A search that looked at just the first few
    // colliders it found could miss the voice's head among them.
    for (int i = 0; i < 20; ++i) {
        Node& thing = Node::Create(fmt::format("Thing {}", i));
        physics::AddBoxCollider(physics::AddKinematicBody(thing).GetNode(), {0.2f, 0.2f, 0.2f});
    }
    Node& rig = Node::Create("Rig");
    rig.SetPosition({6, 0, 0});
    physics::AddKinematicBody(rig);
    Node& voice = rig.AddChild("Voice");
    voice.Add<PhotonPlayer>().SetPlayerName("me");
    physics::Collider& head = physics::AddSphereCollider(voice.AddChild("Head"), 0.1f);
    // The rig stands at x = 6 and the zone ends at x = 2, so the voice is still outside while the
    // other bodies are in.
    stage.Step(2);
    EXPECT_FALSE(receipt.IsActive());

    rig.SetPosition({});
    stage.Step(2);
    EXPECT_TRUE(receipt.IsActive());
    // A collider that is switched off leaves no word, but counts no more.
    head.SetEnabled(false);
    stage.Step(2);
    // The receipt therefore has to look again at what is inside, and cannot rely on having seen an
    // exit.
    EXPECT_FALSE(receipt.IsActive());
    head.SetEnabled(true);
    stage.Step(2);
    EXPECT_TRUE(receipt.IsActive());
    // Still in the zone, but no longer the voice's.
    head.GetNode().SetParent(rig);
    // The head has not left the zone, but its parent is now the rig and no longer the node with
    // the player. Whose collider it is must be worked out anew, not remembered from the entry.
    stage.Step(2);
    EXPECT_FALSE(receipt.IsActive());
}

TEST(SpeakerIndicator, TheLabelShowsMinutesOfTheHourAndSeconds) {
    // The hours are dropped: 3720 s are 62 minutes, shown as 02:00. 95 s are one minute and 35
    // seconds.
    for (const auto& [seconds, text] : std::vector<std::pair<int, std::string>>{
             {0, "Speak time 00:00"}, {95, "Speak time 01:35"}, {3720, "Speak time 02:00"}}) {
        EXPECT_EQ(SpeakTimeLabel(seconds), text);
    }
}

/// Apps in one room, each with a voice session and avatars that carry the simpler voice player.
class SimplePlayers : public test::Party {
protected:
    // The session starts switched off. Avatars are spawned through the template's name, "Voice",
    // and the view is added before the player on the same node.
    void Furnish() override {
        Node::Create("Comms").Add<voip::VoiceSession>().SetEnabled(false);
        scene::RegisterTemplate("Voice", [](Node& node) {
            node.Add<relay::View>();
            node.Add<PhotonPlayerNew>();
        });
    }
    /// The voice player of the avatar with that view, as `guest` sees it.
    PhotonPlayerNew& Player(Guest& guest, int view) { return guest.At<PhotonPlayerNew>(view); }
    // Use() must come first, because the scene search works on the app in use. Search::All is
    // needed as the session is switched off and an ordinary search might pass it by.
    static voip::VoiceSession& Comms(Guest& guest) {
        guest.Use();
        return *scene::FindFirst<voip::VoiceSession>(scene::Search::All);
    }
};

TEST_F(SimplePlayers, TakeTheIdFromThePropertyAndSendEachMuteOnce) {
    Guest &a = Join(), &b = Join();
    const int ada = Spawn(a, "Voice"), bob = Spawn(b, "Voice");
    // Gives the id properties time to travel between the apps before both sides are compared.
    Run(0.5s);
    const std::string adaId = Comms(a).LocalName(), bobId = Comms(b).LocalName();
    ASSERT_NE(adaId, bobId);
    EXPECT_EQ(Player(a, ada).PlayerId(), adaId);
    EXPECT_EQ(Player(b, ada).PlayerId(), adaId);
    EXPECT_EQ(Player(a, bob).PlayerId(), bobId);
    EXPECT_EQ(Player(b, ada).Type(), voip::PlayerType::Remote);
    EXPECT_TRUE(Player(b, ada).IsTracking());

    Comms(a).isMuted = true;
    // Four seconds give a mute that was sent repeatedly time to show up in the count below.
    Run(4s);
    EXPECT_TRUE(Player(b, ada).IsMuted);
    EXPECT_FALSE(Player(b, bob).IsMuted);
    // Once, not again a moment later: each of the two players here logs it once.
    EXPECT_EQ(b.log.Count("receive mute state: "), 2);

    // One who comes later learns it from the room; one who leaves takes every "UID" with them.
    Guest& c = Join();
    Run(0.5s);
    // The guest joined after the mute was sent, so the state cannot have come from that message.
    EXPECT_TRUE(Player(c, ada).IsMuted);
    c.Use().LeaveRoom(false);
    Run(0.5s);
    // Looks at the two who stayed: after another guest has left, their own property reads as an
    // empty string.
    for (Guest* guest : {&a, &b}) EXPECT_EQ(guest->Use().Me().Property(PhotonPlayer::PlayerUID), Value(std::string()));
}

}  // namespace
}  // namespace atrium::voice

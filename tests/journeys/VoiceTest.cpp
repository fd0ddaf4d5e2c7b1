#include <gtest/gtest.h>

#include <cmath>

#include "app/scenes/studio/StudioInterior.h"
#include "foundation/model/wire/Vocabulary.h"
#include "foundation/session/SessionManager.h"
#include "people/avatar/pose/AvatarEntity.h"
#include "people/avatar/spawn/NetworkManager.h"
#include "people/voice/handler/DissonanceHandler.h"
#include "people/voice/indicator/SpeakerIndicator.h"
#include "people/voice/players/PhotonPlayer.h"
#include "platform/audio/Microphone.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/toolkit/rig/Rig.h"
#include "platform/voip/VoiceCodec.h"
#include "platform/voip/VowelAnalyser.h"
#include "tests/harness/Simulation.h"
#include "tests/stage/Speech.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "tools/room_tools/watch/ToolWristWatch.h"
#include "world/room/ILocalVoice.h"

namespace atrium::test {
namespace {

using voice::DissonanceHandler;
using voice::SpeakerIndicator;

/// Vowels that went through a WAV file and back, as a recorded voice would.
std::vector<float> RecordedSpeech() {
    // 48 kHz is also the rate in which Heard and the vowel analysis count their samples.
    const Bytes wav = audio::AudioClip::FromSamples("speech", Speech(3), 48000)->ToWav();
    return audio::AudioClip::Decode("speech.wav", wav)->Samples();
}

// The test and the client share one microphone through the shared pointer, so setting talking here
// is heard there. It is provided in the prepare step, which has to be passed in when the client
// enters.
struct Speaker {
    std::shared_ptr<TalkingMicrophone> microphone = std::make_shared<TalkingMicrophone>(RecordedSpeech());
    ClientOptions Options() const {
        return {.prepare = [microphone = microphone] { Provide<audio::IMicrophone>(microphone); }};
    }
};

bool VoiceRuns(const Client& user) {
    return user.Ask([] { return DissonanceHandler::isRunning(); });
}

/// `who`'s avatar as `viewer` sees it.
Ref<scene::Node> AvatarOf(const Client& viewer, const Client& who) {
    // The actor number comes from `who`'s own client and is then looked up by the viewer, since
    // the number is what both sides of the room have in common. The result can be null, which
    // JawOf and MarkShown check for.
    const int actor = who.Ask([] { return relay::Client::Current().Me().ActorNumber(); });
    return viewer.Find<avatar::NetworkManager>(scene::Search::All)->AvatarOf(actor);
}

/// Keeps the face weights that reach an avatar, seen or culled.
class FaceWatcher : public scene::Component, public avatar::IAvatarBlendShapeDriver {
public:
    float jaw = 0;
    void SetBlendShapeValues(const avatar::AvatarDataModel& model) override {
        // Weights run to 100, so a weight of 41 is kept as 0.41.
        jaw = model.faceWeights[size_t(avatar::FaceIndex(avatar::FaceSlot::jawDrop))] / 100;
    }
};

/// How far `who`'s jaw is open as `viewer` sees it, from 0 to 1.
float JawOf(const Client& viewer, const Client& who) {
    return viewer.Ask([&] {
        const auto avatar = AvatarOf(viewer, who);
        if (!avatar) return 0.f;
        Ref<FaceWatcher> watcher = avatar->Get<FaceWatcher>();
        // The watcher is attached on the first call and found again on later ones; registering it
        // each time would pile up drivers. It reads 0 until the avatar next hands out weights, so
        // a caller has to step the simulation between calls.
        if (!watcher) {
            watcher = avatar->Add<FaceWatcher>();
            avatar->Get<avatar::AvatarEntity>()->RegisterBlendShapeDriver(*watcher);
        }
        return watcher->jaw;
    });
}

bool MarkShown(const Client& viewer, const Client& who, std::string_view mark) {
    const auto avatar = AvatarOf(viewer, who);
    const auto node = avatar ? avatar->Find(fmt::format("Highlighter/Canvas/Voice/{}", mark)) : Ref<scene::Node>();
    // Looks at the mark's own switch and not at its parents', so a hidden parent does not change
    // the answer. A missing avatar or mark counts as not shown.
    return node && node->IsActiveSelf();
}

/// The heard samples of a channel, from `fromSeconds` before the end.
std::vector<float> Heard(const audio::LoopbackSpeakers& speakers, double fromSeconds, int channel) {
    // The recording is interleaved stereo: frame 10 has its left sample at index 20 and its right
    // one at 21. The count is capped at the frames there are, so a short recording gives fewer
    // samples instead of running off the front.
    const size_t frames = speakers.heard.size() / 2, count = std::min(frames, size_t(fromSeconds * 48000));
    std::vector<float> side;
    for (size_t i = frames - count; i < frames; ++i) side.push_back(speakers.heard[2 * i + size_t(channel)]);
    return side;
}

float Rms(std::span<const float> samples) {
    // Summed in double so that long stretches of small squares keep their precision. No samples
    // give 0, the same as silence.
    double sum = 0;
    for (float s : samples) sum += double(s) * s;
    return samples.empty() ? 0.f : float(std::sqrt(sum / double(samples.size())));
}

/// Puts the user there at once, as a teleport would.
void Place(Client& user, Vec3 place) {
    // Moves the play area directly, so it also reaches places without asking whether a teleport
    // may go there. The wait afterwards lets the voice zones notice the new position.
    user.Ask([&] {
        toolkit::Rig::PlayArea()->SetWorldPose({place, {}});
        return 0;
    });
    user.Wait(0.3f);
}

// The name by which the voice system knows this client, which is apart from the display name.
// Others' playback nodes are named after it, and voice frames carry it as their sender.
std::string VoiceName(const Client& user) {
    return user.Ask([] { return DissonanceHandler::DissonanceComms()->LocalName(); });
}

// Adds both ears, so the result does not hinge on which side of the listener the speaker stands.
float Loudness(const audio::LoopbackSpeakers& speakers, double seconds) {
    return Rms(Heard(speakers, seconds, 0)) + Rms(Heard(speakers, seconds, 1));
}

// Has to return void, because ASSERT_TRUE leaves with a bare return. That ends this helper, not
// the test that called it.
void Face(Client& user, Vec3 place, Vec3 lookAt) {
    ASSERT_TRUE(user.TeleportTo(place)) << user.Profile() << " could not get to " << place.x << ", " << place.z;
    user.LookAt(lookAt);
}

TEST(Voice, OthersHearTheSpeakerFromTheHeadSeeTheMarkAndTheMouthAndCountTheTime) {
    Simulation sim;
    Speaker a;
    Client& host = sim.Enter("host", "Studio", a.Options());
    Client& user = sim.Enter("user", "Studio");
    auto& speakers = user.Listen();
    ASSERT_TRUE(sim.RunUntil([&] { return VoiceRuns(host) && VoiceRuns(user); }, 10s));
    // The listener looks along +z and the speaker stands 3.5 to the -x side, which is what makes
    // the left channel the louder one below.
    Face(user, {1, 0, -1}, {1, 1.6f, 5});
    Face(host, {-2.5f, 0, -0.5f}, {1, 1.6f, -1});

    a.microphone->talking = true;
    // The jaw opens and closes with the vowels, so the widest opening over 100 frames is kept; a
    // single frame could fall on a closed mouth.
    float widest = 0;
    for (int i = 0; i < 100; ++i) {
        sim.Step();
        widest = std::max(widest, JawOf(user, host));
    }
    EXPECT_TRUE(MarkShown(user, host, "Speaking"));
    EXPECT_GT(widest, 0.41f);
    // From the left, where the speaker stands; and the vowels that were said.
    const auto left = Heard(speakers, 1, 0), right = Heard(speakers, 1, 1);
    EXPECT_GT(Rms(left), 0.01f);
    EXPECT_GT(Rms(left), 1.3f * Rms(right));
    // Windows of 1920 samples are 40 ms long, so the second of sound gives up to 25 of them. The
    // set keeps each vowel once, and four different ones show that speech came through and not
    // just noise of some level.
    std::set<std::string> vowels;
    for (size_t at = 0; at + 1920 <= left.size(); at += 1920)
        vowels.insert(voip::VowelAnalyser::Analyse(std::span(left).subspan(at, 1920), 48000).phoneme);
    EXPECT_GE(vowels.size(), 4u);
    // What plays the voice bears the speaker's name, though only the voice diagnostics show it.
    const auto label = user.Ask([&] {
        const auto playback =
            DissonanceHandler::DissonanceComms()->GetNode().Find("Player " + VoiceName(host) + " voice comms/Label");
        // The label's parent is switched off, as checked below, so the search has to take in
        // everything under the node.
        return playback ? playback->GetInChildren<graphics::TextRenderer>(scene::Search::All) : nullptr;
    });
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, host.Ask([] { return relay::Client::Current().Me().Name(); }));
    EXPECT_FALSE(label->GetNode().Parent()->IsActiveSelf());

    // The mark goes 0.3 s after the level falls, and the mouth closes.
    a.microphone->talking = false;
    const auto indicator = AvatarOf(user, host)->GetInChildren<SpeakerIndicator>();
    // Zero means not seen yet. Both moments are read on the listener's clock, so the time the
    // voice takes to arrive drops out of the difference. If the mark stays up for all 100 frames,
    // unmarked remains 0 and the check fails.
    double fell = 0, unmarked = 0;
    for (int i = 0; i < 100 && !unmarked; ++i) {
        sim.Step();
        const double now = user.Ask([] { return Time::Now(); });
        if (!fell && indicator->Level() <= indicator->VoiceThreshold) fell = now;
        if (fell && !MarkShown(user, host, "Speaking")) unmarked = now;
    }
    EXPECT_NEAR(unmarked - fell, 0.3, 0.05);
    sim.Run(1s);
    EXPECT_LT(JawOf(user, host), 0.06f);

    // 95 s of speech, published every 2.5 s in whole seconds. The speaker's own wrist watch reads what was published.
    const auto stopwatch =
        host.Ask([] { return toolkit::Rig::PlayArea()->GetInChildren<SpeakerIndicator>(scene::Search::All); });
    // The speech above has already been counted, so the run is shortened by it. With 5 s on the
    // stopwatch, for example, the microphone talks for another 89.7 s; the 0.3 s left out matches
    // the time the mark lingers after the level falls.
    const double before = host.Ask([&] { return stopwatch->SpeakTime(); });
    a.microphone->talking = true;
    // Frames of 50 ms keep 90 s of speech down to 1800 steps.
    sim.frameSeconds = 0.05;
    sim.Run(Duration(95 - before - 0.3));
    a.microphone->talking = false;
    // Longer than the 2.5 s between two publications, so the last whole second is out before it is
    // read.
    sim.Run(3s);
    EXPECT_NEAR(host.Ask([&] { return stopwatch->SpeakTime(); }), 95.2, 0.5);
    EXPECT_EQ(host.Ask([] { return Port<room::ILocalVoice>().SpeakSeconds(); }), 95);
    EXPECT_EQ(host.Find<room_tools::ToolWristWatch>(scene::Search::All)->speakTime->text,
              "<color=white>Speak time:</color>\n<size=170%><b>01:35</b></size>");
    // Read from the listener's copy of the avatar, so this value has crossed the network: 95 s is
    // 1 minute and 35 seconds.
    EXPECT_EQ(AvatarOf(user, host)->FindDeep("SpeakTime")->Get<graphics::TextRenderer>()->text, "Speak time 01:35");
    EXPECT_EQ(host.log.Errors(), std::vector<std::string>());
}

TEST(Voice, AMutedUserIsMarkedForAllSendsNothingAndSpeaksNoTime) {
    Simulation sim;
    Speaker a;
    Client& host = sim.Enter("host", "Studio", a.Options());
    // Muted before the start-up's own step: that step leaves the choice alone.
    LookAtWatch(host);
    host.Poke("WristWatch/Face");
    // The menu needs a moment to open before its Mute item can be pressed.
    host.Wait(0.6f);
    host.Poke("WristWatch/Menu/Items/Mute");
    // Enters after the mute, so this client has to be told of a state whose change it did not see.
    Client& user = sim.Enter("user", "Studio");
    ASSERT_TRUE(sim.RunUntil([&] { return VoiceRuns(host) && VoiceRuns(user); }, 10s));
    // Gets past the start-up's own mute step, which comes about 6.5 s after joining, as the next
    // test measures.
    sim.Run(7s);
    EXPECT_TRUE(host.Ask([] { return Port<room::ILocalVoice>().IsMuted(); }));
    EXPECT_TRUE(host.FindNode("Head/MuteIcon"));
    EXPECT_TRUE(MarkShown(user, host, "Muted"));

    a.microphone->talking = true;
    const auto transport = host.Ask([] { return voip::VoiceTransport::Current(); });
    // The counter is taken once the microphone is already talking; after three seconds of that it
    // must not have moved by a single packet.
    const int64_t sent = transport->packetsSent;
    sim.Run(3s);
    EXPECT_EQ(transport->packetsSent, sent);
    EXPECT_EQ(host.Ask([] { return Port<room::ILocalVoice>().SpeakSeconds(); }), 0);

    Client& late = sim.Enter("guest", "Studio");
    sim.Run(3s);
    EXPECT_TRUE(MarkShown(late, host, "Muted"));

    // Nobody else may speak for the user, nor in another shape.
    const int view = host.Ask([] { return toolkit::Rig::PlayArea()->GetInChildren<relay::View>()->Id(); });
    // The first value names the host's view, which the guest does not own. The first event is well
    // formed and fails on its sender; the second also carries a number where a truth value
    // belongs. Neither may take the mark away.
    late.Ask([&] {
        relay::Client::Current().Raise(model::PhotonEvents::DissonancePlayerMuteState, Value::Array{view, false},
                                       {.receivers = relay::Receivers::All});
        relay::Client::Current().Raise(model::PhotonEvents::DissonancePlayerMuteState, Value::Array{view, 0});
        return 0;
    });
    sim.Run(1s);
    EXPECT_TRUE(MarkShown(user, host, "Muted"));
    // Nor speak in the user's name.
    const auto userTransport = user.Ask([] { return voip::VoiceTransport::Current(); });
    // Counting refusals shows that the frame did arrive and was turned down; silence alone could
    // also mean that it was lost.
    const int64_t refused = userTransport->packetsRefused;
    late.Ask([&] {
        // One frame of 960 samples, 20 ms at 48 kHz. It is a valid frame sent to the group that
        // the user listens to, and only the name in it is wrong for its sender.
        const Bytes frame = voip::VoiceEncoder(voip::VoiceQuality::Medium).Encode(std::vector<float>(960, 0.1f));
        relay::Client::Current().Raise(
            model::PhotonEvents::VoiceFrame, Value::Array{VoiceName(host), 1, Value::Array{"global"}, frame},
            {.delivery = relay::Delivery::Unreliable, .group = voip::VoiceTransport::GroupOf("global")});
        return 0;
    });
    sim.Run(0.5s);
    EXPECT_EQ(userTransport->packetsRefused, refused + 1);

    // A voice that is not played here still shows each change of its mute state.
    const std::string name = VoiceName(host);
    user.Ask([&] {
        // Takes away the node that plays the host's voice on this client, so the mark can no
        // longer depend on it.
        DissonanceHandler::DissonanceComms()->GetNode().Find("Player " + name + " voice comms")->DestroyNow();
        return 0;
    });
    // The host is muted at this point, so starting with false makes each of the four steps a real
    // change.
    for (bool mute : {false, true, false, true}) {
        host.Ask([&] {
            Port<room::ILocalVoice>().SetMute(mute);
            return 0;
        });
        sim.Run(1s);
        EXPECT_EQ(MarkShown(user, host, "Muted"), mute);
    }
}

TEST(Voice, AMuteOnStartWorkspaceMutesTheUserAndSaysSo) {
    Simulation sim;
    // Set before the login, so that the client starts with the changed workspace.
    sim.EditConfig("studio", {{"muteMicrophoneOnStart", true}});
    Client& host = sim.LogIn("host");
    host.PokeTile("Studio");
    auto muted = [&] { return host.Ask([] { return Port<room::ILocalVoice>().IsMuted(); }); };
    auto now = [&] { return host.Ask([] { return Time::Now(); }); };
    // The user's avatar and its voice player stand before the room; the mute waits for the room.
    ASSERT_TRUE(sim.RunUntil([&] { return host.Ask([] { return relay::Client::Current().InRoom(); }); }, 60s));
    // Taken on the first frame in the room, which is why the test logs in and presses the tile
    // itself: the delay of the mute is measured from here.
    const double start = now();
    ASSERT_TRUE(sim.RunUntil(muted, 10s));
    EXPECT_NEAR(now() - start, 6.5, 0.3);
    EXPECT_TRUE(host.FindNode("Head/MuteIcon"));
    sim.Step(2);
    EXPECT_TRUE(host.Shows("You are muted now"));
    // The message is still up after 9.5 s and gone a second later, which puts its life at about
    // ten seconds.
    sim.Run(9.5s);
    EXPECT_TRUE(host.Shows("You are muted now"));
    sim.Run(1s);
    EXPECT_FALSE(host.Shows("You are muted now"));
}

TEST(Voice, RoomsAndZonesDecideWhoHearsWhom) {
    Simulation sim;
    Speaker a, c;
    Client& host = sim.Enter("host", "Studio", a.Options());
    Client& user = sim.Enter("user", "Studio");
    Client& guest = sim.Enter("guest", "Studio", c.Options());
    auto &hostEars = host.Listen(), &userEars = user.Listen(), &guestEars = guest.Listen();
    ASSERT_TRUE(sim.RunUntil([&] { return VoiceRuns(host) && VoiceRuns(user) && VoiceRuns(guest); }, 10s));
    sim.Run(4s);
    auto comms = [](const Client& who) { return who.Ask([] { return DissonanceHandler::DissonanceComms(); }); };

    // The quiet room is closed: those inside hear each other, and nobody outside.
    const Vec3 room = scenes::kQuietRoomCenter;
    // Host and user stand 1.2 apart on either side of the room's centre, and the guest is well
    // outside.
    Place(host, {room.x - 0.6f, 0, room.z});
    Place(user, {room.x + 0.6f, 0, room.z});
    Place(guest, {0, 0, -2});
    sim.Run(1s);
    // Going in swaps the tokens: the shared one is given up for the room's own, which is what cuts
    // the voice off in both directions.
    EXPECT_FALSE(comms(host)->HasToken("global"));
    EXPECT_TRUE(comms(host)->HasToken("QuietRoom"));
    a.microphone->talking = true;
    sim.Run(1.5s);
    EXPECT_GT(Loudness(userEars, 1), 0.01f);
    EXPECT_LT(Loudness(guestEars, 1), 0.001f);
    a.microphone->talking = false;
    c.microphone->talking = true;
    // Loudness takes the last second of this 1.5 s, so the half second in which the host's voice
    // dies away in the user's ears does not count against the silence expected there.
    sim.Run(1.5s);
    EXPECT_LT(Loudness(hostEars, 1), 0.001f);
    EXPECT_LT(Loudness(userEars, 1), 0.001f);
    c.microphone->talking = false;

    // At the table inside the meeting corner only the table's zone counts, unless the workspace is cut in sectors.
    const std::set<std::string> table{"global", "MeetingTable"}, both{"global", "MeetingCorner", "MeetingTable"};
    Place(host, {-5.6f, 0, -2.6f});
    sim.Run(1s);
    EXPECT_TRUE(comms(host)->HasToken("global"));
    // This spot lies in both zones, but the inner one wins: MeetingCorner is neither spoken into
    // nor heard, while the shared channel stays open.
    EXPECT_EQ(comms(host)->SpeakingInto(), table);
    // A muted zone listens to a room of a name that nobody speaks into.
    EXPECT_EQ(std::ranges::count_if(comms(host)->Hearing(),
                                    [](const std::string& name) { return name.starts_with("_temp"); }),
              1);
    EXPECT_FALSE(comms(host)->Hearing().contains("MeetingCorner"));
    EXPECT_TRUE(comms(host)->Hearing().contains("MeetingTable"));
    host.Ask([] {
        auto& quality = session::SessionManager::Current().QualitySettings;
        if (!quality) quality.emplace();
        quality->voiceZoneLevel = model::ZoneLevelEnum::Sectors;
        return 0;
    });
    // The level was changed while the host stood in the zones. Stepping out and in again makes
    // them apply it, and now both zones count at once.
    Place(host, {0, 0, -2});
    Place(host, {-5.6f, 0, -2.6f});
    sim.Run(1s);
    EXPECT_EQ(comms(host)->SpeakingInto(), both);
    EXPECT_EQ(comms(host)->Hearing(), both);

    // The quiet zone mutes until it is left.
    auto muted = [](const Client& who) { return who.Ask([] { return Port<room::ILocalVoice>().IsMuted(); }); };
    Place(host, {5.4f, 0, 1.1f});
    sim.Run(0.5s);
    EXPECT_TRUE(muted(host));
    Place(host, {0, 0, -2});
    sim.Run(0.5s);
    EXPECT_FALSE(muted(host));

    // The stage unmutes whoever steps on it, and the others hear that voice ten times as far.
    host.Ask([] {
        // Muted by hand first, so that the stage has something to undo.
        Port<room::ILocalVoice>().SetMute(true);
        return 0;
    });
    const std::string hostName = VoiceName(host);
    // Asked of the listener, because the reach belongs to the playback of the host's voice on the
    // user's client and not to the host.
    auto range = [&] {
        return user.Ask(
            [&] { return DissonanceHandler::DissonanceComms()->FindPlayer(hostName)->Playback()->maxDistance; });
    };
    EXPECT_EQ(range(), 50);
    Place(host, {-2.3f, 0, 4.7f});
    sim.Run(0.5s);
    EXPECT_FALSE(muted(host));
    EXPECT_EQ(range(), 500);
    Place(host, {0, 0, -2});
    sim.Run(0.5s);
    // The reach falls back once the host is off the stage, so the tenfold range lasts no longer
    // than the stay.
    EXPECT_EQ(range(), 50);
}

TEST(Voice, WithAMicrophoneThatNeverRecordsTheRoomIsNotJoined) {
    Simulation sim;
    // Logs in without entering, because the room is not expected to be reached at all.
    Client& host = sim.LogIn("host", {.prepare = [] { Provide(audio::MakeDeadMicrophone()); }});
    host.PokeTile("Studio");
    ASSERT_TRUE(sim.RunUntil([&] { return host.log.Has("Failed to initialize microphone"); }, 30s));
    // Read after the final failure has been logged, so the number of attempts is complete by then.
    EXPECT_EQ(host.log.Count("Microphone not ready yet"), 21);
    EXPECT_TRUE(std::ranges::count(host.sounds, std::string("microphoneInitProblems")));
    // Gives a late join the time to show before the room is checked.
    sim.Run(2s);
    EXPECT_FALSE(host.Ask([] { return relay::Client::Current().InRoom(); }));
}

TEST(Voice, SpeechStaysWholeOverALossyUnevenNetwork) {
    Simulation sim;
    Speaker a;
    Client& host = sim.Enter("host", "Studio", a.Options());
    Client& user = sim.Enter("user", "Studio");
    auto& speakers = user.Listen();
    ASSERT_TRUE(sim.RunUntil([&] { return VoiceRuns(host) && VoiceRuns(user); }, 10s));
    // A packet crosses two links on its way, the speaker's and the listener's: 10% of them are lost on the whole
    // way, and they arrive up to 40 ms apart.
    for (Device* device : {host.device, user.device}) {
        // Set once the voice runs, so joining is not disturbed. Each link lets 95% through, and
        // 0.95 times 0.95 leaves about 90% of the packets; the two delays of up to 20 ms add up to
        // 40.
        device->loss = 0.05;
        device->jitter = 0.02;
    }
    a.microphone->talking = true;
    sim.Run(6s);
    // The last four of six seconds are examined, which leaves out the start of the speech, when
    // the sound has yet to arrive.
    const auto left = Heard(speakers, 4, 0), right = Heard(speakers, 4, 1);
    // Four seconds make 200 windows of 960 samples, 20 ms each. A window is a gap when both ears
    // together are nearly silent, and not even one is accepted: lost and late packets must be
    // covered up.
    int gaps = 0;
    for (size_t at = 0; at + 960 <= left.size(); at += 960)
        gaps += Rms(std::span(left).subspan(at, 960)) + Rms(std::span(right).subspan(at, 960)) < 0.002f;
    EXPECT_EQ(gaps, 0);
}

}  // namespace
}  // namespace atrium::test

/*
 * Checks the music station from joining the studio to losing a stream, with one or two simulated
 * users. The fixture joins with the playlist fetched and media decoded for real, so the tests can
 * wait for actual sound and not just for flags. Entry 0 is a file that starts by itself; entry 3
 * is a stream played through the radio player, which first goes through an attempt that locks the
 * buttons. Most checks therefore wait for the station to play a given entry before they go on.
 * Station state belongs to one user's app, so it is read after Use or inside Ask.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SourceGroup.h"
#include "platform/audio/Speakers.h"
#include "platform/video/Radio.h"
#include "tools/room_tools/music/MusicSpeakers.h"
#include "tools/room_tools/music/MusicStationController.h"
#include "tools/room_tools/tests/InTheStudio.h"

namespace atrium::test {
namespace {

using room_tools::MusicStationController;
using State = interaction::ButtonState;

/// The studio's double deck by the stage; the quiet room has a station of its own.
Ref<MusicStationController> StationOf(const Client& user) {
    // Told apart by the start of the node's name. The result is empty if the user has no such
    // station, which RunUntilPlaying takes as not playing yet.
    for (const Ref<MusicStationController>& station : user.FindAll<MusicStationController>())
        if (station->GetNode().name.starts_with("TOOL_MusicStationDouble")) return station;
    return {};
}

// Counts from zero like PlaylistItems, so entry 3 here is item 3 there. The entry must already
// exist, because the result of Find is dereferenced.
scene::Node& EntryOf(const MusicStationController& station, int index) {
    return *station.GetNode().Find(fmt::format("Screen/Playlist/Entry {}/Button/Cap", index));
}

// Googletest makes a new fixture for each test, so each starts with a fresh simulation and an
// empty room.
class Music : public testing::Test {
public:
    Client& Join(const std::string& user) { return JoinStudio(sim, user, {}, {.realVideos = true}, true); }

    /// Plays once it has played for a while, with its attempt over.
    bool RunUntilPlaying(const Client& user, int index, Duration limit = 10s) {
        return sim.RunUntil(
            [&] {
                // Looked up again on each poll, in the user's own app, so the wait can begin
                // before the station is there. Playing alone is not enough: the attempt must be
                // over and the index must match, or the previous song could pass for the new one.
                const auto station = user.Ask([&] { return StationOf(user); });
                return station && station->IsPlaying() && !station->IsAttempting() &&
                       station->trackList.GetCurrentSongIndex() == index;
            },
            limit);
    }

    Simulation sim;
};

TEST_F(Music, TheMasterStartsTheFirstEntryANewcomerJoinsInAndAStreamLocksTheButtonsUntilItSounds) {
    Client& host = Join("host");
    ASSERT_TRUE(RunUntilPlaying(host, 0));
    auto station = StationOf(host);
    EXPECT_TRUE(station->AudioSources()->IsPlaying());
    EXPECT_TRUE(host.Shows("Harbour")) << "each entry's button shows its title";
    EXPECT_TRUE(host.Shows("The Quay Trio"));
    audio::LoopbackSpeakers& ears = host.Listen();
    sim.Run(0.5s);
    EXPECT_GT(ears.Level(0), 0.001f) << "heard from the spawn point";

    Client& guest = Join("user");
    const auto guestStation = StationOf(guest);
    // The limit of 7 s leaves 2 s beyond the guest's 5 s delay.
    ASSERT_TRUE(RunUntilPlaying(guest, 0, 7s)) << "the master's word starts it 5 s after it came";

    // The stream: the buttons lock until half a second after its sound starts.
    host.StandBefore(*station->GetNode().Find("Screen"), 0.45f);
    host.Poke(EntryOf(*station, 3));
    host.Use();
    EXPECT_TRUE(station->IsAttempting());
    EXPECT_EQ(station->trackList.PlaylistItems[0].m_Button->State(), State::Disabled);
    EXPECT_EQ(station->m_NextButton->State(), State::Disabled);
    const Ref<video::RadioPlayer> radio = station->GetRadioPlayer();
    ASSERT_TRUE(sim.RunUntil([&] { return radio->IsAudioPlaying(); }, 5s));
    // The two waits of 0.3 s stand on either side of the half second: still locked 0.3 s after the
    // first sound, free again at about 0.6 s.
    sim.Run(0.3s);
    host.Use();
    EXPECT_TRUE(station->IsAttempting());
    sim.Run(0.3s);
    host.Use();
    EXPECT_FALSE(station->IsAttempting());
    EXPECT_EQ(station->trackList.PlaylistItems[3].m_Button->State(), State::Selected);
    EXPECT_EQ(station->trackList.PlaylistItems[0].m_Button->State(), State::Normal);
    EXPECT_FALSE(station->AudioSources()->IsPlaying()) << "the file gave way to the stream";
    ASSERT_TRUE(RunUntilPlaying(guest, 3, 5s));

    // The discs spin up to their speed while it plays.
    sim.Run(3s);
    // Other stations in the room have discs too, so only those beneath this one are held to the
    // speed of 45.
    for (const auto& disc : host.FindAll<room_tools::VinylRotator>())
        if (disc->GetNode().GetInParents<MusicStationController>() == station) EXPECT_NEAR(disc->Speed(), 45, 1);

    // The volume is each user's own.
    const int guestVolume = guestStation->VolumeIndex();
    host.Poke(*station->GetNode().Find("Screen/Volume 4/Cap"));
    host.Use();
    EXPECT_EQ(station->VolumeIndex(), 3);
    sim.Step();
    EXPECT_EQ(host.Ask([&] { return station->m_VolumeButtons[2].button->State(); }), State::Selected);
    sim.Run(0.5s);
    EXPECT_EQ(guest.Ask([&] { return guestStation->VolumeIndex(); }), guestVolume);
}

TEST_F(Music, ASpeakerIsHeardOnlyInTheBandBeforeIt) {
    Client& host = Join("host");
    ASSERT_TRUE(RunUntilPlaying(host, 0));
    const auto speakers = host.FindAll<room_tools::DirectionalAudioSource>();
    ASSERT_EQ(speakers.size(), 2u);
    const Ref<room_tools::DirectionalAudioSource> speaker = speakers[0];
    // A speaker finds its station some time after it appears; the band is not tested before that.
    ASSERT_TRUE(sim.RunUntil([&] { return bool(speaker->Station()); }, 3s));
    const Ref<audio::AudioSource> source = speaker->Get<audio::AudioSource>();
    const Vec3 front = speaker->GetNode().Forward(), at = speaker->GetNode().Position();
    struct Case {
        float along;
        bool heard;
    };
    // Metres along the speaker's forward axis: 4 is inside the band, 5 is beyond it and -1 is
    // behind the speaker.
    for (const Case c : {Case{4, true}, Case{5, false}, Case{-1, false}}) {
        const Vec3 place = at + front * c.along;
        // Only x and z are taken, because the user stands on the floor whatever the speaker's
        // height.
        host.StandAt({place.x, 0, place.z});
        host.Wait(0.2f);
        host.Use();
        EXPECT_EQ(!source->mute, c.heard) << c.along << " m along, at " << speaker->Directionality();
    }
    // The last case left the speaker muted, yet its volume is still the station's: the band works
    // through mute alone and leaves the volume untouched.
    EXPECT_EQ(source->volume, StationOf(host)->m_VolumeButtons[size_t(StationOf(host)->VolumeIndex())].volume);
}

TEST_F(Music, TheRadiosTapHandsOnEachBufferOnceAndItsCloneStartsWithTheRadio) {
    Client& host = Join("host");
    ASSERT_TRUE(RunUntilPlaying(host, 0));
    host.Use();
    const auto station = StationOf(host);
    station->SelectSong(3);
    ASSERT_TRUE(RunUntilPlaying(host, 3)) << "a stream";
    host.Use();
    const Ref<video::RadioPlayer> radio = station->GetRadioPlayer();
    const Ref<room_tools::CloneAudioSource> clone =
        station->GetNode().GetInChildren<room_tools::CloneAudioSource>(scene::Search::All);
    ASSERT_TRUE(clone && clone->Clip()) << "the radio's start made the clone's clip";
    EXPECT_TRUE(clone->Get<audio::AudioSource>()->IsPlaying());

    const Ref<audio::AudioSource> source = radio->Get<audio::AudioSource>();
    int raised = 0, frames = 0, channels = 0;
    size_t read = 0;
    Object listener;
    // Counts what the source really reads, so that the checks on the handed-on buffers cannot pass
    // on a silent source.
    source->OnSamplesRead.Add(&listener, [&](std::span<const float> samples, int) { read += samples.size(); });
    room_tools::AudioStore::OnAudioReceived().Add(&listener, [&](const std::vector<float>& data, int count) {
        ++raised;
        channels = count;
        EXPECT_FALSE(data.empty());
    });
    // One step is one frame, so after the loop frames is 60 and bounds how often a buffer may have
    // been handed on.
    for (; frames < 60; ++frames) sim.Step();
    host.Use();
    EXPECT_GT(raised, 0);
    EXPECT_LE(raised, frames) << "once a frame at most";
    EXPECT_GT(read, 0u);
    EXPECT_EQ(channels, source->clip->Channels());
    EXPECT_EQ(room_tools::AudioStore::Channels(), channels);

    // No buffer read, nothing handed on: the last one is not raised again.
    source->Pause();
    // A buffer read just before the pause may still be on its way. Two steps let it through before
    // the count is taken.
    sim.Step();
    sim.Step();
    const int before = raised;
    for (int i = 0; i < 20; ++i) sim.Step();
    EXPECT_EQ(raised, before);
}

TEST_F(Music, ADroppedStreamIsTriedThreeTimesAndAMissingFileLeavesItStopped) {
    constexpr const char* kShort = "/GlobalResources/Tools/music/radio/Short.ogg";
    // 22050 samples at 22050 Hz make one second. A phase step of 0.05 radians gives a tone of
    // about 175 Hz at amplitude 0.3.
    std::vector<float> second(22050, 0.3f);
    for (size_t i = 0; i < second.size(); ++i) second[i] *= std::sin(float(i) * 0.05f);
    sim.Store(kShort, audio::AudioClip::FromSamples("Short", second, 22050)->ToOggVorbis());
    Client& host = Join("host");
    ASSERT_TRUE(RunUntilPlaying(host, 0));
    host.Use();
    const auto station = StationOf(host);
    // Keeps the part of the address before the resource path, so that the replaced entries still
    // point at the same simulated server.
    const std::string site = station->trackList.PlaylistItems[3].item.StreamUrl.substr(
        0, station->trackList.PlaylistItems[3].item.StreamUrl.find("/GlobalResources"));
    station->trackList.PlaylistItems[3].item.StreamUrl = site + kShort;
    std::vector<double> starts;
    Object listener;
    // Records the time of each start, the first one and the retries alike, so both their number
    // and their spacing can be checked.
    station->GetRadioPlayer()->OnPlaybackStart.Add(&listener, [&] { starts.push_back(Time::Now()); });

    station->SelectSong(3);
    ASSERT_TRUE(RunUntilPlaying(host, 3));
    // From now on the stream gives nothing: each try ends without a sound.
    sim.Store(kShort, audio::AudioClip::FromSamples("Short", {}, 22050)->ToOggVorbis());
    // Three tries 2 s apart are over well within 16 s; the rest of the time would show a fourth.
    sim.Run(16s);
    host.Use();
    ASSERT_EQ(starts.size(), 4u) << "the first start and three tries";
    // Starts at 2 because the gap between the first start and the first try also contains the
    // second of real sound. Only the gaps between tries are a plain 2 s.
    for (size_t i = 2; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 2, 0.2) << i;

    // A file that is not there: the station does not pretend to play it.
    station->trackList.PlaylistItems[1].item.File = site + "/GlobalResources/Tools/music/Gone.ogg";
    station->SelectSong(1);
    // The attempt begins within SelectSong itself. It must then end without playing and unlock the
    // buttons, or the user could not choose another song.
    EXPECT_TRUE(station->IsAttempting());
    ASSERT_TRUE(sim.RunUntil([&] { return !station->IsAttempting(); }, 3s));
    EXPECT_FALSE(station->IsPlaying());
    EXPECT_EQ(station->m_NextButton->State(), State::Normal);
    // One more second shows that nothing starts late, after the attempt was given up.
    sim.Run(1s);
    EXPECT_FALSE(host.Ask([&] { return station->IsPlaying(); }));
}

}  // namespace
}  // namespace atrium::test

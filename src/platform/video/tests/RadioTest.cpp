/*
 * Plays a RadioPlayer from the fixture's web server and checks what it tells and what is heard.
 * The Radio fixture puts a tone of three seconds on the server, points the station at it and
 * provides loopback speakers whose level can be read. Its callbacks count starts and ends and keep
 * the error texts, and the tests step the stage until these change.
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/Speakers.h"
#include "platform/video/Radio.h"
#include "platform/video/tests/Videos.h"

namespace atrium::video {
namespace {

/// A tone of that many seconds, as Ogg Vorbis.
Bytes OggTone(float seconds) {
    std::vector<float> samples(size_t(seconds * 44100) * 2);
    // Left and right samples alternate, so i / 2 gives both the same value: samples 6 and 7 are
    // both 0.4 * sin(3 * 0.06).
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.4f * std::sin(float(i / 2) * 0.06f);
    return audio::AudioClip::FromSamples("Tone", std::move(samples), 44100, 2)->ToOggVorbis();
}

class Radio : public Videos {
public:
    Radio() {
        Provide<audio::ISpeakers>(speakers);
        files->files["https://site/radio.ogg"] = OggTone(3);
        player.station = std::make_shared<RadioStation>(RadioStation{.name = "Tone", .url = "https://site/radio.ogg"});
        player.OnAudioStart.Add(&listener, [this] { ++started; });
        player.OnPlaybackEnd.Add(&listener, [this] { ++ended; });
        player.OnError.Add(&listener, [this](const std::string& text) { errors.push_back(text); });
    }

    std::shared_ptr<audio::LoopbackSpeakers> speakers = std::make_shared<audio::LoopbackSpeakers>();
    RadioPlayer& player = scene::Node::Create("Radio").Add<RadioPlayer>();
    Object listener;
    int started = 0, ended = 0;
    std::vector<std::string> errors;
};

TEST_F(Radio, PlaysASoundFileToItsEndOnItsSourceAndALoudspeaker) {
    scene::Node& node = scene::Node::Create("Speaker");
    node.SetPosition({4, 0, 0});
    auto& speaker = node.Add<Loudspeaker>();
    auto& source = speaker.GetNode().Add<audio::AudioSource>();
    speaker.player = player;
    player.Play();
    ASSERT_TRUE(stage.RunUntil([&] { return started == 1; }));
    EXPECT_TRUE(player.IsAudioPlaying());
    stage.Run(0.5s);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GT(speakers->Level(0), 0.1f);
    float tapped[256] = {};
    source.ReadRecentSamples(tapped);
    EXPECT_GT(*std::ranges::max_element(tapped), 0.1f) << "the loudspeaker replays the same sound";

    ASSERT_TRUE(stage.RunUntil([&] { return ended == 1; }, 6s));
    EXPECT_FALSE(player.IsPlayback());
    EXPECT_TRUE(errors.empty());
    stage.Step(2);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(Radio, RefusesOtherAddressesAndTellsWhatFails) {
    for (const char* address : {"file:///etc/passwd", "ftp://site/radio.ogg", "https://site/missing.ogg"}) {
        errors.clear();
        // The player shares this station, so the new address is in place for the next Play. The
        // first two addresses have a scheme that is refused; the third is asked for and gets a
        // 404.
        player.station->url = address;
        player.Play();
        ASSERT_TRUE(stage.RunUntil([&] { return !errors.empty(); })) << address;
        EXPECT_FALSE(player.IsPlayback()) << address;
        EXPECT_EQ(started, 0);
    }
    EXPECT_EQ(ended, 0) << "an error is no end";
}

TEST_F(Radio, RestartsAfterItsDelayUnlessCancelled) {
    player.Restart(0.5f);
    stage.Run(0.3s);
    EXPECT_FALSE(player.IsPlayback());
    ASSERT_TRUE(stage.RunUntil([&] { return started == 1; }, 2s));
    // The tone would still be playing 1.5 s later, and the delay of 1 s would have run out with a
    // second start. Neither happens, so the two calls together leave the player stopped.
    player.Restart(1);
    player.CancelDelayed();
    stage.Run(1.5s);
    EXPECT_FALSE(player.IsPlayback());
    EXPECT_EQ(started, 1);
}

}  // namespace
}  // namespace atrium::video

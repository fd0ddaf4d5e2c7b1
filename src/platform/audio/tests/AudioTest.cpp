/*
 * Checks sound from end to end by running an app's frames and comparing levels, sample counts and
 * playback times. Room is an app with loopback speakers and one source, and Listen steps it and
 * returns the left and right levels. Other tests use a bare Stage, or switch SDL's driver through
 * the environment, which belongs to the whole process.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Microphone.h"
#include "platform/audio/Speakers.h"
#include "tests/stage/Stage.h"

namespace atrium::audio {
namespace {

using namespace test;
using scene::Node;

// Mono, 440 Hz, with a peak of 0.5. A quarter of a second holds 110 whole cycles, so looping it
// leaves next to no jump at the seam.
std::shared_ptr<AudioClip> Tone(float seconds, int rate = 22050) {
    std::vector<float> samples(size_t(seconds * float(rate)));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(2 * kPi * 440 * float(i) / float(rate));
    return AudioClip::FromSamples("Tone", std::move(samples), rate);
}

/// An app with speakers and a source.
struct Room {
    Room() { Provide<ISpeakers>(speakers); }

    // The first 0.1 seconds are thrown away, so that the levels show what was set before the call.
    Vec2 Listen() {
        stage.app.MakeCurrent();
        stage.Run(0.1s);
        speakers->heard.clear();
        stage.Run(0.2s);
        return {speakers->Level(0), speakers->Level(1)};
    }

    Stage stage;
    std::shared_ptr<LoopbackSpeakers> speakers = std::make_shared<LoopbackSpeakers>();
    AudioSource& source = Node::Create("Source").Add<AudioSource>();
};

TEST(Audio, SourceIsHeardFromItsSideAndDistanceInItsOwnAppOnly) {
    Room other, room;
    room.source.clip = Tone(0.25f);
    room.source.loop = true;
    room.source.spatialBlend = 1;
    room.source.GetNode().SetPosition({-1, 0, 0});
    room.source.Play();
    Vec2 near = room.Listen();
    EXPECT_GT(near.x, 3 * near.y + 0.05f);
    EXPECT_LT(other.Listen().x, 1e-4f);

    room.stage.app.MakeCurrent();
    auto& turned = Node::Create("Ears").Add<AudioListener>();
    turned.GetNode().SetWorldPose({{-1, 0, 4}, Euler(0, 90, 0)});
    // The ears are now 4 units from the source instead of 1, and turned so that it lies to their
    // right: a quarter of the earlier left level is due on the right.
    EXPECT_NEAR(room.Listen().y, near.x / 4, 0.01f);

    turned.SetEnabled(false);
    Output::Current().systemVolume = 0.5f;
    // With the listener off, the ears are back at the origin, so only the system volume of 0.5
    // separates this level from the first.
    EXPECT_NEAR(room.Listen().x, near.x / 2, 0.01f);
    room.source.GetNode().Destroy();
    EXPECT_LT(room.Listen().x, 1e-4f);
}

TEST(Audio, OneShotsOverlapAndTheTapGetsWhatWasPlayed) {
    Room room;
    std::vector<float> tapped;
    int starts = 0;
    Output::Current().OnPlayed.Add([&](std::span<const float> s) { tapped.insert(tapped.end(), s.begin(), s.end()); });
    Output::Current().OnClipStarted.Add([&] { ++starts; });
    room.source.PlayOneShot(Tone(0.4f));
    room.stage.Run(1s);
    EXPECT_EQ(tapped, room.speakers->heard);
    float once = room.speakers->Level(0);
    EXPECT_GT(once, 0.05f);

    room.speakers->heard.clear();
    for (int i = 0; i < 3; ++i) room.source.PlayOneShot(Tone(0.4f), 0.5f);
    room.stage.Run(1s);
    // The three start together, so their waves line up and add: 3 * 0.5 = 1.5 times the single
    // one.
    EXPECT_NEAR(room.speakers->Level(0), 1.5f * once, 0.01f);
    EXPECT_EQ(starts, 4);
}

TEST(Audio, PlaybackFollowsTheClockWithoutSpeakers) {
    Stage stage;
    auto& source = Node::Create("Source").Add<AudioSource>();
    source.clip = Tone(3);
    source.SetPlaybackTime(1);
    source.Play();
    stage.Run(0.5s);
    source.Pause();
    stage.Run(5s);
    // Half a second was played from 1 second on; the 5 paused seconds must not count.
    EXPECT_NEAR(source.PlaybackTime(), 1.5f, 0.03f);

    source.pitch = 2;
    source.Resume();
    // 1.5 seconds are left, which take 0.75 at pitch 2: still playing at 0.7, over by 0.8.
    stage.Run(0.7s);
    EXPECT_TRUE(source.IsPlaying());
    stage.Run(0.1s);
    EXPECT_FALSE(source.IsPlaying());
}

TEST(Audio, StreamIsReadAtItsRateWithOrWithoutSpeakers) {
    for (bool audible : {true, false}) {
        Room room;
        if (!audible) Provide<ISpeakers>(nullptr);
        size_t read = 0;
        auto reader = [&](std::span<float> samples) {
            // A square wave, so a sample's size is 0.25 wherever the window of recent samples
            // falls.
            for (float& sample : samples) sample = read++ % 40 < 20 ? 0.25f : -0.25f;
        };
        room.source.clip = AudioClip::FromStream("Voice", reader, 16000);
        room.source.Play();
        room.stage.Run(2s);
        // 2 seconds at 16000 make 32000. The margin of 1600, a tenth of a second, covers what is
        // read ahead for a voice.
        EXPECT_NEAR(double(read), 32000, 1600);
        EXPECT_EQ(room.speakers->Level(0) > 0.1f, audible);
        std::array<float, 64> recent;
        room.source.ReadRecentSamples(recent);
        EXPECT_EQ(std::abs(recent[0]), 0.25f);
    }
}

TEST(Audio, WavSurvivesARoundTripAndDamageGivesAnError) {
    auto tone = Tone(0.01f);
    Bytes file = tone->ToWav();
    auto copy = AudioClip::Decode("Copy", file);
    ASSERT_EQ(copy->FrameCount(), tone->FrameCount());
    EXPECT_NEAR(copy->Samples()[40], tone->Samples()[40], 1e-4f);

    for (size_t size = 0; size < 44; ++size) EXPECT_ANY_THROW(AudioClip::Decode("Cut", std::span(file).first(size)));
    // In a plain PCM header these bytes lie in the format tag, the channel count, the sample rate
    // and the bits per sample.
    for (size_t place : {20, 22, 27, 34}) {
        Bytes damaged = file;
        damaged[place] = 0xF0;
        EXPECT_THROW(AudioClip::Decode("Damaged", damaged), std::runtime_error) << place;
    }
    EXPECT_THROW(AudioClip::Decode("Ogg", AsBytes("OggS and nothing more")), std::runtime_error);
}

TEST(Audio, MissingSoundCardIsNoError) {
    Stage stage;
    setenv("SDL_AUDIODRIVER", "none-such", true);
    EXPECT_FALSE(OpenSystemSpeakers());
    EXPECT_EQ(OpenSystemMicrophone()->Name(), "Silence");
    EXPECT_TRUE(stage.log.Errors().empty());
    EXPECT_EQ(stage.log.Count("No sound card"), 1);

    // Where ALSA finds no card, it says so on the terminal unless it is told not to.
    setenv("SDL_AUDIODRIVER", "alsa", true);
    testing::internal::CaptureStderr();
    bool hasCard = OpenSystemSpeakers() != nullptr;
    OpenSystemMicrophone();
    std::string printed = testing::internal::GetCapturedStderr();
    if (!hasCard) EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    EXPECT_EQ(stage.log.Count("No sound card"), 1);

    // SDL's stand-in card pulls the mix from a thread of its own, as a real one does.
    setenv("SDL_AUDIODRIVER", "dummy", true);
    Provide(OpenSystemSpeakers());
    ASSERT_TRUE(FindPort<ISpeakers>());
    PlayClipAt(Tone(0.1f), kRight);
    stage.Run(1s);
    // The variable is the process's own, so later tests would inherit it.
    unsetenv("SDL_AUDIODRIVER");
}

TEST(Audio, ReadersShareTheMicrophoneWhichIsSilentByDefault) {
    Stage stage;
    MicrophoneReader full, narrow(16000);
    stage.Run(0.5s);
    std::vector<float> silence = full.ReadAll();
    EXPECT_NEAR(double(silence.size()), 24000, 1000);
    EXPECT_EQ(std::ranges::max(silence), 0);

    Provide(MakeClipMicrophone(*Tone(0.25f)));
    stage.Run(0.5s);
    // Nothing was taken from this reader yet, so it holds both half seconds, although the other
    // one was emptied in between.
    EXPECT_NEAR(double(narrow.Available()), 16000, 400);
    EXPECT_NEAR(std::ranges::max(narrow.ReadAll()), 0.5f, 0.06f);
    // At 48000 the tone takes 12000 samples, so 13000 hold all of it. About 11000 of silence
    // remain, too few for a second read.
    std::vector<float> half(13000);
    ASSERT_TRUE(full.Read(half));
    EXPECT_NEAR(std::ranges::max(half), 0.5f, 0.06f);
    EXPECT_FALSE(full.Read(half));
    EXPECT_EQ(std::ranges::max(full.ReadAll()), 0);
}

}  // namespace
}  // namespace atrium::audio

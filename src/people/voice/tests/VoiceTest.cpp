#include <gtest/gtest.h>

#include <cmath>

#include "people/voice/handler/DissonanceHandler.h"
#include "people/voice/indicator/SpeakerIndicator.h"
#include "people/voice/players/PhotonPlayer.h"
#include "platform/audio/Microphone.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/harness/Simulation.h"
#include "tests/stage/Speech.h"

namespace atrium::voice {
namespace {

using namespace test;

/// A user who says vowels into a microphone, from a WAV file.
ClientOptions Speaking(double seconds = 600) {
    return {.prepare = [seconds] {
        const auto wav = audio::AudioClip::FromSamples("speech", Speech(seconds), 48000)->ToWav();
        Provide(audio::MakeClipMicrophone(*audio::AudioClip::Decode("speech.wav", wav)));
    }};
}

float Rms(std::span<const float> samples) {
    double sum = 0;
    for (float s : samples) sum += double(s) * s;
    return samples.empty() ? 0.f : float(std::sqrt(sum / double(samples.size())));
}

/// The level of what was heard on one channel over the last `seconds`.
float RecentLevel(const audio::LoopbackSpeakers& speakers, double seconds, int channel) {
    const size_t frames = std::min(speakers.heard.size() / 2, size_t(seconds * 48000));
    std::vector<float> side;
    for (size_t i = speakers.heard.size() / 2 - frames; i < speakers.heard.size() / 2; ++i)
        side.push_back(speakers.heard[2 * i + size_t(channel)]);
    return Rms(side);
}

TEST(Voice, TwoUsersHearEachOther) {
    Simulation sim;
    Client& a = sim.Enter("host", "Studio", Speaking());
    Client& b = sim.Enter("user", "Studio");
    auto& speakers = b.Listen();
    ASSERT_TRUE(sim.RunUntil([&] { return b.Ask([] { return DissonanceHandler::isRunning(); }); }, 10s));
    sim.Run(3s);
    EXPECT_GT(RecentLevel(speakers, 1, 0) + RecentLevel(speakers, 1, 1), 0.01f);
    const auto transport = a.Ask([] { return voip::VoiceTransport::Current(); });
    EXPECT_GT(transport->packetsSent, 50);
}

}  // namespace
}  // namespace atrium::voice

/*
 * Runs the encoder, jitter buffer, voice detection and vowel analysis on speech from test::Speech.
 * Encoded cuts speech into 20 ms packets for the encoder and jitter buffer tests, and Rms tells
 * sounding frames from silent ones. Each test builds its own objects, so their order does not
 * matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/Random.h"
#include "platform/voip/JitterBuffer.h"
#include "platform/voip/VoiceProcessor.h"
#include "platform/voip/VowelAnalyser.h"
#include "tests/stage/Speech.h"

namespace atrium::voip {
namespace {

// 960 samples, or 20 ms.
constexpr int kFrame = kVoiceRate / 50;

float Rms(std::span<const float> samples) {
    double sum = 0;
    for (float s : samples) sum += double(s) * s;
    return samples.empty() ? 0.f : float(std::sqrt(sum / double(samples.size())));
}

std::vector<Bytes> Encoded(const std::vector<float>& speech, VoiceQuality quality = VoiceQuality::Medium) {
    VoiceEncoder encoder(quality);
    std::vector<Bytes> packets;
    // A tail shorter than a frame is left out: 96000 and 96500 samples both give 100 packets.
    for (size_t at = 0; at + kFrame <= speech.size(); at += kFrame)
        packets.push_back(encoder.Encode(std::span(speech).subspan(at, kFrame)));
    return packets;
}

TEST(Voip, QualitiesKeepToTheirRates) {
    const auto speech = test::Speech(2);
    size_t low = 0, medium = 0, high = 0;
    for (const auto& packet : Encoded(speech, VoiceQuality::Low)) low += packet.size();
    for (const auto& packet : Encoded(speech, VoiceQuality::Medium)) medium += packet.size();
    for (const auto& packet : Encoded(speech, VoiceQuality::High)) high += packet.size();
    EXPECT_LT(low, medium);
    EXPECT_LT(medium, high);
    // Over two seconds of speech, this allows 5500 bytes in total.
    EXPECT_LE(medium * 8 / 2, 22000u);  // bits a second
    EXPECT_TRUE(VoiceEncoder(VoiceQuality::Medium).Encode(std::vector<float>(123)).empty());
}

// Packets arrive out of order, late and some not at all: what plays out is still unbroken speech.
TEST(Voip, JitterBufferPlaysLossyUnevenSpeechWithoutGaps) {
    const auto speech = test::Speech(3);
    const auto packets = Encoded(speech);
    // A fixed seed repeats the same losses and delays on every run.
    Random random(7);
    JitterBuffer buffer;
    // Ordered by arrival time. Delays of up to 40 ms on packets 20 ms apart let them overtake:
    // packet 5 delayed by 35 ms comes at 0.135 s, after packet 6 delayed by 5 ms at 0.125 s.
    std::multimap<double, int> arrivals;
    for (int i = 0; i < int(packets.size()); ++i)
        if (random.Unit() >= 0.1f) arrivals.emplace(i * 0.02 + 0.04 * random.Unit(), i);
    std::vector<float> heard;
    std::vector<float> chunk(kFrame);
    // The clock runs 0.3 s past the speech so that delayed audio can still play out.
    for (double now = 0; now < 3.3; now += 0.02) {
        while (!arrivals.empty() && arrivals.begin()->first <= now) {
            const int i = arrivals.begin()->second;
            buffer.Push(i, packets[size_t(i)], arrivals.begin()->first);
            arrivals.erase(arrivals.begin());
        }
        buffer.Pull(chunk);
        heard.insert(heard.end(), chunk.begin(), chunk.end());
    }
    // It starts as soon as it can, and has learnt how uneven the network is within the first half second.
    const size_t start =
        std::ranges::find_if(heard, [](float s) { return std::abs(s) > 0.01f; }) - heard.begin() + kVoiceRate / 2;
    // If nothing was heard, start lies past the end, and stopping here keeps the subspans below in
    // range.
    ASSERT_LT(start, heard.size());
    int silentFrames = 0;
    for (size_t at = start; at + kFrame <= start + size_t(2.3 * kVoiceRate); at += kFrame)
        silentFrames += Rms(std::span(heard).subspan(at, kFrame)) < 0.01f;
    EXPECT_EQ(silentFrames, 0);
    // About a tenth of some 150 packets is lost, so concealment must have filled gaps for the
    // speech to stay unbroken.
    EXPECT_GT(buffer.Concealed(), 10);

    // A broken packet is dropped without harm.
    buffer.Push(1000, Bytes{0xff, 0xff, 0xff}, 4);
    // No expectation follows: an exception from either call would fail the test.
    buffer.Pull(chunk);
}

TEST(Voip, VoiceDetectionTellsSpeechFromSilenceQuietly) {
    testing::internal::CaptureStderr();
    VoiceProcessor processor(kFrame);
    processor.SetSensitivity(VadSensitivity::Medium);
    processor.SetSensitivity(VadSensitivity::Low);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // every session makes one: the log stays clean
    auto speech = test::Speech(1.5);
    std::vector<float> silence(kVoiceRate, 0.f);
    int speechFrames = 0, silentSpeech = 0;
    // Silence goes first, since both loops share one processor and speech before it could
    // influence the result.
    for (size_t at = 0; at + kFrame <= silence.size(); at += kFrame)
        silentSpeech += processor.Process(std::span(silence).subspan(at, kFrame));
    for (size_t at = 0; at + kFrame <= speech.size(); at += kFrame)
        speechFrames += processor.Process(std::span(speech).subspan(at, kFrame));
    EXPECT_EQ(silentSpeech, 0);
    // 1.5 s holds 75 frames, so over two thirds must count as speech.
    EXPECT_GT(speechFrames, 50);
}

TEST(Voip, VowelsAreToldApart) {
    for (std::string vowel : {"A", "I", "U", "E", "O"}) {
        const auto speech = test::Speech(0.3, vowel);
        // Skips the first 100 ms and analyses the next 40.
        const auto result = VowelAnalyser::Analyse(std::span(speech).subspan(4800, 1920), kVoiceRate);
        EXPECT_EQ(result.phoneme, vowel);
        EXPECT_GT(result.volume, 0.5f);
    }
    const auto quiet = VowelAnalyser::Analyse(std::vector<float>(1920), kVoiceRate);
    EXPECT_EQ(quiet.phoneme, "");
    EXPECT_EQ(quiet.rawVolume, 0);
}

}  // namespace
}  // namespace atrium::voip

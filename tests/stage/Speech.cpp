/*
 * Synthesizes vowels as a train of pulses sent through two resonators side by side, then scales
 * the whole to the wanted peak. The microphone loops over such samples at the pace of the time it
 * is given.
 */
#include "tests/stage/Speech.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace atrium::test {

namespace {

// A two-pole filter. Its last two outputs outlast a new tuning, so one vowel rings on into the
// next.
struct Resonator {
    double a1 = 0, a2 = 0, gain = 0, y1 = 0, y2 = 0;
    void Tune(double frequency, double bandwidth, double rate) {
        // For a positive bandwidth r is below 1, so the ringing dies away; a wider band brings it
        // down faster. 90 Hz at 48 kHz gives about 0.994.
        const double r = std::exp(-std::numbers::pi * bandwidth / rate);
        a1 = 2 * r * std::cos(2 * std::numbers::pi * frequency / rate);
        a2 = -r * r;
        gain = 1 - r;
    }
    double Run(double x) {
        const double y = gain * x + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

std::pair<double, double> Formants(char vowel) {
    switch (vowel) {
        case 'A': return {750, 1250};
        case 'I': return {300, 2250};
        case 'U': return {350, 1350};
        case 'E': return {480, 1900};
        // Serves 'O' and any letter not listed, lower case included.
        default: return {480, 900};
    }
}

}  // namespace

std::vector<float> Speech(double seconds, const std::string& vowels, double vowelSeconds, float level) {
    constexpr double kRate = 48000;
    std::vector<float> samples(size_t(seconds * kRate));
    Resonator first, second;
    // The tiny starting peak keeps the scaling from dividing by zero when no pulse has sounded.
    double phase = 0, peak = 1e-9;
    std::vector<double> raw(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / kRate;
        // At 0.6 s with vowels of 0.25 s the index is 2, the 'U' of "AIUEO"; past the end it wraps
        // round.
        const char vowel = vowels.empty() ? 'A' : vowels[size_t(t / vowelSeconds) % vowels.size()];
        const auto [f1, f2] = Formants(vowel);
        first.Tune(f1, 90, kRate);
        second.Tune(f2, 120, kRate);
        // A pitch that wanders a little, as a voice does.
        const double pitch = 120 + 15 * std::sin(2 * std::numbers::pi * 0.7 * t);
        phase += pitch / kRate;
        // Taking off 1 instead of clearing the phase carries the remainder over, so the pitch
        // doesn't drift. At 120 Hz a pulse comes every 400 samples.
        const double pulse = phase >= 1 ? (phase -= 1, 1.0) : 0.0;
        raw[i] = first.Run(pulse) * 1.0 + second.Run(pulse) * 0.6;
        peak = std::max(peak, std::abs(raw[i]));
    }
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = float(raw[i] / peak * level);
    return samples;
}

void TalkingMicrophone::Capture(double seconds, std::vector<float>& samples) {
    // A stall of the app's clock doesn't pile up minutes of speech.
    _owed += std::min(seconds, 2.0) * audio::kMicrophoneRate;
    // The fraction of a sample left over waits for the next call. Silence doesn't move `_place`,
    // so speech resumes where it stopped; while talking, `_speech` must not be empty.
    for (; _owed >= 1; _owed -= 1) samples.push_back(talking ? _speech[_place++ % _speech.size()] : 0.f);
}

}  // namespace atrium::test

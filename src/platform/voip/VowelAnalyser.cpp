/*
 * Names the vowel in a block of audio from the peaks of its spectral envelope. Analyse measures
 * loudness, brings the block to 16 kHz, shapes it, and passes it through Predictor and Resonances;
 * the two lowest peaks are then scored against kVowels. Blocks that are too quiet or too short
 * return early with their volume but no phoneme or ratios. OnData mixes interleaved channels to
 * mono before calling Analyse.
 */
#include "platform/voip/VowelAnalyser.h"

#include <array>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace atrium::voip {

namespace {

constexpr int kRate = 16000;
// Order 14 allows at most seven resonances, one for each conjugate pair of poles.
constexpr int kOrder = 14;
/// Quieter blocks count as silence.
constexpr float kQuietest = 1e-4f;

struct Vowel {
    const char* name;
    float first, second;
};
// Where the first two resonances of each vowel lie, in hertz.
constexpr std::array<Vowel, 5> kVowels{
    {{"A", 750, 1250}, {"I", 300, 2250}, {"U", 350, 1350}, {"E", 480, 1900}, {"O", 480, 900}}};

/// The coefficients of a linear predictor by the autocorrelation method.
std::array<double, kOrder + 1> Predictor(std::span<const float> x) {
    std::array<double, kOrder + 1> r{}, a{};
    for (int lag = 0; lag <= kOrder; ++lag)
        for (size_t i = size_t(lag); i < x.size(); ++i) r[size_t(lag)] += double(x[i]) * x[i - size_t(lag)];
    a[0] = 1;
    // Without energy the recursion would divide by zero; the bare leading 1 gives a flat envelope,
    // which has no peaks.
    if (r[0] <= 0) return a;
    // Adding 0.01% to lag zero keeps the recursion stable on nearly periodic input.
    r[0] *= 1.0001;
    double error = r[0];
    for (int i = 1; i <= kOrder; ++i) {
        double k = r[size_t(i)];
        for (int j = 1; j < i; ++j) k += a[size_t(j)] * r[size_t(i - j)];
        k = -k / error;
        // Levinson-Durbin step: the update reads old coefficients from both ends, so it writes to
        // a copy.
        std::array<double, kOrder + 1> next = a;
        for (int j = 1; j < i; ++j) next[size_t(j)] = a[size_t(j)] + k * a[size_t(i - j)];
        next[size_t(i)] = k;
        a = next;
        error *= 1 - k * k;
        if (error <= 0) break;
    }
    return a;
}

/// The peaks of the predictor's envelope between 200 and 3500 Hz, lowest first.
std::vector<float> Resonances(const std::array<double, kOrder + 1>& a) {
    constexpr int kSteps = 330;
    std::vector<double> envelope(kSteps);
    for (int step = 0; step < kSteps; ++step) {
        const double w = 2 * kPi * (200.0 + step * 10.0) / kRate;
        double re = 0, im = 0;
        for (int k = 0; k <= kOrder; ++k) re += a[size_t(k)] * std::cos(w * k), im -= a[size_t(k)] * std::sin(w * k);
        envelope[size_t(step)] = 1 / std::max(1e-12, re * re + im * im);
    }
    std::vector<float> peaks;
    for (int step = 1; step + 1 < kSteps; ++step)
        if (envelope[size_t(step)] > envelope[size_t(step - 1)] && envelope[size_t(step)] >= envelope[size_t(step + 1)])
            peaks.push_back(200.f + float(step) * 10.f);
    return peaks;
}

}  // namespace

VowelResult VowelAnalyser::Analyse(std::span<const float> mono, int rate) {
    VowelResult result;
    std::vector<float> x;
    if (rate == kRate) {
        x.assign(mono.begin(), mono.end());
    } else {
        audio::Resampler(rate, kRate).Process(mono, x);
    }
    double sum = 0;
    for (float sample : mono) sum += double(sample) * sample;
    result.rawVolume = mono.empty() ? 0.f : float(std::sqrt(sum / double(mono.size())));
    // An RMS of 0.0001 maps to 0, 0.01 to about 0.67, and 0.1 or more to 1; the floor avoids the
    // logarithm of zero.
    result.volume = std::clamp((std::log10(std::max(result.rawVolume, 1e-6f)) + 4) / 3.f, 0.f, 1.f);
    if (result.rawVolume < kQuietest || x.size() < size_t(kOrder * 4)) return result;

    // A light pre-emphasis lifts the second resonance without merging the low pair of an "O".
    for (size_t i = x.size() - 1; i > 0; --i) x[i] -= 0.5f * x[i - 1];
    // A Hamming window fades the cut ends, which would otherwise smear the spectrum. The length
    // check above keeps the divisor from being zero.
    for (size_t i = 0; i < x.size(); ++i)
        x[i] *= float(0.54 - 0.46 * std::cos(2 * kPi * double(i) / double(x.size() - 1)));
    const auto peaks = Resonances(Predictor(x));
    if (peaks.empty()) return result;
    // A lone peak at 500 Hz gets an assumed second at 1250.
    const float first = peaks[0], second = peaks.size() > 1 ? peaks[1] : peaks[0] * 2.5f;

    double total = 0;
    std::array<double, kVowels.size()> closeness{};
    for (size_t v = 0; v < kVowels.size(); ++v) {
        // Peaks at 480 and 1900 score 1 for "E" and about 0.11 for "I" (d1 1.2, d2 -0.875).
        const double d1 = (first - kVowels[v].first) / 150.0, d2 = (second - kVowels[v].second) / 400.0;
        closeness[v] = std::exp(-(d1 * d1 + d2 * d2));
        total += closeness[v];
    }
    size_t best = 0;
    for (size_t v = 0; v < kVowels.size(); ++v) {
        result.ratios[kVowels[v].name] = total > 0 ? float(closeness[v] / total) : 0.f;
        if (closeness[v] > closeness[best]) best = v;
    }
    result.phoneme = kVowels[best].name;
    return result;
}

void VowelAnalyser::OnData(std::span<const float> samples, int channels, int rate) {
    channels = std::max(1, channels);
    // Samples that do not fill a last frame are dropped: 961 in stereo give 480 frames.
    _mono.assign(samples.size() / size_t(channels), 0.f);
    for (size_t frame = 0; frame < _mono.size(); ++frame) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += samples[frame * size_t(channels) + size_t(c)];
        _mono[frame] = sum / float(channels);
    }
    // Stored before the event, so a listener that reads Latest sees this same result.
    _latest = Analyse(_mono, rate);
    OnResult(_latest);
}

}  // namespace atrium::voip

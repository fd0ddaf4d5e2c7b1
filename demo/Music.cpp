/*
 * Synthesises short tunes from sine waves and stores them as Ogg files. Piece mixes notes into one
 * buffer, Ogg encodes it, and MakeMusic runs a job per file on its own thread and waits for them
 * all. The file names must match those that ToolContent.cpp writes into the playlist.
 */
#include <fmt/core.h>

#include <cmath>
#include <future>

#include "demo/Demo.h"
#include "platform/audio/AudioClip.h"

// The music station's playlist: three short pieces and a radio that plays for a while, as Ogg Vorbis.
namespace atrium::demo {
namespace {

constexpr int kRate = 22050;

/// Chords, a bar each, as plucked notes over a soft bass; `beat` adds a tick on each beat.
std::vector<float> Piece(std::initializer_list<std::initializer_list<int>> chords, int bars, float tempo, bool beat) {
    const auto beatSamples = size_t(double(kRate) * 60 / tempo);
    std::vector<float> samples(beatSamples * 4 * size_t(bars));
    const auto note = [&](size_t start, double semitones, double length, double level) {
        const double pitch = 261.63 * std::exp2(semitones / 12.0);
        const auto count = size_t(length * kRate);
        // Adds to what is there, so notes may overlap, and stops at the buffer's end, which the
        // last notes would ring past.
        for (size_t i = 0; i < count && start + i < samples.size(); ++i) {
            const double time = double(i) / kRate;
            // Rises within 5 ms, as a sudden start would click, and falls to about 5 % by the
            // note's end.
            const double envelope = std::min(1.0, time * 200) * std::exp(-3 * time / length);
            samples[start + i] += float(level * envelope * std::sin(2 * kPi * pitch * time));
        }
    };
    for (int bar = 0; bar < bars; ++bar) {
        const auto& chord = chords.begin()[size_t(bar) % chords.size()];
        const size_t start = size_t(bar) * beatSamples * 4;
        note(start, chord.begin()[0] - 24, double(beatSamples * 4) / kRate, 0.18);
        for (int step = 0; step < 8; ++step) {
            // {0, 4, 7, 11} climbs 0 4 7 11 12 16 19 23; a chord of three wraps sooner: {0, 4, 7}
            // gives 0 4 7 0 16 19 12 16.
            const int tone = chord.begin()[size_t(step) % chord.size()] + (step >= 4 ? 12 : 0);
            note(start + size_t(step) * beatSamples / 2, tone, 0.6, 0.12);
        }
        if (!beat) continue;
        for (int tick = 0; tick < 4; ++tick) {
            // Stays inside the buffer as long as a beat has at least 600 samples; at 120 beats a
            // minute it has 11025.
            for (size_t i = 0; i < 600; ++i) {
                samples[start + size_t(tick) * beatSamples + i] +=
                    float(0.08 * std::exp(-double(i) / 90) * std::sin(double(i) * 1.7));
            }
        }
    }
    return samples;
}

Bytes Ogg(const char* name, std::vector<float> samples) {
    return audio::AudioClip::FromSamples(name, std::move(samples), kRate)->ToOggVorbis(0.3f);
}

}  // namespace

void MakeMusic(const Shelf& shelf) {
    const std::string folder = "/GlobalResources/Tools/music/";
    std::vector<std::future<void>> work;
    const auto put = [&](std::string file, auto make) {
        // The job outlives this call, so it copies file and make; shelf can be a reference because
        // MakeMusic waits for each job before it returns.
        work.push_back(std::async(std::launch::async, [&shelf, file, make] { shelf.Put(file, make()); }));
    };
    put(folder + "Morning.ogg", [] { return Ogg("Morning", Piece({{0, 4, 7, 11}, {5, 9, 12, 16}}, 6, 96, false)); });
    put(folder + "Evening.ogg", [] { return Ogg("Evening", Piece({{-3, 0, 4, 7}, {2, 5, 9, 12}}, 6, 84, false)); });
    put(folder + "Harbour.ogg",
        [] { return Ogg("Harbour", Piece({{0, 4, 7}, {-5, -1, 2}, {-3, 0, 4}, {-7, -3, 0}}, 8, 110, true)); });
    // The radio's programme: long enough to be a station, and sent as it is asked for.
    put(folder + "radio/AtriumRadio.ogg", [] {
        return Ogg("Atrium Radio", Piece({{0, 4, 7, 11}, {-3, 0, 4, 7}, {5, 9, 12}, {7, 11, 14}}, 48, 120, true));
    });
    for (auto& done : work) done.get();
}

}  // namespace atrium::demo

/*
 * Computes the timer's three sounds as samples instead of loading recordings. RegisterTimerSounds
 * stores a function for each under the sound folder, and such a function calls Chime to mix its
 * notes into one clip.
 */
#include <cmath>
#include <numbers>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Resources.h"
#include "tools/timers/tool/TimerToolTemplate.h"

namespace atrium::timers {

namespace {

constexpr int kRate = 22050;

// Start and length are in seconds; notes may overlap.
struct Note {
    float hertz, start, length;
};

/// Soft bell-like notes: a tone with its octave, each fading from its start.
std::shared_ptr<audio::AudioClip> Chime(std::string name, std::initializer_list<Note> notes, float gain) {
    float end = 0;
    for (const Note& note : notes) end = std::max(end, note.start + note.length);
    std::vector<float> samples(size_t(end * kRate));
    for (const Note& note : notes) {
        const size_t first = size_t(note.start * kRate), count = size_t(note.length * kRate);
        for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
            const float t = float(i) / kRate;
            const float phase = 2 * std::numbers::pi_v<float> * note.hertz * t;
            // Rises to full over the first 5 ms, that is 1 / 200 s, so that a note does not begin
            // with a click.
            const float attack = std::min(1.f, t * 200);
            // Added, not assigned, because notes overlap: in Start the second begins at 0.12 s
            // while the first lasts until 0.18 s. The fade reaches exp(-5), under 1 %, at the
            // note's end.
            samples[first + i] += gain * attack * std::exp(-t * 5 / note.length) *
                                  (0.75f * std::sin(phase) + 0.25f * std::sin(2 * phase));
        }
    }
    return audio::AudioClip::FromSamples(std::move(name), std::move(samples), kRate);
}

}  // namespace

void RegisterTimerSounds() {
    const std::string folder = kTimerSoundFolder;
    scene::RegisterResource<audio::AudioClip>(
        folder + "/Start", [] { return Chime("TimerStart", {{660, 0, 0.18f}, {880, 0.12f, 0.3f}}, 0.5f); });
    scene::RegisterResource<audio::AudioClip>(
        folder + "/Warning", [] { return Chime("TimerWarning", {{740, 0, 0.25f}, {740, 0.3f, 0.25f}}, 0.5f); });
    scene::RegisterResource<audio::AudioClip>(folder + "/Alarm", [] {
        return Chime(
            "TimerAlarm",
            {{988, 0, 0.35f}, {784, 0.35f, 0.35f}, {988, 0.7f, 0.35f}, {784, 1.05f, 0.35f}, {1175, 1.4f, 0.9f}}, 0.6f);
    });
}

}  // namespace atrium::timers

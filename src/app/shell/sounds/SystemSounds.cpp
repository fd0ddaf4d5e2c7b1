/*
 * Synthesises the app's notification sounds in memory. SystemSound uses the enum value as an index
 * into kRecipes, and on a cache miss Make renders that recipe: Strike mixes the notes of the chime
 * into one buffer, and synthesised speech is appended where the recipe has words. Finished clips
 * stay in SoundCache, so later requests for a sound get the same clip object.
 */
#include "app/shell/sounds/SystemSounds.h"

#include <cmath>
#include <map>

#include "platform/base/Log.h"
#include "platform/base/Math.h"
#include "platform/base/Slot.h"
#include "platform/speech/Synthesis.h"

namespace atrium::shell {

namespace {

/// Notes, in semitones above the A at 440 Hz.
using Chime = std::initializer_list<int>;
constexpr Chime kPrompt{10}, kSuccess{3, 7, 10}, kFailure{2, -2}, kWelcome{-2, 3, 7, 10, 15}, kArrival{3, 10},
    kDeparture{10, 3}, kWarning{0, 0};

// `chime` refers to the array behind one of the constants above and does not copy it. Null `words`
// make a chime without speech.
struct Recipe {
    const char* name;
    Chime chime;
    const char* words = nullptr;
};

/// In the order of `SystemSoundsEnum`.
constexpr Recipe kRecipes[] = {
    {"thankYou", kSuccess, "Thank you."},
    {"enterPinCode", kPrompt, "Please enter your pin."},
    {"enterPairingCode", kPrompt, "Please enter your pairing code."},
    {"loginSuccessful", kSuccess},
    {"loginFailed", kFailure},
    {"waitForHost", kPrompt, "Please wait for the host."},
    {"accessGranted", kSuccess},
    {"accessFailed", kFailure},
    {"welcome", kWelcome},
    {"sessionLoadedOpening", kSuccess, "The room is now open."},
    {"sessionDisconnected", kFailure, "You were disconnected."},
    {"sessionForcedDisconnect", kFailure, "The session has been ended."},
    {"userEnteredSession", kArrival},
    {"userLeftSession", kDeparture},
    {"userLastPlayer", kPrompt, "You are the last one in the room."},
    {"screenBroadcastStarted", kPrompt, "Screen sharing has started."},
    {"limitReached", kWarning, "The limit has been reached."},
    {"storeLimitReached", kWarning, "The room cannot save any more."},
    {"savingSessionWait", kPrompt, "Saving. Please wait."},
    {"savingSessionNotification", kPrompt},
    {"connectionLost", kFailure, "The connection was lost."},
    {"wifiProblems", kWarning, "Your network connection is weak."},
    {"microphoneInitProblems", kWarning, "The microphone could not be started."},
    {"guestNetworkProblems", kWarning, "A guest has network problems."},
};

constexpr float kNoteGap = 0.11f, kNoteLength = 0.6f, kNoteVolume = 0.2f, kSpeechVolume = 0.6f;

struct SoundCache {
    std::map<size_t, std::shared_ptr<audio::AudioClip>> clips;
};

/// A soft mallet: a quick attack, and an octave that dies away before its fundamental.
void Strike(std::span<float> samples, int note, float rate) {
    // Twelve semitones double the pitch: note 0 is 440 Hz, 3 is about 523 Hz and -2 about 392 Hz.
    float radiansPerSecond = 2 * kPi * 440 * std::exp2(float(note) / 12);
    for (size_t i = 0; i < samples.size(); ++i) {
        // A cubic fall: halfway through the note, decay is 0.125. The octave is multiplied by it
        // twice, here and below, which is why it fades first.
        float time = float(i) / rate, decay = std::pow(1 - float(i) / float(samples.size()), 3.f);
        float tone = std::sin(radiansPerSecond * time) + 0.3f * decay * std::sin(2 * radiansPerSecond * time);
        // Added, not assigned, because a note rings for 0.6 s while the next one starts after 0.11
        // s. The attack reaches full level after 5 ms.
        samples[i] += kNoteVolume * std::min(time * 200, 1.f) * decay * tone;
    }
}

std::shared_ptr<audio::AudioClip> Make(const Recipe& recipe) {
    speech::Utterance words = recipe.words ? speech::Synthesize(recipe.words) : speech::Utterance{};
    auto gap = size_t(kNoteGap * float(words.rate)), length = size_t(kNoteLength * float(words.rate));
    // The last note ends exactly with the buffer: the five notes of kWelcome take 4 * 0.11 + 0.6 =
    // 1.04 s. A chime needs at least one note, or the subtraction would wrap.
    std::vector<float> samples(gap * (recipe.chime.size() - 1) + length);
    for (size_t i = 0; int note : recipe.chime)
        Strike(std::span(samples).subspan(gap * i++, length), note, float(words.rate));
    for (float sample : words.samples) samples.push_back(sample * kSpeechVolume);
    return audio::AudioClip::FromSamples(recipe.name, std::move(samples), words.rate);
}

}  // namespace

std::shared_ptr<audio::AudioClip> SystemSound(model::SystemSoundsEnum sound) {
    // A negative value wraps to a huge index, so the one comparison below catches it too.
    auto index = size_t(sound);
    if (index >= std::size(kRecipes)) {
        Log::Info("Missing entry in list");
        throw std::out_of_range("There is no such system sound");
    }
    // If Make throws, the entry stays null and the next request tries again.
    auto& clip = Slot<SoundCache>().clips[index];
    if (!clip) clip = Make(kRecipes[index]);
    return clip;
}

}  // namespace atrium::shell

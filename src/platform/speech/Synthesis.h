#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace atrium::speech {

/// The sound that synthesis makes: mono, 16-bit.
inline constexpr int kSynthesisRate = 24000;
/// Times in a synthesis are counted in ticks of 100 ns.
inline constexpr int64_t kTicksPerSecond = 10'000'000;

/// A word as it is spoken.
struct SpokenWord {
    /// From the start of the sound, in ticks.
    int64_t offset = 0;
    int64_t duration = 0;
    /// Where the word stands in the document's text, in characters, and how many.
    int textOffset = 0;
    int length = 0;
    std::string text;
};

/// A mouth shape from `offset` on: 0 is silence; 1 to 21 are the shapes of sounds, as in "ah" (1), "aa" (2),
/// "aw" (3), "eh" (4), "er" (5), "ee" (6), "w" (7), "o" (8), "ow" (9), "oy" (10), "ay" (11), "h" (12), "r" (13),
/// "l" (14), "s" (15), "sh" (16), "th" as in "the" (17), "f" (18), "d" (19), "k" (20) and "p" (21).
struct Viseme {
    int id = 0;
    int64_t offset = 0;
};

struct SynthesisResult {
    /// False for a synthesis that was cancelled.
    bool completed = false;
    /// Of a cancelled synthesis: the kind of reason ("Error"), and what went wrong.
    std::string cancelReason;
    std::string errorDetails;
    /// At `kSynthesisRate`, silences of the document included.
    std::vector<int16_t> samples;
    /// Of `samples`, in ticks.
    int64_t duration = 0;
    std::vector<SpokenWord> words;
    std::vector<Viseme> visemes;
};

/// One synthesis, run on a worker (in an app with inline jobs, on the main thread in a later frame). Its calls never
/// wait; its owner polls it.
class ISynthesis {
public:
    virtual ~ISynthesis() = default;
    virtual bool IsDone() const = 0;
    /// Once done.
    virtual const SynthesisResult& Result() const = 0;
};

/// The port through which syntheses start: `Provide<ISynthesizers>(...)`.
class ISynthesizers {
public:
    virtual ~ISynthesizers() = default;
    /// Speaks an SSML document. It reads `speak` (its "xml:lang"), `voice` (by "name", with an optional "rate"),
    /// `prosody` ("rate", "pitch", "volume": a factor, a percentage or a named step), `break` ("time" or
    /// "strength") and the vendor's `silence` of type "Leading" or "Tailing"; others are read for their text. A
    /// document that is not well formed is cancelled, with what is wrong in `errorDetails`.
    virtual std::unique_ptr<ISynthesis> Speak(std::string ssml) = 0;
};

/// The system's synthesiser, on espeak-ng's voices.
std::shared_ptr<ISynthesizers> MakeSystemSynthesizers();
/// Through the current app's port; the system's when it has none.
std::unique_ptr<ISynthesis> StartSynthesis(std::string ssml);

/// The local voice that speaks for a service's voice name, such as "de-DE-BerndNeural": one of the locale's
/// language, female or male as the name is, else US English.
std::string LocalVoiceFor(std::string_view voiceName);

/// Mono samples from -1 to 1.
struct Utterance {
    std::vector<float> samples;
    int rate = 22050;
};

/// Speaks plain English text at the synthesiser's own rate, on the calling thread. Without the synthesiser's voice
/// data, there are no samples. Any thread may call it.
Utterance Synthesize(const std::string& text);

}  // namespace atrium::speech

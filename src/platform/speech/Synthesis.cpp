/*
 * Turns an SSML document into 24 kHz samples, together with its words and mouth shapes timed in
 * ticks. A job calls `Run`, which has the document read into pieces, picks a local voice for each
 * and speaks it through the one `Engine`. The library hands sound and events to `Collect` while
 * `Speak` is still running, and `Run` then resamples them behind what earlier pieces left. The
 * length of that growing buffer is the clock from which offsets are taken. `Synthesize` goes to
 * the same engine directly, without SSML, a job or resampling.
 */
#include "platform/speech/Synthesis.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <set>

#include "platform/audio/AudioClip.h"
#include "platform/base/App.h"
#include "platform/base/Jobs.h"
#include "platform/base/Slot.h"
#include "platform/speech/detail/Ssml.h"

namespace atrium::speech {

namespace {

constexpr int kWordsPerMinute = 155;
constexpr const char* kFallbackVoice = "en-us";

/// What one call of the synthesiser gave: its samples, and its words and sounds with their times.
struct Heard {
    struct Mark {
        espeak_EVENT_TYPE type;
        // Counted in characters from 1, so `Run` takes 1 off; it stays 0 for a sound.
        int textPosition = 0;
        int length = 0;
        // From the start of this one call's sound, not of the whole result; `Run` adds where the
        // piece begins.
        int ms = 0;
        std::string phoneme;
    };
    std::vector<short> samples;
    std::vector<Mark> marks;
};

// The library calls this several times during one `espeak_Synth`, each time with the next stretch
// of sound, so it appends. `user_data` is the `Heard` that `Speak` passed in.
int Collect(short* samples, int count, espeak_EVENT* events) {
    if (!events) return 0;
    auto& heard = *static_cast<Heard*>(events->user_data);
    // The library marks the end of a synthesis with null samples, and events may still come with
    // that call.
    if (samples) heard.samples.insert(heard.samples.end(), samples, samples + count);
    for (; events->type != espeakEVENT_LIST_TERMINATED; ++events) {
        if (events->type == espeakEVENT_WORD) {
            heard.marks.push_back({events->type, events->text_position, events->length, events->audio_position, {}});
        } else if (events->type == espeakEVENT_PHONEME) {
            // The name sits in a fixed array that it may fill without a closing zero, so its
            // length is bounded by the array's size.
            std::string name(events->id.string, strnlen(events->id.string, sizeof(events->id.string)));
            heard.marks.push_back({events->type, 0, 0, events->audio_position, std::move(name)});
        }
    }
    // Zero asks the library to go on; 1 would break off the synthesis.
    return 0;
}

/// The library has one synthesiser for the whole process; this is its one door.
class Engine {
public:
    // Built by the first caller, on that caller's thread; others that come meanwhile wait until
    // the voices are listed.
    static Engine& Get() {
        static Engine engine;
        return engine;
    }

    /// Its own rate, or 0 without its voice data.
    int Rate() const { return _rate; }
    // Needs no lock, like `Rate`: both read what the constructor alone writes.
    bool HasLanguage(const std::string& language) const { return _languages.contains(language); }

    /// Speaks `text` with a voice such as "de+f3", at factors on its rate, pitch and volume.
    bool Speak(const std::string& text, const std::string& voice, double rate, double pitch, double volume,
               Heard& heard) {
        // Held until the sound is complete, since voice, rate, pitch and volume are settings of
        // the whole library. A second caller would otherwise change them in the middle of a
        // sentence.
        std::lock_guard lock(_turn);
        if (_rate == 0) return false;
        if (voice != _voice) {
            if (espeak_SetVoiceByName(voice.c_str()) != EE_OK && espeak_SetVoiceByName(kFallbackVoice) != EE_OK)
                return false;
            // Keeps the name that was asked for even when the fallback was set in its place, so
            // asking again does not repeat the search.
            _voice = voice;
        }
        // Factor 1 gives 155 words a minute and 2 gives 310; 3 would give 465 and is held at 450,
        // while 0.5 gives 78 and is raised to 80.
        espeak_SetParameter(espeakRATE, std::clamp(int(std::lround(kWordsPerMinute * rate)), 80, 450), 0);
        // The library's middle pitch is 50, so a factor of 1.2 gives 60, and from 2 upwards the
        // value stays at 100.
        espeak_SetParameter(espeakPITCH, std::clamp(int(std::lround(50 * pitch)), 0, 100), 0);
        espeak_SetParameter(espeakVOLUME, std::clamp(int(std::lround(100 * volume)), 0, 200), 0);
        // The size counts the closing zero. In synchronous mode the call returns only when
        // `Collect` has had everything, so `heard` is complete here.
        return espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &heard) ==
               EE_OK;
    }

private:
    Engine() {
        // Phoneme events feed the mouth shapes, and IPA is the spelling that `VisemeOf` knows.
        // Without the last option the library ends the process when its data is missing.
        int options = espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_PHONEME_IPA | espeakINITIALIZE_DONT_EXIT;
        int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, options);
        // Leaves the rate at 0, by which `Speak` and `Run` know that nothing can be spoken.
        if (rate <= 0) return;
        espeak_SetSynthCallback(Collect);
        // A priority is never zero inside the run, so `strlen` counts it along with the name: for
        // 5, "de", zero it gives 3, and one more passes the zero.
        for (const espeak_VOICE** voice = espeak_ListVoices(nullptr); voice && *voice; ++voice) {
            // A run of (priority, name, zero), ended by a priority of zero.
            for (const char* language = (*voice)->languages; language && *language; language += strlen(language) + 1)
                _languages.insert(language + 1);
        }
        _rate = rate;
    }

    // Guards `_voice` and the library's own settings.
    std::mutex _turn;
    int _rate = 0;
    std::set<std::string, std::less<>> _languages;
    std::string _voice;
};

std::string Lower(std::string_view text) {
    std::string lower(text);
    // Goes through `unsigned char` because `tolower` is undefined for the negative values that
    // bytes above 127 can have.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

/// The language of a locale as the synthesiser names it, or the fallback.
std::string LanguageFor(std::string_view locale) {
    Engine& engine = Engine::Get();
    std::string lower = Lower(locale);
    std::string language = lower.substr(0, lower.find('-'));
    // espeak-ng lists Mandarin under "cmn", not "zh".
    if (language == "zh") language = "cmn";
    // From the most exact to the broadest: "en-AU" tries "en-au", "en-us", then "en"; "de-DE"
    // tries "de-de", then "de". An empty locale matches nothing and gets the fallback.
    for (const std::string& candidate : {lower, language + (language == "en" ? "-us" : ""), language}) {
        if (!candidate.empty() && engine.HasLanguage(candidate)) return candidate;
    }
    return kFallbackVoice;
}

/// The first names of the service's female voices; the others are male.
bool IsFemaleName(std::string_view name) {
    // Compared whole and with case, so `LocalVoiceFor` must cut the name's ending off first.
    static const std::set<std::string_view> kFemale = {
        "Abril",  "Agnieszka", "Aria",     "Ava",      "Denise", "Elke",     "Elsa",   "Emma",  "Jenny",    "Katja",
        "Nanami", "Sonia",     "Svetlana", "Xiaoxiao", "Zofia",  "Isabella", "Elvira", "Libby", "Michelle", "Sara"};
    return kFemale.contains(name);
}

/// A mouth shape for a sound that the synthesiser names in IPA.
int VisemeOf(std::string_view phoneme) {
    std::string sound;
    for (size_t i = 0; i < phoneme.size();) {
        // Stress, length and the like say nothing of the mouth.
        static constexpr std::array<std::string_view, 5> kMarks = {"ˈ", "ˌ", "ː", "ˑ", "̃"};
        // The marks take more than one byte each, so they are compared as strings and passed by
        // their size. Other bytes are copied singly, which still leaves their characters whole.
        auto mark = std::ranges::find_if(kMarks, [&](std::string_view m) { return phoneme.substr(i).starts_with(m); });
        if (mark != kMarks.end()) {
            i += mark->size();
        } else {
            sound += phoneme[i++];
        }
    }
    if (sound.empty() || sound.starts_with("_")) return 0;
    // Looked up before the single sounds: "aʊ" must give 9, but its first letter alone would give
    // 2.
    static const std::array<std::pair<std::string_view, int>, 8> kPairs = {
        {{"aʊ", 9}, {"ɔɪ", 10}, {"aɪ", 11}, {"eɪ", 4}, {"əʊ", 8}, {"oʊ", 8}, {"tʃ", 16}, {"dʒ", 16}}};
    for (auto [pair, id] : kPairs) {
        if (sound.starts_with(pair)) return id;
    }
    // Only the beginning has to match, so what follows the first sound is ignored: "iə" gives 6.
    static const std::array<std::pair<std::string_view, int>, 60> kFirst = {{
        {"æ", 1},  {"ə", 1},  {"ʌ", 1},  {"ɐ", 1},  {"ɑ", 2},  {"a", 2},  {"ɒ", 2},  {"ɔ", 3},  {"ɛ", 4},  {"e", 4},
        {"ʊ", 4},  {"ø", 4},  {"œ", 4},  {"ɜ", 5},  {"ɚ", 5},  {"ɝ", 5},  {"j", 6},  {"i", 6},  {"ɪ", 6},  {"y", 6},
        {"ʏ", 6},  {"w", 7},  {"u", 7},  {"ʉ", 7},  {"ɯ", 7},  {"o", 8},  {"h", 12}, {"x", 12}, {"ç", 12}, {"ħ", 12},
        {"ɹ", 13}, {"r", 13}, {"ɾ", 13}, {"ʁ", 13}, {"ʀ", 13}, {"l", 14}, {"ɫ", 14}, {"ʎ", 14}, {"s", 15}, {"z", 15},
        {"ʃ", 16}, {"ʒ", 16}, {"ɕ", 16}, {"ʑ", 16}, {"ð", 17}, {"f", 18}, {"v", 18}, {"β", 18}, {"d", 19}, {"t", 19},
        {"n", 19}, {"θ", 19}, {"ɲ", 19}, {"k", 20}, {"g", 20}, {"ɡ", 20}, {"ŋ", 20}, {"p", 21}, {"b", 21}, {"m", 21},
    }};
    for (auto [first, id] : kFirst) {
        if (sound.starts_with(first)) return id;
    }
    // A sound that is not listed still opens the mouth, since 0 would show silence.
    return 1;
}

/// Characters `from` to `from + count` of UTF-8 text.
std::string Characters(const std::string& text, int from, int count) {
    // Both begin at the end of the text, so a range that starts past it gives an empty string and
    // one that runs over is cut there.
    size_t begin = text.size(), end = text.size();
    int index = 0;
    // Goes one step past the last byte to find the end of a word that closes the text. In "é au",
    // from 2 for 2 characters, `begin` is byte 3 and `end` is 5, the text's size.
    for (size_t at = 0; at <= text.size(); ++at) {
        if (at < text.size() && (uint8_t(text[at]) & 0xC0) == 0x80) continue;
        if (index == from) begin = at;
        if (index == from + count) {
            end = at;
            break;
        }
        ++index;
    }
    return begin < end ? text.substr(begin, end - begin) : std::string();
}

int64_t TicksOf(size_t samples) {
    // Multiplies first: 24000 samples give exactly 10,000,000 ticks. Dividing first would leave
    // 416 ticks a sample and lose 16,000 in every second.
    return int64_t(samples) * kTicksPerSecond / kSynthesisRate;
}

SynthesisResult Cancelled(std::string details) {
    SynthesisResult result;
    result.cancelReason = "Error";
    result.errorDetails = std::move(details);
    return result;
}

SynthesisResult Run(const std::string& ssml) {
    std::string error;
    std::optional<detail::SpeechDocument> document = detail::ReadSsml(ssml, error);
    if (!document) return Cancelled("The speech document could not be read: " + error);
    Engine& engine = Engine::Get();
    if (engine.Rate() == 0) return Cancelled("The synthesiser has no voice data");

    SynthesisResult result;
    // Stays in floats until all pieces are in; its size at any moment is the present time of the
    // result.
    std::vector<float> sound;
    // 500 ms add 12,000 zeros. `ms` must not be negative, as it is turned into an unsigned size.
    auto addSilence = [&](int ms) { sound.resize(sound.size() + size_t(ms) * kSynthesisRate / 1000, 0.f); };
    // A shape that repeats the last one is dropped, so the first offset stands for the whole
    // stretch.
    auto addViseme = [&](int id, int64_t offset) {
        if (result.visemes.empty() || result.visemes.back().id != id) result.visemes.push_back({id, offset});
    };
    addViseme(0, 0);
    addSilence(document->leadingMs);
    for (const detail::SpeechPiece& piece : document->pieces) {
        if (piece.text.empty()) {
            addViseme(0, TicksOf(sound.size()));
            addSilence(piece.silenceMs);
            continue;
        }
        // A named voice decides the language by itself; the document's language counts only where
        // no voice is named.
        std::string voice = piece.voiceName.empty() ? LanguageFor(piece.language) : LocalVoiceFor(piece.voiceName);
        Heard heard;
        // One piece that fails cancels the whole: the result so far is dropped, with the sound of
        // earlier pieces.
        if (!engine.Speak(piece.text, voice, piece.rate, piece.pitch, piece.volume, heard))
            return Cancelled("The synthesiser could not speak with the voice " + voice);
        int64_t start = TicksOf(sound.size());
        std::vector<float> samples(heard.samples.size());
        std::ranges::transform(heard.samples, samples.begin(), [](short s) { return float(s) / 32768; });
        // The offsets rest on this adding to the end of `sound` and leaving earlier pieces in
        // place.
        audio::Resampler(engine.Rate(), kSynthesisRate).Process(samples, sound);
        int64_t end = TicksOf(sound.size());
        size_t firstWord = result.words.size();
        for (const Heard::Mark& mark : heard.marks) {
            // A millisecond is 10,000 ticks: a mark at 120 ms in a piece that starts at 5,000,000
            // lands on 6,200,000. The limit keeps marks inside the piece after resampling.
            int64_t offset = std::min(end, start + int64_t(mark.ms) * (kTicksPerSecond / 1000));
            if (mark.type == espeakEVENT_WORD) {
                std::string text = Characters(piece.text, mark.textPosition - 1, mark.length);
                result.words.push_back({.offset = offset,
                                        .textOffset = piece.textStart + mark.textPosition - 1,
                                        .length = mark.length,
                                        .text = std::move(text)});
            } else {
                addViseme(VisemeOf(mark.phoneme), offset);
            }
        }
        // A word lasts until the next one begins, and the piece's last until its end. This must
        // run before the next piece adds words, or a silence between them would count as speech.
        for (size_t i = firstWord; i < result.words.size(); ++i)
            result.words[i].duration =
                (i + 1 < result.words.size() ? result.words[i + 1].offset : end) - result.words[i].offset;
        addViseme(0, end);
    }
    addSilence(document->trailingMs);
    result.samples.resize(sound.size());
    // Clamps before scaling, because a sample beyond 1 would not fit into 16 bits.
    std::ranges::transform(sound, result.samples.begin(),
                           [](float s) { return int16_t(std::lround(std::clamp(s, -1.f, 1.f) * 32767)); });
    result.duration = TicksOf(result.samples.size());
    result.completed = true;
    return result;
}

class SystemSynthesis final : public ISynthesis {
public:
    // The job holds its own share of the result, so it can still write there if the synthesis is
    // dropped early.
    explicit SystemSynthesis(std::string ssml) : _result(std::make_shared<SynthesisResult>()) {
        _job = base::Job::Run([result = _result, ssml = std::move(ssml)] { *result = Run(ssml); });
    }
    bool IsDone() const override { return _job.IsDone(); }
    // The job fills this without a lock, so it may be read only once `IsDone` says true.
    const SynthesisResult& Result() const override { return *_result; }

private:
    std::shared_ptr<SynthesisResult> _result;
    base::Job _job;
};

class SystemSynthesizers final : public ISynthesizers {
public:
    std::unique_ptr<ISynthesis> Speak(std::string ssml) override {
        return std::make_unique<SystemSynthesis>(std::move(ssml));
    }
};

}  // namespace

std::shared_ptr<ISynthesizers> MakeSystemSynthesizers() {
    return std::make_shared<SystemSynthesizers>();
}

std::unique_ptr<ISynthesis> StartSynthesis(std::string ssml) {
    if (ISynthesizers* synthesizers = FindPort<ISynthesizers>()) return synthesizers->Speak(std::move(ssml));
    // Leaves the system's synthesiser in the port, where a later call finds it.
    Provide<ISynthesizers>(MakeSystemSynthesizers());
    return Port<ISynthesizers>().Speak(std::move(ssml));
}

std::string LocalVoiceFor(std::string_view voiceName) {
    // "de-DE-BerndNeural": a locale, then a first name.
    size_t first = voiceName.find('-');
    size_t second = first == std::string_view::npos ? first : voiceName.find('-', first + 1);
    std::string_view locale = voiceName.substr(0, second);
    std::string_view person = second == std::string_view::npos ? std::string_view() : voiceName.substr(second + 1);
    if (person.ends_with("Neural")) person.remove_suffix(6);
    std::string language = LanguageFor(second == std::string_view::npos ? kFallbackVoice : locale);
    // "+f3" is one of espeak-ng's female variants, laid over the language's voice:
    // "en-US-JennyNeural" becomes "en-us+f3".
    return IsFemaleName(person) ? language + "+f3" : language;
}

Utterance Synthesize(const std::string& text) {
    Utterance utterance;
    Engine& engine = Engine::Get();
    Heard heard;
    // A failure returns no samples but keeps the default rate, so a caller can still set up a
    // resampler with it.
    if (!engine.Speak(text, "en-us+f3", 1, 1, 1, heard)) return utterance;
    utterance.rate = engine.Rate();
    utterance.samples.resize(heard.samples.size());
    std::ranges::transform(heard.samples, utterance.samples.begin(), [](short s) { return float(s) / 32768; });
    return utterance;
}

}  // namespace atrium::speech

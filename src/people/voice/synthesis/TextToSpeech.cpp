/*
 * Turns a text into a spoken clip and hands it to the scene. A component chooses a voice, keeps
 * one request object for the text and starts it; the request builds an escaped speech document,
 * polls the synthesis in a coroutine and converts the samples into a clip. Word and mouth-shape
 * events gather in lists that the delivered item shares by pointer. Delivery comes back through a
 * callback, where the component stores the item, sets the clip and raises its event. A request
 * stays in the component's list until its finished flag is set, the last step of delivery.
 */
#include "people/voice/synthesis/TextToSpeech.h"

#include <cmath>

#include "platform/base/Settings.h"

namespace atrium::voice {

namespace {

constexpr const char* kFallbackVoice = "en-US-GuyNeural";

}  // namespace

// A single pass, so the entities it writes are not escaped again, while an ampersand that already
// begins an entity in the text is. It works on bytes: in UTF-8 no byte of a non-ASCII letter
// equals one of the five characters, so such letters pass unchanged.
std::string XmlEscaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&apos;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

AzureTextToSpeech::AzureTextToSpeech(std::string subscriptionKey, std::string region)
    : _subscriptionKey(std::move(subscriptionKey)), _region(std::move(region)) {}

std::string AzureTextToSpeech::MakeSsml(std::string_view text, std::string_view language, std::string_view voice,
                                        std::string_view style) {
    // Text and values are escaped: markup in a hotspot's text is spoken, and cannot change the document.
    const std::string styleAttribute = style.empty() ? std::string() : "style='" + XmlEscaped(style) + "'";
    // The attributes stand in single quotes, so an unescaped apostrophe in a language, voice or
    // style would end its value early. An empty style leaves two blanks before the rate, which XML
    // allows.
    return "<speak xmlns='http://www.w3.org/2001/10/synthesis' xmlns:mstts='http://www.w3.org/2001/mstts' "
           "xmlns:emo='http://www.w3.org/2009/10/emotionml' version='1.0' xml:lang='" +
           XmlEscaped(language) + "'> <voice name='" + XmlEscaped(voice) + "' " + styleAttribute +
           " rate='1.0'> <mstts:silence  type='Leading' value='1s'/> <mstts:silence type = 'Tailing' value='1s'/> " +
           XmlEscaped(text) + "</voice></speak>";
}

// The strings are taken by value because the coroutine outlives the caller's statement: it
// suspends while the synthesis runs and comes back to the object's members afterwards.
Task<std::shared_ptr<audio::AudioClip>> AzureTextToSpeech::CreateAudioClip(std::string text, std::string language,
                                                                           std::string emotion, std::string voice,
                                                                           std::string style, Action<> onStop,
                                                                           bool getWordBoundary, bool getViseme) {
    if (voice.empty()) {
        Log::Error("Fallback voice: {} -> en-US-GuyNeural", voice);
        voice = kFallbackVoice;
    }
    // Kept in a member across the waits; `_deliver` lets it go after the callback. Polling every
    // 0.2 s means a finished result can wait that long before it is taken.
    _synthesizer = speech::StartSynthesis(MakeSsml(text, language, voice, style));
    while (!_synthesizer->IsDone()) co_await Seconds(0.2);
    const speech::SynthesisResult& result = _synthesizer->Result();
    // A synthesis that did not complete adds no events and gives a null clip, which `_deliver`
    // still passes on.
    if (!result.completed) {
        Log::Error("CANCELED:\nReason=[{}]\nErrorDetails=[{}]\nDid you update the subscription info?",
                   result.cancelReason, result.errorDetails);
        co_return nullptr;
    }
    // The synthesiser's events, in the order they came.
    if (getWordBoundary) {
        for (const speech::SpokenWord& word : result.words) _onWordBoundary(word);
    }
    if (getViseme) {
        for (const speech::Viseme& viseme : result.visemes) _onVisemeRecived(viseme);
    }
    // Whole seconds, halves to even: the sound past them is cut, and a shorter sound ends in silence.
    const double seconds = std::nearbyint(double(result.duration) / speech::kTicksPerSecond);
    // 2.5 s rounds to 2 s, or 48000 samples; 3.5 s rounds to 4 s, or 96000, with the last 12000
    // left at zero. Half a second or less gives an empty clip.
    std::vector<float> samples(size_t(seconds) * SampleRate, 0.f);
    for (size_t i = 0; i < samples.size() && i < result.samples.size(); ++i) {
        // Dividing by 32768 keeps the range within -1 to 1: -32768 becomes exactly -1, and 32767
        // just under 1.
        samples[i] = float(result.samples[i]) / 32768;
    }
    co_return audio::AudioClip::FromSamples("Speech", std::move(samples), SampleRate);
}

void AzureTextToSpeech::CreateAudioClip(std::string text, std::string language, std::string emotion, std::string voice,
                                        std::string style, Action<AudioItem> onComplete, Action<> onStop,
                                        bool getWordBoundary, bool getViseme) {
    _deliver(std::move(text), std::move(language), std::move(voice), std::move(style), std::move(onComplete),
             getWordBoundary, getViseme);
}

// Completion is known only by the callback and the flag, as the callback form drops the task this
// returns.
Task<> AzureTextToSpeech::_deliver(std::string text, std::string language, std::string voice, std::string style,
                                   Action<AudioItem> onComplete, bool getWordBoundary, bool getViseme) {
    std::shared_ptr<audio::AudioClip> clip =
        co_await CreateAudioClip(text, language, "chat", voice, style, {}, getWordBoundary, getViseme);
    if (onComplete) onComplete(AudioItem(clip, _visemeArgsList, _wordBoundaryArgsList));
    _synthesizer.reset();
    // Set last: from here on `GenerateSpeechFromText` may erase this object. A listener that asks
    // for new speech from inside `onComplete` finds the flag still false, so the running request
    // survives.
    _isFinished = true;
}

// The division drops what is below a millisecond: 1,234,567 ticks become 123 ms.
void AzureTextToSpeech::_onVisemeRecived(const speech::Viseme& viseme) {
    // Ticks of 100 ns, as a signed 32-bit count, to whole milliseconds.
    _addViseme(viseme.id, int(int32_t(viseme.offset) / 10000));
}

// The offset is in whole milliseconds, but the duration keeps its fraction in seconds: 3,500,000
// ticks are 0.35.
void AzureTextToSpeech::_onWordBoundary(const speech::SpokenWord& word) {
    _wordBoundaryArgsList->push_back({.AudioOffset = int(int32_t(word.offset) / 10000),
                                      .WordLength = word.length,
                                      .Duration = double(word.duration) / speech::kTicksPerSecond,
                                      .Text = word.text});
}

void AzureTextToSpeech::_addViseme(int visemeID, int audioOffset) {
    _visemeArgsList->push_back({visemeID, audioOffset});
}

void AzureTextToSpeech::_addWordBoundary(int audioOffset, int wordLength, double duration, std::string text,
                                         BoundaryType) {
    _wordBoundaryArgsList->push_back(
        {.AudioOffset = audioOffset, .WordLength = wordLength, .Duration = duration, .Text = std::move(text)});
}

// Values already set on the component win over the settings; only the region has a default.
void TextToSpeech::OnCreate() {
    if (subscriptionKey.empty()) subscriptionKey = Setting("speechServiceKey");
    if (region.empty()) region = Setting("speechServiceRegion", "westeurope");
}

// The whole locale has to match, in any case: "DE-de" finds the German row, but "de" alone falls
// through to the English voices. The gender is compared exactly, so "M" gives a female voice.
TextToSpeech::VoiceChoice TextToSpeech::ChooseVoice(std::string language, const std::string& gender) {
    std::ranges::transform(language, language.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const bool male = gender == "m";
    struct Row {
        const char* language;
        const char* male;
        const char* female;
    };
    // Keys must be lower case, as they are compared with the lowered argument.
    static constexpr Row kRows[] = {
        {"de-de", "de-DE-BerndNeural", "de-DE-ElkeNeural"},
        {"fr-fr", "fr-FR-HenriNeural", "fr-FR-DeniseNeural"},
        {"es-es", "es-ES-AlvaroNeural", "es-ES-AbrilNeural"},
        {"it-it", "it-IT-DiegoNeural", "it-IT-ElsaNeural"},
        {"ja-jp", "ja-JP-KeitaNeural", "ja-JP-NanamiNeural"},
        {"pl-pl", "pl-PL-MarekNeural", "pl-PL-AgnieszkaNeural"},
        {"ru-ru", "ru-RU-DmitryNeural", "ru-RU-SvetlanaNeural"},
        {"zh-cn", "zh-CN-YunxiNeural", "zh-CN-XiaoxiaoNeural"},
    };
    for (const Row& row : kRows) {
        if (language == row.language) return {male ? row.male : row.female, "assistant"};
    }
    return male ? VoiceChoice{"en-US-AndrewNeural", "assistant"} : VoiceChoice{"en-US-JennyNeural", "customerservice"};
}

void TextToSpeech::GenerateSpeechFromText(const std::string& text, const std::string& language,
                                          const std::string& gender) {
    // A finished request's object goes at the next one, not inside its own call.
    std::erase_if(_requests, [](const auto& each) { return each->IsFinished(); });
    // The pointer keeps the request's address fixed while the vector grows, which its running
    // coroutine relies on.
    auto& request = _requests.emplace_back(std::make_unique<AzureTextToSpeech>(subscriptionKey, region));
    if (!audioSource) audioSource = GetNode().GetInChildren<audio::AudioSource>(scene::Search::All);
    // The old clip goes at once, so the source does not hold the previous speech while the new one
    // is made.
    if (audioSource) audioSource->clip.reset();
    const VoiceChoice choice = ChooseVoice(language, gender);
    request->CreateAudioClip(text, language, "chat", choice.voice, choice.style,
                             {this,
                              [this](AudioItem item) {
                                  // On failure `audioItem` keeps the previous item.
                                  if (!item.AudioClip) {
                                      Log::Error("Did not receive audio clip");
                                  } else {
                                      // Stored before the event that `SetAudioClip` raises, so a
                                      // listener already finds the mouth shapes of the new clip.
                                      audioItem = item;
                                      SetAudioClip(item.AudioClip);
                                  }
                              }},
                             {}, false, true);
}

// A null clip is ignored; without an audio source the event is still raised.
void TextToSpeech::SetAudioClip(std::shared_ptr<audio::AudioClip> clip) {
    if (!clip) return;
    if (audioSource) audioSource->clip = clip;
    SpeechAudioGenerated(clip->Length());
}

}  // namespace atrium::voice

#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/speech/Synthesis.h"

namespace atrium::voice {

/// Text for an XML element or a quoted attribute: "&", "<", ">", quotes and apostrophes as entities.
std::string XmlEscaped(std::string_view text);

struct VisemeArgs {
    int visemeID = 0;
    /// From the start of the sound.
    int AudioOffset = 0;
};

enum class BoundaryType { Word, Punctuation, Sentence };

struct WordBoundaryArgs {
    /// Milliseconds from the start of the sound.
    int AudioOffset = 0;
    int TextOffset = 0;
    int WordLength = 0;
    /// Seconds.
    double Duration = 0;
    std::string Text;
    BoundaryType boundaryType = BoundaryType::Word;
};

/// A spoken clip with its mouth shapes and words.
struct AudioItem {
    AudioItem() = default;
    AudioItem(std::shared_ptr<audio::AudioClip> clip, std::shared_ptr<std::vector<VisemeArgs>> visemes,
              std::shared_ptr<std::vector<WordBoundaryArgs>> words)
        : AudioClip(std::move(clip)), VisemeList(std::move(visemes)), WordBoundaryList(std::move(words)) {}
    std::shared_ptr<audio::AudioClip> AudioClip;
    std::shared_ptr<std::vector<VisemeArgs>> VisemeList;
    std::shared_ptr<std::vector<WordBoundaryArgs>> WordBoundaryList;
};

/// One request's synthesis: text in a voice, with a second of silence before and after, into a 24 kHz clip of whole
/// seconds.
class AzureTextToSpeech : public Object {
public:
    static constexpr int SampleRate = 24000;

    AzureTextToSpeech(std::string subscriptionKey, std::string region);

    /// Empty when the synthesis did not complete.
    Task<std::shared_ptr<audio::AudioClip>> CreateAudioClip(std::string text, std::string language, std::string emotion,
                                                            std::string voice, std::string style, Action<> onStop,
                                                            bool getWordBoundary, bool getViseme);
    /// The same, then `onComplete` with the item, whose clip may be empty.
    void CreateAudioClip(std::string text, std::string language, std::string emotion, std::string voice,
                         std::string style, Action<AudioItem> onComplete, Action<> onStop, bool getWordBoundary,
                         bool getViseme);

    /// The document that is spoken.
    static std::string MakeSsml(std::string_view text, std::string_view language, std::string_view voice,
                                std::string_view style);

    /// The callback form has delivered its item.
    bool IsFinished() const { return _isFinished; }

    void _onVisemeRecived(const speech::Viseme& viseme);
    void _onWordBoundary(const speech::SpokenWord& word);
    void _addViseme(int visemeID, int audioOffset);
    void _addWordBoundary(int audioOffset, int wordLength, double duration, std::string text, BoundaryType type);

private:
    Task<> _deliver(std::string text, std::string language, std::string voice, std::string style,
                    Action<AudioItem> onComplete, bool getWordBoundary, bool getViseme);

    std::shared_ptr<std::vector<VisemeArgs>> _visemeArgsList = std::make_shared<std::vector<VisemeArgs>>();
    std::shared_ptr<std::vector<WordBoundaryArgs>> _wordBoundaryArgsList =
        std::make_shared<std::vector<WordBoundaryArgs>>();
    const std::string _subscriptionKey;
    const std::string _region;
    std::unique_ptr<speech::ISynthesis> _synthesizer;
    bool _isFinished = false;
};

/// A hotspot's voice: picks a voice by language and gender, and puts each spoken clip on its audio source.
class TextToSpeech : public scene::Component {
public:
    AudioItem audioItem;
    /// With the new clip's length in seconds.
    Event<float> SpeechAudioGenerated;
    Ref<audio::AudioSource> audioSource;
    /// From the settings "speechServiceKey" and "speechServiceRegion".
    std::string subscriptionKey;
    std::string region;

    /// `gender` "m" is a male voice, anything else a female one.
    void GenerateSpeechFromText(const std::string& text, const std::string& language, const std::string& gender);
    void SetAudioClip(std::shared_ptr<audio::AudioClip> clip);

    struct VoiceChoice {
        std::string voice;
        std::string style;
    };
    static VoiceChoice ChooseVoice(std::string language, const std::string& gender);

private:
    void OnCreate() override;

    std::vector<std::unique_ptr<AzureTextToSpeech>> _requests;
};

}  // namespace atrium::voice

#pragma once

#include <deque>
#include <mutex>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Microphone.h"
#include "platform/scene/Component.h"
#include "platform/speech/Recognition.h"

// The app's own dictation, for the sticky-note tool: one target at a time, the voice capture paused meanwhile.
namespace atrium::voice::dictation {

struct TextResult {
    virtual ~TextResult() = default;
    std::string Id;
    std::string Text;
    std::string Language;
};

struct SpeechTextResult : TextResult {
    double Duration = 0;
    bool Successful = true;
};

using Result = std::shared_ptr<SpeechTextResult>;

class ISpeechRecognizer {
public:
    virtual ~ISpeechRecognizer() = default;
    Event<> OnRecordingStarted, OnRecordingStopped;
    Event<const std::string&> OnError;
    Event<const Result&> OnTextPrediction, OnTextResult;
};

/// A target that dictation writes into: the sticky note's, once notes exist.
class ISpeechTextInput {
public:
    virtual ~ISpeechTextInput() = default;
    virtual void StartRecording() = 0;
    virtual void StopRecording() = 0;
    virtual void OnRecordingStarted() = 0;
    virtual void OnRecordingStopped() = 0;
    virtual void OnError(const std::string& message) = 0;
};

class ITextInput {
public:
    virtual ~ITextInput() = default;
    /// A final phrase.
    virtual void SetText(const TextResult& result) = 0;
    /// What is being said so far.
    virtual void UpdateText(const TextResult& result) = 0;
};

/// Both sides of a target, and the object whose life its handlers follow.
class IDictationTarget : public ISpeechTextInput, public ITextInput {
public:
    virtual Object& Owner() = 0;
};

/// Continuous recognition on the default microphone, its events raised on the main thread.
class SpeechRecognition : public scene::Component, public ISpeechRecognizer {
public:
    /// From the settings "speechServiceKey" and "speechServiceRegion".
    std::string SpeechServiceAPIKey;
    std::string SpeechServiceRegion;
    const std::string fromLanguage = "de-de";

    void StartContinuous();
    void StopRecognition();
    bool HasRecognizer() const { return bool(_recognizer); }
    const std::string& ErrorString() const { return _errorString; }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    Task<> _starting();
    Task<> _stopping();
    /// A start that cannot go on: its reason is told as an error, which ends the session.
    void _fail(std::string reason);
    /// More of the microphone's sound for the recogniser.
    void _push(const std::vector<float>& sound);
    Result _record(const std::string& text) const;

    std::recursive_mutex _threadLocker;
    std::string _errorString;
    Result _prediction;
    std::deque<Result> _finalResults;
    std::unique_ptr<speech::IRecognition> _recognizer;
    std::unique_ptr<audio::MicrophoneReader> _microphone;
    bool _recognizerStopped = false;
    bool _micPermissionGranted = false;
    bool _hasNewPrediction = false, _hasSessionStarted = false, _hasSessionStopped = false, _hasError = false;
    std::string _failure;
    bool _isStoppingNow = false;
    double _sessionStart = 0;
    /// The sound given to the recogniser since its last phrase ended, which a stop may have to hear again.
    double _unheardSeconds = 0;
};

/// Runs one dictation at a time for one target.
class InputManager : public scene::Component {
public:
    static Ref<InputManager>& Instance();

    /// False when refused: while a start is pending, or for a second target while one records.
    bool StartSpeechText(IDictationTarget& target);
    void StopSpeechText(IDictationTarget& target);
    bool IsStarting() const { return _isStarting; }
    bool IsStopping() const { return _isStopping; }
    IDictationTarget* Current() const { return _currentOwner ? _currentTarget : nullptr; }
    /// All the time recorded since the manager was made.
    double SpeechSeconds() const { return _speechTime.Seconds(); }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void _onRecordingStarted();
    void _onRecordingStopped();
    void _onError(const std::string& message);
    void _detachTarget();

    IDictationTarget* _currentTarget = nullptr;
    Ref<Object> _currentOwner;
    Ref<SpeechRecognition> _speechRecognition;
    Stopwatch _speechTime;
    bool _isStarting = false;
    bool _isStopping = false;
};

/// Markers of text and speech input on an object; they do nothing of their own.
class TextInput : public scene::Component {
protected:
    void OnStart() override {}
};
class SpeechInput : public TextInput {};

// Records of media for the trigger system's list of content.
struct MediaNode {
    virtual ~MediaNode() = default;
    int64_t id = 0;
    std::string type;
    std::string timestamp;
    virtual void Delete() {}
};
struct TextNode : MediaNode {
    std::string Text;
};
struct AudioNode : MediaNode {
    std::shared_ptr<audio::AudioClip> AudioClip;
};
struct SpeechTextNode : TextNode {
    std::shared_ptr<voice::dictation::AudioNode> AudioNode;
    std::string Language;
};

}  // namespace atrium::voice::dictation

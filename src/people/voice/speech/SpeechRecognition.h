#pragma once

#include <deque>
#include <mutex>

#include "people/voice/handler/DissonanceHandler.h"
#include "people/voice/speech/TextObjects.h"
#include "people/voice/speech/VoiceInputStream.h"
#include "platform/audio/Microphone.h"
#include "platform/speech/Recognition.h"

namespace atrium::voice {

using SpeechResult = std::shared_ptr<SpeechToTextResultObject>;

/// The events of a recogniser of text input.
class ISpeechRecognizer : public ISpeechRecognition {
public:
    Event<> OnRecordStarting, OnRecordStopping, OnRecordingStarted, OnRecordingStopped;
    Event<const std::string&> OnError;
    /// The newest hypothesis, and each final phrase.
    Event<const SpeechResult&> OnTextPrediction, OnTextResult;
};

/// The scene's one recogniser of speech input: a session at a time, on the microphone or on a stream, its events
/// raised on the main thread in its update. While a session is open, the voice chat is not unmuted.
class SpeechRecognition : public scene::Component, public ISpeechRecognizer {
public:
    enum class ModeEnum { Regular = 0, MicrophoneStream = 1, DissonanceStream = 2 };

    ModeEnum mode = ModeEnum::Regular;
    /// From the settings "speechServiceKey" and "speechServiceRegion".
    std::string SpeechServiceAPIKey;
    std::string SpeechServiceRegion;
    /// Set from the workspace's speech language.
    std::string FromLanguage = "de-de";

    bool IsReady() const override { return !_recognizer; }
    void StartContinuous();
    void StopRecognition();
    /// The last error, for whoever asks after a refused start.
    const std::string& ErrorString() const { return _errorString; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    Task<> _starting();
    Task<> _stopping();
    bool _createRecognizer();
    void _attach();
    void _detach(bool phrasesToo);
    void _feed();
    void _handleStopped();
    void _raisePhrases();
    SpeechResult _record(const std::string& text) const;

    std::string _errorString;
    mutable std::recursive_mutex _threadLocker;
    bool _hasNewPrediction = false, _wasCancelled = false, _hasError = false;
    SpeechResult _prediction;
    /// Final phrases not yet told, in order.
    std::deque<SpeechResult> _finalResults;
    std::unique_ptr<speech::IRecognition> _recognizer;
    bool _recognizerStopped = false;
    IVoiceInputStream* _micStream = nullptr;
    std::shared_ptr<PushStream> _pushStream;
    std::unique_ptr<audio::MicrophoneReader> _microphone;
    bool _micPermissionGranted = false;
    bool _isStarting = false, _isStopping = false, _hasSessionStarted = false, _hasSessionStopped = false;
    /// The handlers that the stop detaches are only listened to until then.
    bool _listens = false;
    /// From the stop's start until the stopped session is handled.
    bool _stopRequested = false;
    double _sessionStart = 0;
    /// The sound given to the recogniser since its last phrase ended, which a stop may have to hear again.
    double _unheardSeconds = 0;
};

/// The microphone, recorded at 16 kHz into a ring of five seconds, and passed on from physics step to step.
class MicrophoneStream : public scene::Component, public IVoiceInputStream {
public:
    static constexpr int Frequency = 16000;
    static constexpr int kRingSamples = Frequency * 5;

    bool IsRecording() const override { return _recording; }
    std::shared_ptr<PushStream> AccessStream() override;
    void CloseStream() override;

private:
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnUpdate() override;

    std::shared_ptr<PushStream> _pushStream;
    Ref<audio::AudioSource> _audioSource;
    std::unique_ptr<audio::MicrophoneReader> _device;
    /// The recording's ring and where the device writes next.
    std::vector<float> _mic;
    size_t _writePos = 0;
    size_t _lastPos = 0, _pos = 0;
    bool _recording = false;
    Ref<voip::VoiceSession> _dissonanceComms;
    std::mutex _threadLocker;
    bool _stopping = false;
};

/// The voice chat's cleaned microphone frames, turned into the recogniser's 16 kHz mono.
class DissonanceStream : public scene::Component, public IVoiceInputStream {
public:
    bool IsRecording() const override { return _recording; }
    std::shared_ptr<PushStream> AccessStream() override;
    void CloseStream() override;

    void OnRecordedFrame(std::span<const float> samples, int channels, int rate);
    void OnReset();

private:
    void OnStart() override;

    Ref<voip::VoiceSession> _dissonanceComms;
    std::shared_ptr<PushStream> _pushStream;
    bool _recording = false;
    std::unique_ptr<audio::Resampler> _resampler;
    int _rate = 0;
    std::vector<float> _mono, _converted;
};

}  // namespace atrium::voice

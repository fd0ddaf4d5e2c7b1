#pragma once

#include "foundation/core/time/TimeSyncService.h"
#include "people/voice/input/InputTargets.h"
#include "people/voice/speech/SpeechRecognition.h"

namespace atrium::voice {

/// Turns key presses into edits of the current keyboard target's page, one edit a frame.
class KeyboardInputHandler : public scene::Component, public IInputHandler {
public:
    void StartInput(InputTarget* target) override;
    void StopInput(InputTarget* target) override;
    IKeyboardInputTarget* Current() const { return _currentKeyboardTarget; }

private:
    void OnUpdate() override;
    void OnDestroy() override;

    IKeyboardInputTarget* _currentKeyboardTarget = nullptr;
    Ref<InputTarget> _currentOwner;
};

/// Runs one dictation at a time into a target's page, with the voice chat muted, and ends one that hears nothing for
/// ten seconds.
class SpeechInputHandler : public scene::Component, public IInputHandler {
public:
    void StartInput(InputTarget* target) override;
    void StopInput(InputTarget* target) override;
    ISpeechInputTarget* Current() const { return _currentSpeechTarget ? _currentSpeech : nullptr; }
    bool IsStopping() const { return _isStopping; }

private:
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnDestroy() override;

    void StartInputAs(InputTarget* target, bool isHandOver);
    void _onPrediction(const SpeechResult& result);
    void _onResult(const SpeechResult& result);
    void _onRecordingStarted() { _isRecognizing = true; }
    void _onRecordingStopped();
    void _onError(const std::string& message);
    void _delayStopRecognition();
    void _detachTarget();
    void _unmuteUnlessMuted();

    ISpeechInputTarget* _currentSpeech = nullptr;
    Ref<InputTarget> _currentSpeechTarget;
    ISpeechInputTarget* _nextSpeech = nullptr;
    Ref<InputTarget> _nextSpeechTarget;
    double _lastRecognitionTime = 0;
    float _noSpeechTimeout = 10;
    bool _isStopping = false;
    bool _isRecognizing = false;
    bool _wasMuted = false;
    std::unique_ptr<core::TimeSyncService> _timeSyncService;
    Ref<SpeechRecognition> _speechRecognition;
};

/// The router of text input: hands speech and keys to one target each.
class InputManager : public scene::Component {
public:
    static Ref<InputManager>& Instance();

    void StartSpeechText(InputTarget* target);
    void StopSpeechText(InputTarget* target);
    void StartTyping(InputTarget* target);
    void StopTyping(InputTarget* target);

    Ref<SpeechInputHandler> SpeechHandler() const { return _speechInputHandler; }
    Ref<KeyboardInputHandler> KeyboardHandler() const { return _keyboardInputHandler; }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    Ref<SpeechInputHandler> _speechInputHandler;
    Ref<KeyboardInputHandler> _keyboardInputHandler;
};

}  // namespace atrium::voice

/*
 * Routes dictation and key presses into the text pages of input targets. InputManager checks that
 * a target supports the kind of input and passes it to one of two handlers, each of which serves
 * one target at a time. The keyboard handler edits the page from its frame update. The speech
 * handler takes the microphone from the voice chat, follows the recogniser's events and gives the
 * microphone back. A dictation ends in steps: StopInput, a delayed StopRecognition, then
 * _onRecordingStopped, which frees the target and starts a waiting one.
 */
#include "people/voice/input/InputManager.h"

#include "foundation/session/SessionManager.h"
#include "platform/base/Text.h"
#include "platform/scene/Scenes.h"
#include "platform/voip/MicrophoneCapture.h"
#include "platform/xr/Input.h"

namespace atrium::voice {

using session::SessionManager;

namespace {

template <class... Args>
void Debug(std::string_view tag, fmt::format_string<Args...> format, Args&&... args) {
    if (SessionManager::IsDebug()) Log::Info("{}: {}", tag, fmt::format(format, std::forward<Args>(args)...));
}

/// A character of the page: one outside the basic plane is the replacement character.
char16_t PageChar(char32_t code) {
    // A page character has 16 bits, so U+1F600 becomes U+FFFD instead of being cut to an unrelated
    // character.
    return code > 0xffff ? char16_t(0xfffd) : char16_t(code);
}

// Empty when there is no voice session, so callers test the result before use.
Ref<voip::MicrophoneCapture> VoiceCapture() {
    auto comms = DissonanceHandler::DissonanceComms();
    return comms ? comms->Capture() : Ref<voip::MicrophoneCapture>();
}

}  // namespace

// Targets.

void TextInputTarget::AddSingleChar(char16_t character) {
    if (!textPage) return;
    if (TextBlock last = textPage->GetLastTextBlock()) {
        textPage->DoCommand(std::make_shared<WriteSingleCharacterCommand>(*textPage, last, character));
        return;
    }
    // A page without blocks, as a new note's: the character starts its first line, which an undo takes back.
    textPage->DoCommand(std::make_shared<WriteCommand>(
        *textPage, std::make_shared<TextObject>(FromCodePoints(std::u32string(1, char32_t(character))))));
}

void TextInputTarget::Clear() {
    // Goes to the page directly, while the deletions below are handed over as commands.
    if (textPage) textPage->ClearPage();
}

void TextInputTarget::Delete() {
    if (!textPage) return;
    if (TextBlock last = textPage->GetLastTextBlock()) {
        textPage->DoCommand(std::make_shared<DeleteCommand>(*textPage, last));
    }
}

void TextInputTarget::DeleteSingleChar() {
    if (!textPage) return;
    if (TextBlock last = textPage->GetLastTextBlock()) {
        textPage->DoCommand(std::make_shared<DeleteSingleCharacterCommand>(*textPage, last));
    }
}

void TextInputTarget::Undo() {
    if (textPage) textPage->Undo();
}

void TextInputTarget::Redo() {
    if (textPage) textPage->Redo();
}

// The router.

Ref<InputManager>& InputManager::Instance() {
    return Slot<Ref<InputManager>>();
}

void InputManager::OnCreate() {
    Instance() = this;
}

void InputManager::OnStart() {
    _speechInputHandler = GetNode().Add<SpeechInputHandler>();
    _keyboardInputHandler = GetNode().Add<KeyboardInputHandler>();
}

void InputManager::OnDestroy() {
    // OnCreate lets a newer manager take over the instance. The older one must not clear it when
    // it is destroyed afterwards.
    if (Instance().Get() == this) Instance() = {};
}

void InputManager::StartSpeechText(InputTarget* target) {
    // The cast also gives null for a null target, so that is logged and turned away here as well.
    if (!dynamic_cast<ISpeechInputTarget*>(target)) {
        Log::Info("InputManager: !!!_Given Target is no SpeechInputTarget");
        return;
    }
    if (_speechInputHandler) _speechInputHandler->StartInput(target);
}

void InputManager::StopSpeechText(InputTarget* target) {
    if (!dynamic_cast<ISpeechInputTarget*>(target)) {
        Log::Info("InputManager: !!!_Given Target is no SpeechInputTarget");
        return;
    }
    if (_speechInputHandler) _speechInputHandler->StopInput(target);
}

void InputManager::StartTyping(InputTarget* target) {
    if (!dynamic_cast<IKeyboardInputTarget*>(target)) {
        Log::Info("InputManager: !!!_Given Target is no KeyboardInputTarget");
        return;
    }
    if (_keyboardInputHandler) _keyboardInputHandler->StartInput(target);
}

void InputManager::StopTyping(InputTarget* target) {
    if (!dynamic_cast<IKeyboardInputTarget*>(target)) {
        Log::Info("InputManager: !!!_Given Target is no KeyboardInputTarget");
        return;
    }
    if (_keyboardInputHandler) _keyboardInputHandler->StopInput(target);
}

// Keys.

void KeyboardInputHandler::StartInput(InputTarget* target) {
    auto* keyboard = dynamic_cast<IKeyboardInputTarget*>(target);
    // The interface pointer is raw and valid only as long as _currentOwner is set. It is dropped
    // before the comparisons below, because a new target could lie at the address of a destroyed
    // one and pass for it.
    if (!_currentOwner) _currentKeyboardTarget = nullptr;
    // The old target hears OnTypingStopped before the new one hears OnTypingStarted.
    if (_currentKeyboardTarget && keyboard && keyboard != _currentKeyboardTarget) StopInput(_currentOwner.Get());
    if (!keyboard || keyboard == _currentKeyboardTarget) return;
    _currentKeyboardTarget = keyboard;
    _currentOwner = target;
    // The keys write, and no longer walk, turn or open the watch.
    xr::Input::Current().isTyping = true;
    keyboard->OnTypingStarted();
}

void KeyboardInputHandler::StopInput(InputTarget* target) {
    if (!_currentKeyboardTarget || !_currentOwner || _currentOwner.Get() != target) return;
    // The state is cleared before the callback, so a target that starts typing elsewhere from
    // OnTypingStopped does not have that undone here.
    IKeyboardInputTarget* current = std::exchange(_currentKeyboardTarget, nullptr);
    _currentOwner = {};
    xr::Input::Current().isTyping = false;
    current->OnTypingStopped();
}

void KeyboardInputHandler::OnUpdate() {
    if (!_currentKeyboardTarget) return;
    if (!_currentOwner) {
        _currentKeyboardTarget = nullptr;
        xr::Input::Current().isTyping = false;
        return;
    }
    const xr::Input& input = xr::Input::Current();
    // Escape gives the keys back, as it leaves a text field.
    if (input.WasPressed(xr::Key::Escape)) return StopInput(_currentOwner.Get());
    TextInputTarget& text = _currentKeyboardTarget->ToTextTarget();
    // Everything typed in the frame, in its order: at a few frames a second, one who types puts several keys into one.
    const std::u32string typed = ToCodePoints(input.TypedText());
    // A backspace can arrive as a typed character, as a pressed key or as both, and must delete
    // once. Typed "ab" and a backspace leave "a", and the flag then holds back the key check
    // below. The Backspace key by itself counts only when nothing was typed in the frame.
    bool deleted = false;
    for (const char32_t code : typed) {
        if (code == U'\b') {
            text.DeleteSingleChar();
            deleted = true;
        } else {
            text.AddSingleChar(PageChar(code));
        }
    }
    if (!deleted && (input.WasPressed(xr::Key::Delete) || (typed.empty() && input.WasPressed(xr::Key::Backspace))))
        text.DeleteSingleChar();
}

void KeyboardInputHandler::OnDestroy() {
    // isTyping is shared by the whole input, so it is reset only if this handler had a target and
    // so had set it.
    if (std::exchange(_currentKeyboardTarget, nullptr)) xr::Input::Current().isTyping = false;
}

// Speech.

void SpeechInputHandler::OnStart() {
    _timeSyncService = std::make_unique<core::TimeSyncService>();
    _speechRecognition = scene::FindFirst<SpeechRecognition>(scene::Search::All);
    if (!_speechRecognition) {
        Log::Warning("SpeechInputHandler: there is no speech recogniser in the scene");
        return;
    }
    // These are added before any target's callbacks. _onRecordingStopped relies on coming first,
    // so that it can detach the target and call it itself.
    _speechRecognition->OnTextPrediction.Add(this, &SpeechInputHandler::_onPrediction);
    _speechRecognition->OnTextResult.Add(this, &SpeechInputHandler::_onResult);
    _speechRecognition->OnRecordingStarted.Add(this, &SpeechInputHandler::_onRecordingStarted);
    _speechRecognition->OnRecordingStopped.Add(this, &SpeechInputHandler::_onRecordingStopped);
    _speechRecognition->OnError.Add(this, &SpeechInputHandler::_onError);
}

void SpeechInputHandler::OnDestroy() {
    _detachTarget();
}

void SpeechInputHandler::StartInput(InputTarget* target) {
    StartInputAs(target, false);
}

void SpeechInputHandler::StartInputAs(InputTarget* target, bool isHandOver) {
    auto* speech = dynamic_cast<ISpeechInputTarget*>(target);
    if (!_speechRecognition) _speechRecognition = scene::FindFirst<SpeechRecognition>(scene::Search::All);
    if (_isStopping || !_speechRecognition || !_speechRecognition->IsReady()) {
        Log::Info("SpeechInputHandler: Cannot start new session, waiting for old session stop.");
        // A refused target is told that recording has stopped, so it does not go on waiting for a
        // session that will not come.
        if (speech) speech->OnRecordingStopped();
        return;
    }
    if (!_currentSpeechTarget) _currentSpeech = nullptr;
    if (!speech || speech == _currentSpeech) {
        Log::Info("SpeechInputHandler: New Session not possible. Target already assigned or new Target is null");
        return;
    }
    if (_currentSpeech) {
        Log::Info("SpeechInputHandler: There already is an InputTarget, ending old session and starting new one.");
        // The new target waits until the recogniser reports the old session stopped, when
        // _onRecordingStopped starts it. Further requests are refused meanwhile, because StopInput
        // sets _isStopping, so at most one target waits.
        _nextSpeech = speech;
        _nextSpeechTarget = target;
        StopInput(_currentSpeechTarget.Get());
        return;
    }
    auto comms = DissonanceHandler::DissonanceComms();
    // The state from before dictation: a hand-over keeps the first session's, which muted the voice itself.
    if (!isHandOver) _wasMuted = comms && comms->isMuted;
    // The voice chat is muted and its capture stopped before the recogniser starts to record. In a
    // hand-over this happens again, since ending the old session had started the capture.
    if (auto capture = VoiceCapture(); capture && capture->IsRecording()) {
        Debug("SpeechInputHandler", "---!!! Stop Dissonance before recording");
        DissonanceHandler::ToggleMute(true);
        capture->StopCapture();
    }
    Debug("SpeechInputHandler", "Start new session: {}", target->GetNode().name);
    _currentSpeech = speech;
    _currentSpeechTarget = target;
    Debug("SpeechInputHandler", "Subscribe callbacks");
    // The callbacks are registered under the target, so _detachTarget can remove them without
    // touching this handler's own. They hold the raw interface pointer and must not outlive the
    // target.
    _speechRecognition->OnRecordingStarted.Add(target, [speech] { speech->OnRecordingStarted(); });
    _speechRecognition->OnRecordingStopped.Add(target, [speech] { speech->OnRecordingStopped(); });
    _speechRecognition->OnError.Add(target, [speech](const std::string& message) { speech->OnError(message); });
    // Restarts the silence clock. With the time of an earlier session, OnFixedUpdate could end
    // this one as soon as recording begins.
    _lastRecognitionTime = Time::Now();
    _speechRecognition->StartContinuous();
}

void SpeechInputHandler::StopInput(InputTarget* target) {
    if (_isStopping) {
        Log::Info("SpeechInputHandler: Session already stopping, waiting for completion");
        return;
    }
    if (!_currentSpeechTarget || !target || _currentSpeechTarget.Get() != target) return;
    // Stays set until _onRecordingStopped. It blocks new sessions, repeated stops and the silence
    // timeout in between.
    _isStopping = true;
    if (auto capture = VoiceCapture(); capture && !capture->IsRecording()) {
        Debug("SpeechInputHandler", "---!!! Start Dissonance after recording");
        capture->StartCapture();
    }
    CancelCalls("stopRecognition");
    // Recognition goes on for one more second. _onPrediction and _onResult do not look at
    // _isStopping, so the last words still reach the page.
    CallAfter("stopRecognition", 1, {this, &SpeechInputHandler::_delayStopRecognition});
}

void SpeechInputHandler::_delayStopRecognition() {
    if (_speechRecognition) _speechRecognition->StopRecognition();
    // Refused while the session is still open; the stopped notification unmutes.
    _unmuteUnlessMuted();
}

void SpeechInputHandler::_unmuteUnlessMuted() {
    // A user who was muted before the dictation stays muted after it.
    if (!_wasMuted) DissonanceHandler::ToggleMute(false);
}

void SpeechInputHandler::_onPrediction(const SpeechResult& result) {
    if (!_currentSpeechTarget || !_currentSpeech) return;
    result->TimeStamp = _timeSyncService->UtcTime();
    if (auto& page = _currentSpeech->ToTextTarget().textPage) page->AddTextPreview(result);
    // Predictions count as heard speech too, so a long sentence without a final result does not
    // run into the timeout.
    _lastRecognitionTime = Time::Now();
}

void SpeechInputHandler::_onResult(const SpeechResult& result) {
    if (!_currentSpeechTarget || !_currentSpeech) return;
    result->TimeStamp = _timeSyncService->UtcTime();
    if (auto& page = _currentSpeech->ToTextTarget().textPage) {
        auto command = std::make_shared<WriteCommand>(*page, result);
        // The preview goes before the final text is written, or the page would hold the same words
        // twice for a moment. Only the final text becomes a command.
        page->RemoveTextPreview();
        page->DoCommand(command);
    }
    _lastRecognitionTime = Time::Now();
}

void SpeechInputHandler::_detachTarget() {
    if (_currentSpeechTarget && _speechRecognition) {
        InputTarget* owner = _currentSpeechTarget.Get();
        _speechRecognition->OnRecordingStarted.RemoveAll(owner);
        _speechRecognition->OnRecordingStopped.RemoveAll(owner);
        _speechRecognition->OnError.RemoveAll(owner);
    }
    _currentSpeechTarget = {};
    _currentSpeech = nullptr;
}

void SpeechInputHandler::_onRecordingStopped() {
    // The target's own handler comes after this one in the event, which no longer calls it once detached.
    ISpeechInputTarget* target = _currentSpeechTarget ? _currentSpeech : nullptr;
    _detachTarget();
    if (target) target->OnRecordingStopped();
    // Must be cleared before StartInputAs below, which refuses to start while a stop is pending.
    _isStopping = false;
    _isRecognizing = false;
    // An error ends the session without a stop request, which would have started the capture again.
    if (auto capture = VoiceCapture(); capture && !capture->IsRecording()) capture->StartCapture();
    if (_nextSpeechTarget) {
        InputTarget* next = _nextSpeechTarget.Get();
        // Emptied before the start, so that the end of the next session does not start the same
        // target again.
        _nextSpeechTarget = {};
        _nextSpeech = nullptr;
        StartInputAs(next, true);
    }
    _unmuteUnlessMuted();
}

void SpeechInputHandler::_onError(const std::string& message) {
    Log::Info("SpeechInputHandler: {}", message);
    // Stops at once, without the second that StopInput allows. The target stays attached until the
    // stopped notification, which detaches and informs it.
    if (_speechRecognition) _speechRecognition->StopRecognition();
    _unmuteUnlessMuted();
}

void SpeechInputHandler::OnFixedUpdate() {
    // The silence counts only while recording. With the last words at second 20, the first step
    // after second 30 calls StopInput, and _isStopping then keeps later steps from repeating it.
    if (!_isRecognizing || _isStopping || Time::Now() - _lastRecognitionTime <= _noSpeechTimeout) return;
    Log::Info("SpeechInputHandler: No Recognition for {}, timeout", _noSpeechTimeout);
    StopInput(_currentSpeechTarget.Get());
}

}  // namespace atrium::voice

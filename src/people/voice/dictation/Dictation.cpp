/*
 * Turns speech into text for one target at a time. InputManager gives the slot to a target, stops
 * the voice chat's capture, subscribes the target to the recogniser component's events and starts
 * it. SpeechRecognition feeds microphone sound to the recogniser, whose callbacks just store what
 * they hear; OnUpdate then raises it as events. Starts that fail and errors end through the same
 * stop as a normal dictation, and OnRecordingStopped is the point where the slot is freed and the
 * chat's capture runs again.
 */
#include "people/voice/dictation/Dictation.h"

#include "foundation/core/android/AndroidBridge.h"
#include "foundation/session/PermissionQueue.h"
#include "foundation/view/analytics/Analytics.h"
#include "people/voice/handler/DissonanceHandler.h"
#include "people/voice/speech/VoiceInputStream.h"
#include "platform/base/Settings.h"
#include "platform/scene/Scenes.h"
#include "platform/voip/MicrophoneCapture.h"

namespace atrium::voice::dictation {

namespace {

constexpr const char* kRecordAudio = "android.permission.RECORD_AUDIO";
/// How long a stop may take beyond hearing again what was said since the last pause.
constexpr double kStopTimeout = 10;

// Empty when there is no voice session, so callers test it before use.
Ref<voip::MicrophoneCapture> VoiceCapture() {
    auto comms = DissonanceHandler::DissonanceComms();
    return comms ? comms->Capture() : Ref<voip::MicrophoneCapture>();
}

}  // namespace

// The recogniser.

void SpeechRecognition::OnCreate() {
    // Values that are already set win; the settings fill in what is empty.
    if (SpeechServiceAPIKey.empty()) SpeechServiceAPIKey = Setting("speechServiceKey");
    if (SpeechServiceRegion.empty()) SpeechServiceRegion = Setting("speechServiceRegion", "westus");
}

// Permission is asked for here, ahead of any dictation, because StartContinuous checks it but does
// not ask.
void SpeechRecognition::OnStart() {
    if (!core::AndroidBridge::Current().HasPermission(kRecordAudio))
        session::PermissionQueue::RequestPermission(kRecordAudio);
}

void SpeechRecognition::OnDisable() {
    StopRecognition();
}

// The handlers capture this component, so they are removed before it goes.
void SpeechRecognition::OnDestroy() {
    if (_recognizer) {
        _recognizer->OnHypothesis.RemoveAll(this);
        _recognizer->OnPhrase.RemoveAll(this);
        _recognizer->OnNoMatch.RemoveAll(this);
        _recognizer->OnCanceled.RemoveAll(this);
        _recognizer->OnSessionStarted.RemoveAll(this);
        _recognizer->OnSessionStopped.RemoveAll(this);
    }
    _recognizer.reset();
}

void SpeechRecognition::StartContinuous() {
    // An error left from an earlier session would otherwise be reported by _starting as the reason
    // for a new failure.
    _errorString.clear();
    if (!_micPermissionGranted && !core::AndroidBridge::Current().HasPermission(kRecordAudio)) {
        _errorString = "ERROR: Microphone access denied.";
        Log::Info("SpeechRecognition: {}", _errorString);
        // The reason is stored and raised by the next OnUpdate, so the caller of StartContinuous
        // gets no error from inside its own call.
        _fail(_errorString);
        return;
    }
    _micPermissionGranted = true;
    Run(_starting());
}

// Needs a recogniser; both callers check for one. The seconds count all sound pushed since the
// last phrase or failed match, silence included, and _stopping adds them to its time limit.
void SpeechRecognition::_push(const std::vector<float>& sound) {
    if (sound.empty()) return;
    _recognizer->Push(ToPcmSamples(sound));
    std::lock_guard lock(_threadLocker);
    _unheardSeconds += double(sound.size()) / speech::kRecognitionRate;
}

// One reason is kept: a second failure before the next OnUpdate replaces the first. An empty
// reason would go unreported, as OnUpdate tests for text.
void SpeechRecognition::_fail(std::string reason) {
    std::lock_guard lock(_threadLocker);
    _failure = std::move(reason);
}

// Reads no shared results and takes no lock; the callbacks call it with the lock held. Duration is
// the time since the session began, not the length of the phrase.
Result SpeechRecognition::_record(const std::string& text) const {
    auto record = std::make_shared<SpeechTextResult>();
    // The time in microseconds is mixed in, so the same words said twice get different ids.
    record->Id = fmt::format("{:016x}", std::hash<std::string>()(text) ^ uint64_t(Time::Real() * 1e6));
    record->Duration = Time::Real() - _sessionStart;
    record->Text = text;
    record->Language = fromLanguage;
    return record;
}

Task<> SpeechRecognition::_starting() {
    Log::Info("SpeechRecognition: Starting Continuous Speech Recognition.");
    if (SpeechServiceAPIKey.empty() || SpeechServiceAPIKey == "YourSubscriptionKey") {
        _errorString = "ERROR: Missing service credentials";
        Log::Info("SpeechRecognition: {}", _errorString);
        _fail(_errorString);
        co_return;
    }
    Log::Info("SpeechRecognition: Creating Speech Recognizer.");
    // A recogniser that is still there is kept with its microphone and handlers; adding the
    // handlers again would report everything twice.
    if (!_recognizer) {
        _recognizer = speech::StartRecognition({.language = fromLanguage});
        _recognizerStopped = false;
        _unheardSeconds = 0;
        _microphone = std::make_unique<audio::MicrophoneReader>(speech::kRecognitionRate);
        _sessionStart = Time::Real();
        speech::IRecognition& recognizer = *_recognizer;
        recognizer.OnHypothesis.Add(this, [this](const std::string& text) {
            std::lock_guard lock(_threadLocker);
            if (text.empty()) return;
            // A newer guess replaces one not yet delivered, as it covers the same speech. Finished
            // phrases are queued instead, since losing one would lose text.
            _prediction = _record(text);
            _hasNewPrediction = true;
        });
        recognizer.OnPhrase.Add(this, [this](const std::string& text) {
            std::lock_guard lock(_threadLocker);
            // The recogniser has dealt with the sound up to here, even when the phrase is empty.
            _unheardSeconds = 0;
            Log::Info("SpeechRecognition: RECOGNIZED: Text={}", text);
            if (!text.empty()) _finalResults.push_back(_record(text));
        });
        recognizer.OnNoMatch.Add(this, [this] {
            Log::Info("SpeechRecognition: NOMATCH: Speech could not be recognized.");
            std::lock_guard lock(_threadLocker);
            _unheardSeconds = 0;
            // OnUpdate raises this as OnError, and InputManager::_onError answers with a stop:
            // speech that is not understood ends a managed dictation.
            _hasError = true;
        });
        recognizer.OnCanceled.Add(this, [this](const speech::Cancellation& cancellation) {
            Log::Info("SpeechRecognition: CANCELED: Reason={}", speech::ToString(cancellation.reason));
            // Kept for _starting, which reports it if the recogniser is not running one frame
            // after the start.
            _errorString = cancellation.ToString();
            if (cancellation.reason != speech::CancelReason::Error) return;
            Log::Info("SpeechRecognition: CANCELED: ErrorDetails={}", cancellation.details);
            Log::Info("SpeechRecognition: CANCELED: Did you update the subscription info?");
        });
        recognizer.OnSessionStarted.Add(this, [this] {
            Log::Info("SpeechRecognition: \n    Session started event. Event: SessionStarted.");
            std::lock_guard lock(_threadLocker);
            _hasSessionStarted = true;
        });
        recognizer.OnSessionStopped.Add(this, [this] {
            Log::Info("SpeechRecognition: \n    Session event. Event: SessionStopped.");
            Log::Info("SpeechRecognition: Session Stop detected. Stop the recognition.");
            // Just a mark for the loop in _stopping. The recogniser is released there, not from
            // inside its own callback.
            _recognizerStopped = true;
        });
    }
    Log::Info("SpeechRecognition: CreateSpeechRecognizer exit");
    Log::Info("SpeechRecognition: Starting Speech Recognizer.");
    co_await NextFrame();
    // Things may have changed during the frame: a stop may have removed the recogniser or be under
    // way, and neither counts as a failed start.
    if (_recognizer && !_recognizer->IsRunning() && !_isStoppingNow) {
        _fail(_errorString.empty() ? std::string("Speech recognition could not start") : _errorString);
    } else {
        Log::Info("SpeechRecognition: Speech Recognizer is now running.");
    }
    Log::Info("SpeechRecognition: Start Continuous Speech Recognition exit");
}

// Returns before the stop is complete; OnRecordingStopped tells when it is.
void SpeechRecognition::StopRecognition() {
    Run(_stopping());
}

Task<> SpeechRecognition::_stopping() {
    // Three cases: a running recogniser is wound down, a second call during that leaves the work
    // to the first, and with no recogniser the code goes straight to the flags below, so a start
    // that failed also ends in OnRecordingStopped.
    if (_recognizer && !_isStoppingNow) {
        _isStoppingNow = true;
        Log::Info("Speech Recognizer begin stopping.");
        if (_microphone) {
            // The sound since the last frame is pushed before the stop, or the last words would be
            // missing.
            _push(_microphone->ReadAll());
            _microphone.reset();
        }
        _recognizer->Stop();
        // The recogniser ends its last phrase by hearing it again whole, which on a busy machine may take as long as
        // it was spoken: a long phrase is not cut off by the limit.
        const double since = Time::Real();
        // Read after the last push, so that sound counts too. With 25 seconds not yet turned into
        // a phrase the limit is 35 seconds; with none it is 10. The lock is held just for the
        // read, not during the wait.
        const double limit = kStopTimeout + [this] {
            std::lock_guard lock(_threadLocker);
            return _unheardSeconds;
        }();
        while (!_recognizerStopped && Time::Real() - since < limit) co_await NextFrame();
        // A stop that fails still ends the session: otherwise no dictation could start again.
        if (!_recognizerStopped)
            Log::Error("SpeechRecognition: Stopping the recognition failed: no stop after {:.0f} s", limit);
        _recognizer->OnHypothesis.RemoveAll(this);
        _recognizer->OnPhrase.RemoveAll(this);
        _recognizer->OnNoMatch.RemoveAll(this);
        _recognizer->OnCanceled.RemoveAll(this);
        _recognizer->OnSessionStarted.RemoveAll(this);
        _recognizer->OnSessionStopped.RemoveAll(this);
        _recognizer.reset();
        _isStoppingNow = false;
        Log::Info("Speech Recognizer is now stopped.");
    } else if (_isStoppingNow) {
        co_return;
    }
    // The pending guess and a start not yet reported are dropped, while finished phrases stay
    // queued for OnUpdate to deliver ahead of the stop.
    std::lock_guard lock(_threadLocker);
    _prediction.reset();
    _hasNewPrediction = false;
    _hasSessionStarted = false;
    _hasSessionStopped = true;
}

void SpeechRecognition::OnUpdate() {
    // The user may answer the permission request at any time, so it is looked up each frame until
    // granted.
    if (!_micPermissionGranted && core::AndroidBridge::Current().HasPermission(kRecordAudio)) {
        _micPermissionGranted = true;
    }
    if (_recognizer && _microphone && !_isStoppingNow) _push(_microphone->ReadAll());
    std::lock_guard lock(_threadLocker);
    // The flags are cleared as they are read, so each event is raised once. Listeners run with the
    // lock held.
    if (std::exchange(_hasSessionStarted, false)) OnRecordingStarted();
    if (_hasSessionStopped) {
        // The phrases heard before the stop come first.
        while (!_finalResults.empty()) {
            Result phrase = std::move(_finalResults.front());
            _finalResults.pop_front();
            OnTextResult(phrase);
        }
        _hasSessionStopped = false;
        // The manager detaches the target in this event, so a phrase raised after it would not
        // reach that target.
        OnRecordingStopped();
    }
    // The guess goes out before the finished phrases, so the final text is the last that the
    // target gets.
    if (std::exchange(_hasNewPrediction, false) && _prediction) OnTextPrediction(_prediction);
    while (!_finalResults.empty()) {
        Result phrase = std::move(_finalResults.front());
        _finalResults.pop_front();
        OnTextResult(phrase);
    }
    // Errors come last, after the text already heard, because the manager reacts to them by
    // stopping.
    if (std::exchange(_hasError, false)) OnError("Speech could not be recognized");
    if (!_failure.empty()) OnError(std::exchange(_failure, {}));
}

// The manager.

Ref<InputManager>& InputManager::Instance() {
    return Slot<Ref<InputManager>>();
}

void InputManager::OnCreate() {
    Instance() = this;
}

void InputManager::OnDestroy() {
    _detachTarget();
    // Clears the slot if it still holds this manager; a newer one that has taken over stays.
    if (Instance().Get() == this) Instance() = {};
}

void InputManager::OnStart() {
    _speechRecognition = Get<SpeechRecognition>();
    if (!_speechRecognition) _speechRecognition = scene::FindFirst<SpeechRecognition>(scene::Search::All);
}

// True means that a start was requested; a failure after that arrives through the target's
// OnError. An occupied slot is reported to the asking target, whereas a start in progress or a
// missing recogniser gives a plain false.
bool InputManager::StartSpeechText(IDictationTarget& target) {
    if (_isStarting) return false;
    // A target whose owner is gone no longer blocks the slot.
    if (!_currentOwner) _currentTarget = nullptr;
    Log::Info("InputManager: Start new session: {} {}", fmt::ptr(_currentTarget), fmt::ptr(&target));
    if (_currentTarget && _currentTarget != &target) {
        Log::Error("Slot already occupied");
        target.OnError("Slot already occupied");
        return false;
    }
    if (!_speechRecognition) _speechRecognition = scene::FindFirst<SpeechRecognition>(scene::Search::All);
    if (!_speechRecognition) return false;
    // Set after the early returns, as it is cleared by the recogniser's start and stop events and
    // would otherwise block later attempts.
    _isStarting = true;
    // The chat gives up the microphone for the dictation; _onRecordingStopped starts its capture
    // again.
    if (auto capture = VoiceCapture(); capture && capture->IsRecording()) capture->StopCapture();
    // A target that already holds the slot keeps its subscriptions; a second set would deliver
    // each text twice.
    if (!_currentTarget) {
        _currentTarget = &target;
        _currentOwner = &target.Owner();
        Log::Info("InputManager: Subscribe callbacks");
        // The target's handlers are keyed by its owner and the manager's by itself, which lets
        // _detachTarget remove both groups.
        Object* owner = &target.Owner();
        IDictationTarget* t = &target;
        _speechRecognition->OnRecordingStarted.Add(owner, [t] { t->OnRecordingStarted(); });
        _speechRecognition->OnRecordingStopped.Add(owner, [t] { t->OnRecordingStopped(); });
        _speechRecognition->OnError.Add(owner, [t](const std::string& message) { t->OnError(message); });
        _speechRecognition->OnTextPrediction.Add(owner, [t](const Result& result) { t->UpdateText(*result); });
        _speechRecognition->OnTextResult.Add(owner, [t](const Result& result) { t->SetText(*result); });
        _speechRecognition->OnRecordingStarted.Add(this, &InputManager::_onRecordingStarted);
        _speechRecognition->OnRecordingStopped.Add(this, &InputManager::_onRecordingStopped);
        _speechRecognition->OnError.Add(this, &InputManager::_onError);
    }
    Log::Info("InputManager: Start now");
    // Comes after the subscriptions, so that the target hears of a start that fails.
    _speechRecognition->StartContinuous();
    return true;
}

void InputManager::StopSpeechText(IDictationTarget& target) {
    // A target that does not hold the slot cannot stop another's dictation, and a repeated stop is
    // ignored until the first is done.
    if (!Current() || _currentTarget != &target || _isStopping) return;
    _isStopping = true;
    Log::Info("InputManager: Stop now");
    if (_speechRecognition) _speechRecognition->StopRecognition();
}

void InputManager::_onRecordingStarted() {
    _isStarting = false;
    // Timed from the actual start of recording, not from the request.
    _speechTime.Start();
}

// Also the way out of a failed start: the stop finds no recogniser, sets the stopped flag, and the
// next OnUpdate leads to _onRecordingStopped.
void InputManager::_onError(const std::string& message) {
    // The target stays until the recording has stopped, which releases it and starts the capture again.
    if (_speechRecognition) _speechRecognition->StopRecognition();
}

// Needs _currentOwner to find the target's handlers, so callers clear it afterwards.
void InputManager::_detachTarget() {
    if (!_speechRecognition) return;
    if (Object* owner = _currentOwner.Get()) {
        _speechRecognition->OnRecordingStarted.RemoveAll(owner);
        _speechRecognition->OnRecordingStopped.RemoveAll(owner);
        _speechRecognition->OnError.RemoveAll(owner);
        _speechRecognition->OnTextPrediction.RemoveAll(owner);
        _speechRecognition->OnTextResult.RemoveAll(owner);
    }
    _speechRecognition->OnRecordingStarted.RemoveAll(this);
    _speechRecognition->OnRecordingStopped.RemoveAll(this);
    _speechRecognition->OnError.RemoveAll(this);
}

void InputManager::_onRecordingStopped() {
    _isStopping = false;
    // A start that never got to record ends here too.
    _isStarting = false;
    if (_currentTarget) {
        Log::Info("InputManager: ---- Unsubscribe target from Callbacks");
        _detachTarget();
        Log::Info("InputManager: ---- Clear target");
        _currentTarget = nullptr;
        _currentOwner = {};
        if (auto capture = VoiceCapture(); capture && !capture->IsRecording()) {
            Log::Info("InputManager: ---!!! Start Dissonance again after recording");
            capture->StartCapture();
        }
    } else if (_speechRecognition) {
        _speechRecognition->OnRecordingStopped.RemoveAll(this);
    }
    // Reported in whole seconds, rounded down: 2900 ms counts as 2. The time is read before the
    // stopwatch is stopped.
    if (auto& analytics = view::Analytics::Instance())
        analytics->ReportSpeakToText(int(_speechTime.Milliseconds() / 1000));
    _speechTime.Stop();
}

}  // namespace atrium::voice::dictation

/*
 * Runs continuous speech recognition from a microphone or a voice session and reports its results
 * as events. In each update `_feed` moves new samples from the push stream or microphone into the
 * recogniser. The recogniser's callbacks set flags and queue phrases under `_threadLocker`, and
 * OnUpdate turns these into events for listeners. A session begins in `_starting`, ends through
 * `_stopping`, and is taken down by `_handleStopped`, after which a new one can begin. The two
 * stream components at the end convert captured sound to 16-bit samples for PushStream.
 */
#include "people/voice/speech/SpeechRecognition.h"

#include "foundation/core/android/AndroidBridge.h"
#include "foundation/session/PermissionQueue.h"
#include "foundation/session/SessionManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Settings.h"
#include "platform/scene/Scenes.h"
#include "platform/voip/MicrophoneCapture.h"

namespace atrium::voice {

using session::SessionManager;

namespace {

constexpr const char* kRecordAudio = "android.permission.RECORD_AUDIO";
// Counts as a missing key in `_createRecognizer`.
constexpr const char* kPlaceholderKey = "YourSubscriptionKey";
/// How long a stop may take, beyond hearing again what was said since the last pause, before it counts as failed.
constexpr double kStopTimeout = 10;

template <class... Args>
void Debug(fmt::format_string<Args...> format, Args&&... args) {
    if (SessionManager::IsDebug()) Log::Info("SpeechRecognition: {}", fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace

void SpeechRecognition::ListFields(Fields& fields) {
    ATRIUM_FIELDS(SpeechServiceRegion, FromLanguage);
}

void SpeechRecognition::OnCreate() {
    // Values already set on the component win over the settings.
    if (SpeechServiceAPIKey.empty()) SpeechServiceAPIKey = Setting("speechServiceKey");
    if (SpeechServiceRegion.empty()) SpeechServiceRegion = Setting("speechServiceRegion", "westeurope");
}

void SpeechRecognition::OnStart() {
    // In any other mode `_micStream` stays empty, and `_createRecognizer` opens a microphone
    // reader of its own.
    if (mode == ModeEnum::MicrophoneStream) {
        _micStream = &GetNode().Add<MicrophoneStream>();
    } else if (mode == ModeEnum::DissonanceStream) {
        _micStream = &GetNode().Add<DissonanceStream>();
    }
    for (const std::string& name : voip::MicrophoneDevices()) Log::Info("Name: {}", name);
    // A workspace speaks a language of its own.
    SessionManager::Current().OnWorkspaceConfigLoaded.Add(this, [this] {
        const auto& config = SessionManager::Current().SessionConfig;
        // The recogniser is given its language when it is created, so a change reaches it with the
        // next session.
        if (config && !config->SpeechLanguage.empty()) FromLanguage = config->SpeechLanguage;
    });
    if (!core::AndroidBridge::Current().HasPermission(kRecordAudio))
        session::PermissionQueue::RequestPermission(kRecordAudio);
}

void SpeechRecognition::OnDisable() {
    StopRecognition();
}

void SpeechRecognition::OnDestroy() {
    std::lock_guard lock(_threadLocker);
    _detach(true);
    _recognizer.reset();
}

void SpeechRecognition::StartContinuous() {
    _errorString.clear();
    // A grant is remembered, so the bridge is not asked again. OnUpdate notices one that comes
    // after the request in OnStart.
    if (!_micPermissionGranted && !core::AndroidBridge::Current().HasPermission(kRecordAudio)) {
        _errorString = "ERROR: Microphone access denied.";
        Log::Info("SpeechRecognition: {}", _errorString);
        return;
    }
    _micPermissionGranted = true;
    // The recogniser exists until `_handleStopped`, so a start during a running session, or one
    // still stopping, does nothing.
    if (!_recognizer) Run(_starting());
}

void SpeechRecognition::StopRecognition() {
    Run(_stopping());
}

bool SpeechRecognition::_createRecognizer() {
    if (SpeechServiceAPIKey.empty() || SpeechServiceAPIKey == kPlaceholderKey) {
        _errorString = "ERROR: Missing service credentials";
        Log::Error("{}", _errorString);
        return false;
    }
    if (_recognizer) {
        Log::Error("Creating Speech Recognizer Failed! Recognizer is NOT null");
        return false;
    }
    Debug("Creating Speech Recognizer.");
    _recognizer = speech::StartRecognition({.language = FromLanguage});
    _recognizerStopped = false;
    _unheardSeconds = 0;
    // The stream component hands out a new push stream for each session; `_feed` reads from
    // whichever of the two sources is set.
    if (_micStream) {
        _pushStream = _micStream->AccessStream();
    } else {
        _microphone = std::make_unique<audio::MicrophoneReader>(speech::kRecognitionRate);
    }
    _attach();
    Debug("Creating Speech Recognizer Finished");
    return true;
}

// Handlers do no more than record what happened, and OnUpdate raises the events. Those that test
// `_listens` fall silent as soon as a stop is requested; the phrase and session-stop handlers do
// not test it, because `_stopping` still waits for them.
void SpeechRecognition::_attach() {
    speech::IRecognition& recognizer = *_recognizer;
    _listens = true;
    recognizer.OnHypothesis.Add(this, [this](const std::string& text) {
        std::lock_guard lock(_threadLocker);
        if (!_listens || text.empty()) return;
        // Only the newest guess is kept: several between two updates lead to one event, whereas
        // final phrases are queued.
        _prediction = _record(text);
        _hasNewPrediction = true;
    });
    recognizer.OnPhrase.Add(this, [this](const std::string& text) {
        std::lock_guard lock(_threadLocker);
        // A phrase, even an empty one, settles the sound pushed so far, so the allowance for a
        // stop starts again from zero.
        _unheardSeconds = 0;
        if (!text.empty()) _finalResults.push_back(_record(text));
    });
    recognizer.OnNoMatch.Add(this, [this] {
        Log::Info("SpeechRecognition: NOMATCH: Speech could not be recognized.");
        std::lock_guard lock(_threadLocker);
        _unheardSeconds = 0;
        if (_listens) _hasError = true;
    });
    recognizer.OnCanceled.Add(this, [this](const speech::Cancellation& cancellation) {
        std::lock_guard lock(_threadLocker);
        if (!_listens) return;
        // Leads to OnError in the next update; the handler itself does not end the session.
        _wasCancelled = true;
        _errorString = cancellation.ToString();
        Log::Info("SpeechRecognition: CANCELED: Reason={}", speech::ToString(cancellation.reason));
        if (cancellation.reason != speech::CancelReason::Error) return;
        Log::Info("SpeechRecognition: CANCELED: ErrorDetails={}", cancellation.details);
        Log::Info("SpeechRecognition: CANCELED: Did you update the subscription info?");
    });
    recognizer.OnSessionStarted.Add(this, [this] {
        std::lock_guard lock(_threadLocker);
        if (!_listens) return;
        Debug("Session started event. Event: SessionStarted.");
        _hasSessionStarted = true;
    });
    recognizer.OnSessionStopped.Add(this, [this] {
        Log::Info("SpeechRecognition: \n    Session event. Event: SessionStopped.");
        Debug("Session Stop detected. Stop the recognition.");
        std::lock_guard lock(_threadLocker);
        // Ends the wait in `_stopping`.
        _recognizerStopped = true;
    });
}

// Called with `_threadLocker` held. With `phrasesToo` false, the phrase and session-stop handlers
// stay, so that the last words and the end of the session still arrive while stopping.
void SpeechRecognition::_detach(bool phrasesToo) {
    // Cleared before the handlers are removed, so that a callback already waiting for the lock
    // finds it false.
    _listens = false;
    if (!_recognizer) return;
    _recognizer->OnHypothesis.RemoveAll(this);
    _recognizer->OnNoMatch.RemoveAll(this);
    _recognizer->OnCanceled.RemoveAll(this);
    _recognizer->OnSessionStarted.RemoveAll(this);
    if (phrasesToo) {
        _recognizer->OnPhrase.RemoveAll(this);
        _recognizer->OnSessionStopped.RemoveAll(this);
    }
}

SpeechResult SpeechRecognition::_record(const std::string& text) const {
    auto record = std::make_shared<SpeechToTextResultObject>();
    // The hash alone would give a repeated text the same Id; mixing in the clock in microseconds
    // tells the two apart. The result is padded to 16 hex digits.
    record->Id = fmt::format("{:016x}", std::hash<std::string>()(text) ^ uint64_t(Time::Real() * 1e6));
    // Seconds since the session began, not the length of the phrase.
    record->Duration = Time::Real() - _sessionStart;
    record->Language = FromLanguage;
    record->Text = text;
    record->Successful = true;
    return record;
}

Task<> SpeechRecognition::_starting() {
    {
        // The lock is confined to this block, so it is not held across the wait below.
        std::lock_guard lock(_threadLocker);
        _isStarting = true;
    }
    if (!_createRecognizer()) {
        Log::Info("SpeechRecognition: Starting Continuous Speech Failed. Recognizer is null!");
        co_return;
    }
    Debug("Starting Speech Recognizer.");
    co_await Seconds(0.2);
    _sessionStart = Time::Real();
    // A stop that came during the wait ends the session by itself.
    if (_recognizer && !_stopRequested && !_recognizer->IsRunning()) {
        Log::Error("SpeechRecognition: Failed to StartContinuousRecognitionAsync: {}\n",
                   _errorString.empty() ? std::string("the recogniser is not running") : _errorString);
        StopRecognition();
    }
    Log::Info("SpeechRecognition: ---- Recognition started");
}

Task<> SpeechRecognition::_stopping() {
    if (!_recognizer) {
        std::lock_guard lock(_threadLocker);
        // With no session there is nothing to wait for, but the flag still makes OnUpdate report a
        // stopped recording to listeners.
        _hasSessionStopped = true;
        co_return;
    }
    // A second stop leaves the work to the first, which is still waiting.
    if (_stopRequested) co_return;
    // Has to come before `_stopRequested` is set, since `_feed` refuses from then on and the last
    // sound captured would be lost.
    _feed();
    {
        std::lock_guard lock(_threadLocker);
        _stopRequested = true;
        _isStopping = true;
        _detach(false);
    }
    _recognizer->Stop();
    // The recogniser ends its last phrase by hearing it again whole, which on a busy machine may take as long as it
    // was spoken: a long phrase is not cut off by the limit.
    const double since = Time::Real();
    // With 25 seconds pushed since the last phrase or failed match, the limit is 10 + 25 = 35
    // seconds.
    const double limit = kStopTimeout + [this] {
        std::lock_guard lock(_threadLocker);
        return _unheardSeconds;
    }();
    while (!_recognizerStopped && Time::Real() - since < limit) co_await NextFrame();
    const bool stopped = _recognizerStopped;
    // Phrases are still attached during this half second, so a late one reaches the queue.
    co_await Seconds(0.5);
    {
        std::lock_guard lock(_threadLocker);
        _detach(true);
        Debug("Speech Recognizer begin disposing.");
        // A stop that fails still ends the session: a recogniser that never reports it would keep the user muted.
        if (!stopped) Log::Error("SpeechRecognition: Stopping the recognition failed: no stop after {:.0f} s", limit);
        // OnUpdate does the rest: it raises the queued phrases and then calls `_handleStopped`.
        _hasSessionStopped = true;
    }
}

void SpeechRecognition::_feed() {
    if (!_recognizer || _stopRequested) return;
    std::vector<int16_t> samples;
    if (_pushStream) {
        samples = _pushStream->Take();
    } else if (_microphone) {
        // Without a push stream, the microphone's float samples are converted here; a push stream
        // already holds 16-bit ones.
        samples = ToPcmSamples(_microphone->ReadAll());
    }
    if (samples.empty()) return;
    _recognizer->Push(samples);
    std::lock_guard lock(_threadLocker);
    // Samples divided by the rate are seconds. The sum grows until a phrase or a failed match
    // clears it, and `_stopping` adds it to its limit.
    _unheardSeconds += double(samples.size()) / speech::kRecognitionRate;
}

void SpeechRecognition::OnUpdate() {
    if (!_micPermissionGranted && core::AndroidBridge::Current().HasPermission(kRecordAudio)) {
        _micPermissionGranted = true;
    }
    // Takes `_threadLocker` itself, so it runs before the lock below.
    _feed();
    std::lock_guard lock(_threadLocker);
    // Exchanging a flag for false takes it and clears it in one step, so one report leads to one
    // event. Listeners called directly from this method run with the lock held.
    if (std::exchange(_isStarting, false)) {
        Debug("Speech Recognizer is starting.");
        OnRecordStarting();
    }
    if (std::exchange(_hasSessionStarted, false)) {
        Debug("Speech Recognizer is now running.");
        // Drops a call still pending, so that two session starts in quick succession announce the
        // recording once.
        CancelCalls("recordingStarted");
        CallAfter("recordingStarted", 0.5f, [this] { OnRecordingStarted(); });
    }
    if (std::exchange(_isStopping, false)) {
        Debug("Speech Recognizer begin stopping.");
        OnRecordStopping();
    }
    // Handled ahead of the predictions, because `_handleStopped` discards them: a guess left over
    // from an ended session is not raised after its stop.
    if (_hasSessionStopped) {
        // The phrases heard up to the stop are not lost with it.
        _raisePhrases();
        _hasSessionStopped = false;
        _handleStopped();
    }
    if (std::exchange(_hasNewPrediction, false) && _prediction) {
        Debug("RECOGNIZED: Text={}", _prediction->Text);
        OnTextPrediction(_prediction);
    }
    _raisePhrases();
    if (std::exchange(_hasError, false)) OnError("Speech could not be recognized");
    if (std::exchange(_wasCancelled, false)) {
        Log::Info("SpeechRecognition: Cancelled: Reason={}", _errorString);
        OnError("Cancelled: " + _errorString);
    }
}

void SpeechRecognition::_raisePhrases() {
    while (!_finalResults.empty()) {
        SpeechResult phrase = std::move(_finalResults.front());
        // The phrase leaves the queue before its listeners run, and they hold a reference of their
        // own.
        _finalResults.pop_front();
        Debug("RECOGNIZED: Text={}", phrase->Text);
        OnTextResult(phrase);
    }
}

// Returns everything to the state before a session. The caller has raised the queued phrases
// first, since the queue is emptied here.
void SpeechRecognition::_handleStopped() {
    Debug("Speech Recognizer is now stopped.");
    _detach(true);
    _recognizer.reset();
    _microphone.reset();
    _pushStream.reset();
    _prediction.reset();
    _finalResults.clear();
    _hasNewPrediction = false;
    _hasSessionStarted = false;
    // Lets `_feed` and the next stop work again; left set, a new session would get no sound.
    _stopRequested = false;
    if (_micStream) _micStream->CloseStream();
    CancelCalls("recordingStopped");
    CallAfter("recordingStopped", 0.2f, [this] { OnRecordingStopped(); });
}

// The streams.

void PushStream::Write(ByteView bytes) {
    std::lock_guard lock(_mutex);
    // Closing refuses new bytes only; samples already stored can still be taken.
    if (_closed) return;
    for (uint8_t byte : bytes) {
        // A sample may be split between two writes, so its first byte waits here. Writing 3 bytes
        // and then 1 gives one sample after the first call and a second after the next.
        _odd.push_back(byte);
        if (_odd.size() == 2) {
            _samples.push_back(int16_t(uint16_t(_odd[0]) | uint16_t(_odd[1]) << 8));
            _odd.clear();
        }
    }
}

std::vector<int16_t> PushStream::Take() {
    std::lock_guard lock(_mutex);
    // Hands over everything stored and leaves an empty list, so no sample is delivered twice.
    return std::exchange(_samples, {});
}

void PushStream::Close() {
    std::lock_guard lock(_mutex);
    _closed = true;
}

bool PushStream::IsClosed() const {
    std::lock_guard lock(_mutex);
    return _closed;
}

std::vector<int16_t> ToPcmSamples(std::span<const float> samples) {
    std::vector<int16_t> values(samples.size());
    // nearbyint rounds halves to even in the default rounding mode.
    for (size_t i = 0; i < samples.size(); ++i) {
        // Scaled by 32767 and then limited: 1 gives 32767, -1 gives -32767, 1.5 is held at 32767
        // and -2 at -32768. 0.5 gives 16383.5, which rounds to 16384. Without the limit, a loud
        // sample would not fit the 16-bit type.
        values[i] = int16_t(std::clamp(std::nearbyint(double(samples[i]) * 32767), -32768.0, 32767.0));
    }
    return values;
}

Bytes ToPcmBytes(std::span<const float> samples) {
    Bytes bytes;
    bytes.reserve(samples.size() * 2);
    for (int16_t value : ToPcmSamples(samples)) {
        // Low byte first, the order in which PushStream::Write joins them: -2 is 0xfffe and
        // becomes fe ff.
        bytes.push_back(uint8_t(uint16_t(value) & 0xff));
        bytes.push_back(uint8_t(uint16_t(value) >> 8));
    }
    return bytes;
}

void MicrophoneStream::OnStart() {
    if (!_dissonanceComms) _dissonanceComms = DissonanceHandler::DissonanceComms();
    _audioSource = Get<audio::AudioSource>();
    if (!_audioSource) _audioSource = GetNode().Add<audio::AudioSource>();
    _audioSource->loop = true;
    _recording = false;
}

std::shared_ptr<PushStream> MicrophoneStream::AccessStream() {
    _device = std::make_unique<audio::MicrophoneReader>(Frequency);
    _mic.assign(kRingSamples, 0);
    // All positions start together at zero, so nothing of an earlier session is sent again.
    _writePos = _lastPos = _pos = 0;
    if (_audioSource) {
        _audioSource->clip = audio::AudioClip::FromSamples("test", std::vector<float>(kRingSamples), Frequency);
    }
    Log::Info("MicrophoneStream: Accessing Stream");
    _recording = true;
    _pushStream = std::make_shared<PushStream>();
    return _pushStream;
}

void MicrophoneStream::OnFixedUpdate() {
    if (!_recording || !_device) return;
    // The device writes into the ring, round and round.
    for (float sample : _device->ReadAll()) {
        _mic[_writePos] = sample;
        _writePos = (_writePos + 1) % _mic.size();
    }
    _pos = _writePos;
    std::vector<float> samples;
    // In a ring of 10 with `_lastPos` 8, five new samples move `_pos` to 3, and places 8, 9, 0, 1
    // and 2 are sent in that order. Equal positions mean no new sound, so the ring has to be
    // longer than what one step delivers.
    if (_pos > _lastPos) {
        samples.assign(_mic.begin() + ptrdiff_t(_lastPos), _mic.begin() + ptrdiff_t(_pos));
    } else if (_pos < _lastPos) {
        // The ring wrapped in this step: its end, then its start.
        samples.assign(_mic.begin() + ptrdiff_t(_lastPos), _mic.end());
        samples.insert(samples.end(), _mic.begin(), _mic.begin() + ptrdiff_t(_pos));
    }
    if (!samples.empty() && _pushStream) _pushStream->Write(ToPcmBytes(samples));
    _lastPos = _pos;
}

void MicrophoneStream::CloseStream() {
    Log::Info("MicrophoneStream: Stream Closed");
    // Stops OnFixedUpdate from reading at once; the device and the clip are released by the next
    // OnUpdate, which `_stopping` tells to do so.
    _recording = false;
    if (_pushStream) {
        _pushStream->Close();
        _pushStream.reset();
    }
    std::lock_guard lock(_threadLocker);
    _stopping = true;
}

void MicrophoneStream::OnUpdate() {
    std::lock_guard lock(_threadLocker);
    if (!std::exchange(_stopping, false)) return;
    _device.reset();
    if (_audioSource) _audioSource->clip.reset();
}

void DissonanceStream::OnStart() {
    _dissonanceComms = DissonanceHandler::DissonanceComms();
    // With no session from the handler, the first one found in the scene serves.
    if (!_dissonanceComms) _dissonanceComms = scene::FindFirst<voip::VoiceSession>(scene::Search::All);
    _recording = false;
}

std::shared_ptr<PushStream> DissonanceStream::AccessStream() {
    Log::Info("DissonanceStream: Accessing Stream");
    _recording = true;
    _pushStream = std::make_shared<PushStream>();
    if (!_dissonanceComms) _dissonanceComms = DissonanceHandler::DissonanceComms();
    if (_dissonanceComms) {
        // Removed before adding, so that opening the stream twice does not deliver each frame
        // twice.
        _dissonanceComms->OnRecordedFrame.RemoveAll(this);
        _dissonanceComms->OnRecordedFrame.Add(this, &DissonanceStream::OnRecordedFrame);
    }
    return _pushStream;
}

void DissonanceStream::OnRecordedFrame(std::span<const float> samples, int channels, int rate) {
    if (!_recording) {
        Log::Info("!!Remove -  Wait for start recording");
        return;
    }
    if (samples.empty() || channels < 1 || rate <= 0 || !_pushStream) return;
    // Only this frame's own samples, in mono, at the recogniser's rate.
    const size_t frames = samples.size() / size_t(channels);
    // Channels lie side by side in each frame and are averaged: a stereo pair of 0.2 and 0.6
    // becomes 0.4. The division above drops an incomplete last frame.
    _mono.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += samples[i * size_t(channels) + size_t(c)];
        _mono[i] = sum / float(channels);
    }
    // Kept from frame to frame and replaced only when the incoming rate changes.
    if (!_resampler || _rate != rate) {
        _resampler = std::make_unique<audio::Resampler>(rate, speech::kRecognitionRate);
        _rate = rate;
    }
    _converted.clear();
    _resampler->Process(_mono, _converted);
    if (!_converted.empty()) _pushStream->Write(ToPcmBytes(_converted));
}

void DissonanceStream::OnReset() {
    Log::Info("Reset");
}

void DissonanceStream::CloseStream() {
    // Unsubscribes first, then closes the stream; the recogniser side can still take what was
    // written before.
    if (_dissonanceComms) _dissonanceComms->OnRecordedFrame.RemoveAll(this);
    Log::Info("DissonanceStream: Stream Closed");
    _recording = false;
    if (_pushStream) {
        _pushStream->Close();
        _pushStream.reset();
    }
}

}  // namespace atrium::voice

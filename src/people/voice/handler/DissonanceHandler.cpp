/*
 * Runs the room's voice chat around a session and a transport kept in static state, so that the
 * static calls reach them without a handler at hand. CheckMic settles IsMicReady, and
 * StartDissonance then either starts capture at once or leaves the microphone to a background
 * recovery. Long waits are coroutines, which look the shared session up again after waiting
 * because OnDestroy empties it. Reset requests and pauses only set a flag, which OnUpdate turns
 * into one delayed step. Log levels are saved in OnStart, replaced after a login and put back in
 * OnDestroy.
 */
#include "people/voice/handler/DissonanceHandler.h"

#include <algorithm>

#include "foundation/core/android/AndroidBridge.h"
#include "foundation/core/device/DeviceInfo.h"
#include "foundation/core/signals/Signals.h"
#include "foundation/session/PermissionQueue.h"
#include "foundation/session/SessionManager.h"
#include "foundation/session/WebViewManager.h"
#include "people/voice/players/PhotonPlayer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/relay/View.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/rig/Rig.h"
#include "world/room/Connection.h"

namespace atrium::voice {

using session::SessionManager;
using voip::LogLevel;

namespace {

constexpr const char* kRecordAudio = "android.permission.RECORD_AUDIO";
constexpr int kPermissionRequests = 20;
constexpr int kMicChecks = 20;
constexpr int kRecoveryAttempts = 15;
constexpr float kLongestRecoveryPause = 30;

// The accessors below hand out references into this struct, so assigning through them changes what
// every user sees. The session and transport are empty before OnCreate and again after OnDestroy,
// hence the null tests throughout.
struct Statics {
    Ref<DissonanceHandler> instance;
    Event<bool> onMuteChanged;
    Ref<voip::VoiceSession> comms;
    Ref<voip::VoiceTransport> network;
    bool isRunning = false;
    bool doReset = false;
};

Statics& State() {
    return Slot<Statics>();
}

}  // namespace

Ref<DissonanceHandler>& DissonanceHandler::Instance() {
    return State().instance;
}
Event<bool>& DissonanceHandler::onMuteChanged() {
    return State().onMuteChanged;
}
Ref<voip::VoiceSession>& DissonanceHandler::DissonanceComms() {
    return State().comms;
}
Ref<voip::VoiceTransport>& DissonanceHandler::PhotonCommsNetwork() {
    return State().network;
}
bool& DissonanceHandler::isRunning() {
    return State().isRunning;
}
bool& DissonanceHandler::_doReset() {
    return State().doReset;
}

void DissonanceHandler::ListFields(Fields& fields) {
    ATRIUM_FIELDS(GlobalVoiceToken, headsetMuteIcon, logLevelPlayCore, logLevelPlayRecording, logLevelPlayNetwork,
                  logLevelPlayPlayback, delay);
}

void DissonanceHandler::OnCreate() {
    Instance() = this;
    isRunning() = false;
    // A session or transport that is already set is kept; the children are searched only to fill a
    // gap.
    if (!DissonanceComms()) DissonanceComms() = GetNode().GetInChildren<voip::VoiceSession>(scene::Search::All);
    if (!PhotonCommsNetwork()) PhotonCommsNetwork() = GetNode().GetInChildren<voip::VoiceTransport>(scene::Search::All);
    _speechRecognition = scene::FindFirst<ISpeechRecognition>(scene::Search::All);
    // Declared for the microphone switch; nothing polls it.
    _hotkeys.emplace_back(std::vector{xr::Key::LeftControl, xr::Key::LeftAlt, xr::Key::M},
                          Action<>(this, &DissonanceHandler::SwitchMicrophone));
}

void DissonanceHandler::OnStart() {
    auto comms = DissonanceComms();
    if (core::DeviceInfo::DeviceModel() == core::DeviceModelEnum::Oculus_Quest) {
        Log::Info("Quest 1 - Setting VAD to MediumSensitivity");
        if (comms) comms->sensitivity = voip::VadSensitivity::Medium;
    } else {
        // This branch takes every model other than Oculus_Quest, not just the one named in the log
        // line.
        Log::Info("Quest 2 - Setting VAD to LowSensitivity");
        if (comms) comms->sensitivity = voip::VadSensitivity::Low;
    }
    if (comms && !comms->HasToken(GlobalVoiceToken)) comms->AddToken(GlobalVoiceToken);
    // Must be read before the first OnLogin applies its own levels, since OnDestroy writes this
    // copy back.
    _originalLevels = voip::LogLevels();
    SessionManager::Current().OnUserInfoUpdated.Add(this, &DissonanceHandler::OnLogin);
    if (comms) comms->OnPlayerJoined.Add(this, &DissonanceHandler::_onPlayerJoined);
    Run(_findVoiceTarget());
    onMuteChanged().Add(this, &DissonanceHandler::_showMuted);
    Run(_askPermission());
}

void DissonanceHandler::_showMuted(bool muted) {
    if (headsetMuteIcon) headsetMuteIcon->SetActive(muted);
}

// Repeats the request until the permission is there, at most 20 times at 0.1 second steps, so it
// gives up after roughly two seconds. Nothing waits for the outcome; the microphone check finds
// out for itself.
Task<> DissonanceHandler::_askPermission() {
    co_await Seconds(0.2);
    for (int count = 0; !core::AndroidBridge::Current().HasPermission(kRecordAudio) && count < kPermissionRequests;
         ++count) {
        session::PermissionQueue::RequestPermission(kRecordAudio);
        co_await Seconds(0.1);
    }
}

// Polls each frame, first for the play area and then for the voice player inside it. Until both
// are found, SetVoiceTarget has nothing to work on and ignores its calls.
Task<> DissonanceHandler::_findVoiceTarget() {
    while (!toolkit::Rig::PlayArea()) co_await NextFrame();
    Ref<PhotonPlayer> player;
    while (!(player = toolkit::Rig::PlayArea()->GetInChildren<PhotonPlayer>())) co_await NextFrame();
    _voiceFollow = player->Get<toolkit::TransformFollower>();
    _originalVoiceTarget = player->GetNode();
}

void DissonanceHandler::SetVoiceTarget(Ref<scene::Node> target) {
    if (!_voiceFollow || !_originalVoiceTarget) return;
    // The follower is off while its target changes and is switched on again even if it was
    // disabled before the call.
    _voiceFollow->SetEnabled(false);
    _voiceFollow->target = target ? target : _originalVoiceTarget;
    _voiceFollow->SetEnabled(true);
}

void DissonanceHandler::StartDissonance() {
    Run(_startUp());
}

// Reads IsMicReady once, after the web view is up, so CheckMic has to finish before that for its
// result to count. Both branches end by setting isRunning, which therefore tells that the routine
// is through, not that a microphone records.
Task<> DissonanceHandler::_startUp() {
    co_await Seconds(1);
    while (!session::WebViewManager::IsInitialized()) co_await Seconds(0.1);
    auto comms = DissonanceComms();
    auto network = PhotonCommsNetwork();
    if (IsMicReady) {
        if (comms) comms->SetEnabled(true);
        if (network) network->SetEnabled(true);
        co_await Seconds(0.2);
        // Enabling the session may already have started the capture, so it is started here only if
        // it is still idle.
        if (comms && comms->Capture() && !comms->Capture()->IsRecording())
            comms->Capture()->StartCapture(comms->microphoneName);
        co_await Seconds(0.3);
    } else {
        if (network) network->SetEnabled(true);
        if (comms) comms->SetEnabled(true);
        // Not awaited: the first recovery attempt comes two seconds later, after isRunning is
        // already true. The task is kept so that OnDestroy can cancel it.
        _micRecoveryCo = _recoverMicrophone();
    }
    co_await Seconds(1);
    Log::Info("DISSONANCE IS READY");
    isRunning() = true;
}

Task<bool> DissonanceHandler::CheckMic() {
    // The check is the handler's, and ends with it: a join that is given up meanwhile stops waiting for it, while the
    // check still finds out, and tells the user, that the microphone never came. A second caller shares it.
    if (!_micCheck.IsRunning()) _micCheck = _checkMic();
    return _micCheck;
}

Task<bool> DissonanceHandler::_checkMic() {
    co_await Seconds(0.3);
    if (!Get<voip::MicrophoneCapture>()) {
        GetNode().Add<voip::MicrophoneCapture>();
        Log::Info("Microphone capture created");
    }
    co_await session::WebViewManager::ResetWebView();
    // Retry runs from 0 to 20, which makes 21 looks with 20 pauses of half a second between them,
    // about ten seconds plus the web view resets. The user hears of the problem only after the
    // last look.
    for (int retry = 0;; ++retry) {
        if (_isMicrophoneReady()) {
            IsMicReady = true;
            co_return true;
        }
        Log::Info("Microphone not ready yet");
        co_await session::WebViewManager::ResetWebView();
        if (retry >= kMicChecks) {
            core::Signals::Dispatch(model::PLAY_SYSTEM_SOUND, model::SystemSoundsEnum::MicrophoneInitProblems);
            Log::Error("Failed to initialize microphone");
            IsMicReady = false;
            co_return false;
        }
        co_await Seconds(0.5);
    }
}

// A look with a side effect: an idle capture is started and still reported as not ready, so
// success is confirmed on a later round at the earliest. An empty device name is logged but does
// not fail the check.
bool DissonanceHandler::_isMicrophoneReady() {
    _mic = Get<voip::MicrophoneCapture>();
    if (!_mic) return true;
    if (!_mic->IsRecording()) {
        Log::Info("not recording yet");
        _mic->StartCapture(DissonanceComms() ? DissonanceComms()->microphoneName : std::string());
        return false;
    }
    if (_mic->Device().empty()) Log::Error("Device is null");
    return true;
}

Task<> DissonanceHandler::_recoverMicrophone() {
    float pause = 2;
    co_await Seconds(2);
    for (int attempt = 1;; ++attempt) {
        auto comms = DissonanceComms();
        // Ends quietly when the session is gone or something else has got the capture going in the
        // meantime.
        if (!comms || (comms->Capture() && comms->Capture()->IsRecording())) co_return;
        // Each step has its own try, so a failing stop is logged and the reset and restart still
        // get their turn instead of the exception ending the whole recovery.
        try {
            if (auto own = Get<voip::MicrophoneCapture>()) own->StopCapture();
        } catch (const std::exception& error) {
            Log::Error("MicRecovery: Microphone.End failed: {}", error.what());
        }
        co_await Seconds(0.5);
        try {
            comms->ResetMicrophoneCapture();
            if (comms->Capture()) comms->Capture()->StartCapture(comms->microphoneName);
        } catch (const std::exception& error) {
            Log::Error("MicRecovery: ResetMicrophoneCapture failed: {}", error.what());
        }
        co_await Seconds(1);
        if (comms && comms->Capture() && comms->Capture()->IsRecording()) {
            IsMicReady = true;
            co_return;
        }
        // Doubles before it is used, so the pauses after failed attempts are 4, 8 and 16 seconds,
        // then 30, because 32 is capped. After the fifteenth failure the routine returns without
        // pausing.
        pause = std::min(pause * 2, kLongestRecoveryPause);
        if (attempt >= kRecoveryAttempts) {
            Log::Error("MicRecovery failed after {} attempts", kRecoveryAttempts);
            co_return;
        }
        co_await Seconds(pause);
    }
}

void DissonanceHandler::ToggleMute(bool state) {
    auto handler = Instance();
    // The recogniser may come into the scene after the handler.
    if (!state && handler && !handler->_speechRecognition)
        handler->_speechRecognition = scene::FindFirst<ISpeechRecognition>(scene::Search::All);
    // A refused unmute leaves before the event is raised, so listeners such as the mute icon keep
    // showing the muted state. Without a handler or a recogniser there is nothing to refuse it.
    if (!state && handler && handler->_speechRecognition && !handler->_speechRecognition->IsReady()) return;
    if (auto comms = DissonanceComms()) comms->isMuted = state;
    onMuteChanged()(state);
    if (!state) Reset(-1);
}

void DissonanceHandler::Reset(float) {
    _doReset() = true;
}

void DissonanceHandler::OnUpdate() {
    // Taking and clearing the flag in one go folds all requests of a frame into one. Cancelling
    // the pending call restarts the wait: with a delay of 2, requests at 0 and 1.5 seconds lead to
    // a single step at about 3.5.
    if (!std::exchange(_doReset(), false)) return;
    CancelCalls("reset");
    CallAfter("reset", delay, {this, &DissonanceHandler::_resetStep});
}

// Searches only when the session reference is empty; a session in place is left as it is.
void DissonanceHandler::_resetStep() {
    if (!DissonanceComms()) DissonanceComms() = GetNode().GetInChildren<voip::VoiceSession>(scene::Search::All);
}

void DissonanceHandler::Stop() {
    // Kept in a member because the delayed call needs the same transport 1.5 seconds later, when
    // this function has long returned.
    _stoppedTransport = GetNode().GetInChildren<voip::VoiceTransport>(scene::Search::All);
    if (_stoppedTransport) _stoppedTransport->SetEnabled(false);
    if (auto comms = DissonanceComms()) comms->ResetMicrophoneCapture();
    CallAfter("restart", 1.5f, {this, [this] {
                                    if (_stoppedTransport) _stoppedTransport->SetEnabled(true);
                                }});
}

void DissonanceHandler::StopDissonance() {
    Log::Info("Stop Dissonance");
    // An exception from stopping the capture is held back until the session, the transport and the
    // handler's own capture have been shut down, and only then passed to the caller. A failure of
    // the last stop is swallowed, so it cannot replace the first.
    std::exception_ptr failure;
    if (auto comms = DissonanceComms()) {
        try {
            if (auto capture = comms->Capture(); capture && capture->IsRecording()) capture->StopCapture();
        } catch (...) {
            failure = std::current_exception();
        }
        comms->SetEnabled(false);
    }
    if (auto network = PhotonCommsNetwork()) network->SetEnabled(false);
    try {
        if (auto own = Get<voip::MicrophoneCapture>()) own->StopCapture();
    } catch (...) {
    }
    if (failure) std::rethrow_exception(failure);
}

void DissonanceHandler::OnLogin(const model::UserObject&) {
    auto& store = SessionManager::Current();
    auto comms = DissonanceComms();
    if (store.QualitySettings && comms) {
        comms->quality = voip::VoiceQuality(int(store.QualitySettings->voiceQuality));
        if (comms->quality == voip::VoiceQuality::Low) comms->frameSize = voip::FrameSize::Large;
    }
    if (store.SessionConfig && store.SessionConfig->DebugAudio) {
        Log::Info("########## override dissonance log settings");
        // Raises only the network and core levels; recording and playback keep their configured
        // ones. It has to come before the two runs below, which read these members.
        logLevelPlayNetwork = logLevelPlayCore = LogLevel::Debug;
    }
    Run(_applyLogLevels(0));
    // Applies the same levels a second time, five seconds after the session is seen enabled, which
    // overrides anything that changed them in between.
    Run(_applyLogLevels(5));
}

Task<> DissonanceHandler::_applyLogLevels(float afterSeconds) {
    while (!DissonanceComms() || !DissonanceComms()->IsEnabled()) co_await NextFrame();
    co_await Seconds(afterSeconds);
    Log::Info("########## set dissonance log settings");
    // The order is positional: core, recording, network, playback. OnStart saves and OnDestroy
    // restores the same array as a whole.
    voip::LogLevels() = {logLevelPlayCore, logLevelPlayRecording, logLevelPlayNetwork, logLevelPlayPlayback};
}

void DissonanceHandler::_onPlayerJoined(voip::VoicePlayerState& state) {
    Run(_labelPlayer(state.Name()));
}

// Takes the name by value, because the coroutine can outlive the event call that supplied it. For
// the name "7" it looks for the node "Player 7 voice comms" and writes the relay owner's name on
// its label.
Task<> DissonanceHandler::_labelPlayer(std::string name) {
    for (const auto& player : scene::FindAll<PhotonPlayer>(scene::Search::All)) {
        if (player->Type() != voip::PlayerType::Remote) continue;
        while (player && player->PlayerId().empty()) co_await NextFrame();
        // The player may have vanished while its id was awaited, so it is tested again before use.
        if (!player || player->PlayerId() != name) continue;
        auto comms = DissonanceComms();
        if (!comms) co_return;
        auto playback = comms->GetNode().Find("Player " + name + " voice comms");
        auto label = playback ? playback->GetInChildren<graphics::TextRenderer>(scene::Search::All)
                              : Ref<graphics::TextRenderer>();
        auto view = player->GetNode().GetInParents<relay::View>(scene::Search::All);
        if (label && view && view->Owner()) label->text = view->Owner()->Name();
    }
}

void DissonanceHandler::SwitchMicrophone() {
    const auto devices = voip::MicrophoneDevices();
    auto comms = DissonanceComms();
    if (devices.empty() || !comms) return;
    // An empty name counts as the first device, so the next one is index 1. With devices A, B and
    // C, an empty name gives B, C gives index 3 and wraps to A, and a name no longer in the list
    // gives A. A single device selects itself.
    size_t next = 1;
    if (!comms->microphoneName.empty()) {
        const auto at = std::ranges::find(devices, comms->microphoneName);
        next = at == devices.end() ? 0 : size_t(at - devices.begin()) + 1;
    }
    if (next >= devices.size()) next = 0;
    comms->microphoneName = devices[next];
    Log::Info("Current mic: {}", comms->microphoneName);
}

void DissonanceHandler::OnDestroy() {
    Log::Info("########## restore dissonance log settings");
    voip::LogLevels() = _originalLevels;
    if (auto comms = DissonanceComms()) {
        comms->SetEnabled(false);
        // The handlers have to come off while the session is still reachable, before its reference
        // is emptied below.
        comms->OnPlayerJoined.RemoveAll(this);
        comms->OnPlayerLeft.RemoveAll(this);
    }
    if (auto network = PhotonCommsNetwork()) network->SetEnabled(false);
    // Stops the recovery so that it cannot start a capture again after this shutdown.
    _micRecoveryCo.Cancel();
    SessionManager::Current().OnUserInfoUpdated.RemoveAll(this);
    DissonanceComms() = {};
    PhotonCommsNetwork() = {};
    _speechRecognition = {};
    // Another handler may have registered itself since, and its entry must stay.
    if (Instance() == this) Instance() = {};
    _doReset() = false;
    // Drops the listeners of all objects, not just this one, so whoever still wants mute changes
    // has to subscribe again.
    onMuteChanged().Clear();
    if (auto own = Get<voip::MicrophoneCapture>()) own->StopCapture();
}

void ResetComms::OnStart() {
    if (!comms) comms = scene::FindFirst<voip::VoiceSession>(scene::Search::All);
}

void ResetComms::Reset() {
    // A new request replaces the pending one: with a delay of 0.5, calls at 0 and 0.3 seconds lead
    // to one run at about 0.8.
    CancelCalls("reset");
    CallAfter("reset", delay, {this, [this] {
                                   if (comms && session::SessionManager::IsDebug())
                                       Log::Info("Resetting Dissonance Comms");
                               }});
}

}  // namespace atrium::voice

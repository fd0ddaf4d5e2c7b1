#pragma once

#include "foundation/core/input/HotKeyObject.h"
#include "foundation/model/user/UserObject.h"
#include "platform/toolkit/follow/Followers.h"
#include "platform/voip/VoiceLog.h"
#include "platform/voip/VoiceSession.h"
#include "platform/voip/VoiceTransport.h"

namespace atrium::voice {

/// The speech input's side of the microphone: while it records, the voice stays muted.
class ISpeechRecognition {
public:
    virtual ~ISpeechRecognition() = default;
    /// False while a recognition session is open.
    virtual bool IsReady() const = 0;
};

/// The one controller of the room's voice chat: starts and stops it, watches over the microphone, mutes, and tunes
/// the voice to the headset and the workspace. Its children hold the session and the transport.
class DissonanceHandler : public scene::Component {
public:
    static Ref<DissonanceHandler>& Instance();
    /// Raised with the new state on every accepted mute change.
    static Event<bool>& onMuteChanged();
    static Ref<voip::VoiceSession>& DissonanceComms();
    static Ref<voip::VoiceTransport>& PhotonCommsNetwork();
    /// The start-up routine has finished.
    static bool& isRunning();

    /// True mutes; unmuting is refused while speech input records.
    static void ToggleMute(bool state);
    /// The argument has no effect; the reset step runs `delay` after the last request.
    static void Reset(float delay);

    std::string GlobalVoiceToken = "global";
    Ref<scene::Node> headsetMuteIcon;
    voip::LogLevel logLevelPlayCore = voip::LogLevel::Error;
    voip::LogLevel logLevelPlayRecording = voip::LogLevel::Error;
    voip::LogLevel logLevelPlayNetwork = voip::LogLevel::Error;
    voip::LogLevel logLevelPlayPlayback = voip::LogLevel::Error;
    float delay = 2;

    /// The result of the last microphone check, or of a recovery.
    bool IsMicReady = false;

    void StartDissonance();
    void StopDissonance();
    /// Whether the microphone records; the room is joined only then. The check belongs to the handler: a caller that
    /// stops waiting leaves it running, and one that asks while it runs waits for the same check.
    Task<bool> CheckMic();
    /// Restarts the transport.
    void Stop();
    /// Lets the local voice come from `target`, or from the voice player's own place when it is empty.
    void SetVoiceTarget(Ref<scene::Node> target);
    void OnLogin(const model::UserObject& user);
    /// Selects the next recording device.
    void SwitchMicrophone();

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnPause(bool) override { _doReset() = true; }
    void OnDestroy() override;

    static bool& _doReset();
    Task<> _askPermission();
    Task<bool> _checkMic();
    Task<> _findVoiceTarget();
    Task<> _startUp();
    Task<> _recoverMicrophone();
    Task<> _applyLogLevels(float afterSeconds);
    Task<> _labelPlayer(std::string name);
    bool _isMicrophoneReady();
    void _resetStep();
    void _onPlayerJoined(voip::VoicePlayerState& state);
    void _showMuted(bool muted);

    Ref<toolkit::TransformFollower> _voiceFollow;
    Ref<scene::Node> _originalVoiceTarget;
    std::array<voip::LogLevel, 4> _originalLevels{};
    Ref<voip::MicrophoneCapture> _mic;
    Ref<voip::VoiceTransport> _stoppedTransport;
    Task<> _micRecoveryCo;
    Task<bool> _micCheck;
    Ref<ISpeechRecognition> _speechRecognition;
    std::vector<core::HotKeyObject> _hotkeys;
};

/// Resets the voice session a moment after it is asked to; bound to events in a scene.
class ResetComms : public scene::Component {
public:
    float delay = 0.5f;
    Ref<voip::VoiceSession> comms;

    void Reset();

private:
    void OnStart() override;
};

}  // namespace atrium::voice

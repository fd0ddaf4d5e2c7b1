/*
 * Names the sounds that can be asked for through the `PLAY_SYSTEM_SOUND` signal.
 */
#pragma once

namespace atrium::model {

/// The signal whose payload is a `SystemSoundsEnum`.
inline constexpr const char* PLAY_SYSTEM_SOUND = "PlaySystemSound";

// Values follow the order, from `ThankYou` = 0 to `Welcome` = 8 and on, so an entry inserted in
// the middle shifts all later ones.
enum class SystemSoundsEnum {
    ThankYou,
    EnterPinCode,
    EnterPairingCode,
    LoginSuccessful,
    LoginFailed,
    WaitForHost,
    AccessGranted,
    AccessFailed,
    Welcome,
    SessionLoadedOpening,
    Disconnected,
    ForcedDisconnect,
    UserEnteredSession,
    UserLeftSession,
    LastPlayer,
    ScreenBroadcastStarted,
    LimitReached,
    StoreLimitReached,
    SavingSessionWait,
    SavingSessionNotification,
    ConnectionLost,
    WifiProblems,
    MicrophoneInitProblems,
    GuestNetworkProblems,
};

}  // namespace atrium::model

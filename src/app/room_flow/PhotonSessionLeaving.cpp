// The session's ways out of a room: leaving it, and losing the connection.

#include "app/room_flow/PhotonSession.h"
#include "foundation/api/ApiV2.h"
#include "foundation/core/device/DeviceInfo.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/session/Startup.h"
#include "foundation/view/analytics/Analytics.h"
#include "platform/base/App.h"
#include "platform/base/Memory.h"
#include "platform/base/Text.h"
#include "platform/relay/Client.h"
#include "platform/scene/Scenes.h"
#include "world/room/Connection.h"
#include "world/room/IVoiceControl.h"
#include "world/room/device/DeviceStatusManager.h"

namespace atrium::room_flow {

using relay::Client;
using relay::ClientState;
using relay::DisconnectCause;
using room::Connection;

namespace {

constexpr float kReconnectRetrySeconds = 2;
constexpr const char* kReconnect = "_reconnect";
constexpr double kReloadDelay = 2, kReloadRetrySeconds = 1, kUnloadPause = 0.1;
constexpr int kReloadRetries = 5;

// An estimate for the log, not a reading of free memory: a fixed budget per device less the
// resident size, shifted from bytes to megabytes. With 1024 MB resident, a Quest 2 gives 2400 -
// 1024 = 1376 and other devices 576. It goes negative once the budget is exceeded.
int64_t FreeMegabytes() {
    const int budget = Contains(core::DeviceInfo::DeviceName(), "Quest_2") ? 2400 : 1600;
    return budget - (MemoryUse::Read().resident >> 20);
}

void ReportLostConnection(DisconnectCause cause) {
    if (auto& analytics = view::Analytics::Instance()) analytics->ReportLostConnection(EnumName(cause));
}

/// Trying again cannot help: the server has turned this client away.
bool IsRefusal(DisconnectCause cause) {
    return cause == DisconnectCause::DisconnectByServerLogic || cause == DisconnectCause::InvalidAuthentication ||
           cause == DisconnectCause::IncompatibleProtocol;
}

}  // namespace

// Records and reports every cause, but acts only on those the client did not bring about itself.
// While paused it leaves the matter to OnPause or OnFocus, which check again on return.
void PhotonSession::_onDisconnected(DisconnectCause cause) {
    Connection::Current().DisconnectCause = cause;
    ReportLostConnection(cause);
    if (cause == DisconnectCause::None || cause == DisconnectCause::DisconnectByClientLogic) return;

    Log::Error("Disconnected from the room service: {}", EnumName(cause));
    if (cause == DisconnectCause::ExceptionOnConnect) {
        Log::Error("Connection blocked. Maybe company network firewall.");
        // Also while it reconnects: in a room, the panel is all that tells the user why nothing moves.
        OnConnectionBlocked();
    }
    // A failed attempt to reconnect ends up here, so this is what keeps the retries going, 2 s
    // apart.
    if (_isReconnecting) {
        CallAfter(kReconnect, kReconnectRetrySeconds, {this, &PhotonSession::_reconnect});
    } else if (!_isPaused) {
        _checkDisconnected();
    }
}

void PhotonSession::OnPause(bool paused) {
    _isPaused = paused;
    if (paused) return;
    if (App::Current().Options().isDebugBuild) Log::Info("Return from pause");
    _checkDisconnected();
}

// Takes regained focus as the end of a pause that is still marked as running. Focus changes
// outside a pause do nothing.
void PhotonSession::OnFocus(bool focused) {
    if (!focused || !_isPaused) return;
    if (App::Current().Options().isDebugBuild) Log::Info("Return from pause and focus");
    _isPaused = false;
    _checkDisconnected();
}

// Reached from the disconnection event, the end of a pause and the headset being put on, so it
// must decide by itself whether a room was lost. A join that never succeeded is the watchdog's
// business, and with the lobby scene loaded there is no room to return to.
void PhotonSession::_checkDisconnected() {
    if (!_roomJoined || Client::Current().State() != ClientState::Disconnected) return;
    if (scene::FindScene(model::AppConfig::Instance().lobbyScene)) return;
    if (Connection::Current().IsLeaving) {
        Log::Info("Lost the connection while leaving the room");
        // The user wanted to go, so the leave is completed by the normal route instead of
        // reconnecting.
        return OnLeftRoom();
    }

    Log::Error("Disconnected. We need to reconnect now");
    ReportLostConnection(Client::Current().LastCause());
    room::PlaySystemSound(model::SystemSoundsEnum::Disconnected);
    // Set before the attempt, so that _onDisconnected answers its failure with a retry and the
    // join's watchdog stands down.
    _isReconnecting = true;
    _reconnect();
}

void PhotonSession::_reconnect() {
    CancelCalls(kReconnect);
    if (!room::DeviceStatusManager::IsConnected()) {
        Log::Error("No internet connection");
        // Waits for a network as long as it takes; this does not count as a failed attempt.
        return CallAfter(kReconnect, kReconnectRetrySeconds, {this, &PhotonSession::_reconnect});
    }
    Log::Info("Trying to reconnect");
    Connection::Current().OnReconnecting();
    Client& client = Client::Current();
    // The token may have changed since the first connection, so the current one is used.
    client.settings.token = api::ApiV2::Token();
    // True means only that the attempt has started: OnJoinedRoom ends it, or _onDisconnected
    // schedules the next. After a refusal, or if it cannot start, the flags are cleared and the
    // start scene is loaded.
    if (!IsRefusal(client.LastCause()) && client.Reconnect()) return;

    Log::Error("c");
    _roomJoined = _isReconnecting = false;
    room::FadeToBlack({this, &PhotonSession::_loadStartScene});
}

void PhotonSession::OnLeftRoom() {
    // Cleared before the disconnect below, so that it is not taken for a lost room.
    _roomJoined = _isConnecting = false;
    Log::Info("Local player left room. Stats: Ping: {} FreeMem: {}", Client::Current().RoundTripTime(),
              FreeMegabytes());
    Connection::Disconnect();
    // A second call restarts the 2 s delay instead of queuing another reload.
    CancelCalls("_loadStartScene");
    CallAfter("_loadStartScene", kReloadDelay, {this, &PhotonSession::_loadStartScene});
    Connection::Current().OnLeave();
}

Task<> PhotonSession::_loadStartScene() {
    // Keeps room messages from reaching objects whose scenes are about to be unloaded.
    Client::Current().SetDispatching(false);
    // Waits at most five times 1 s for the disconnection, then goes on in whatever state the
    // client is.
    for (disconnectRetry = 0;
         disconnectRetry < kReloadRetries && Client::Current().State() != ClientState::Disconnected;
         ++disconnectRetry) {
        Log::Info("Retry _loadStartScene on session exit");
        co_await Seconds(kReloadRetrySeconds);
    }
    if (auto* voice = FindPort<room::IVoiceControl>()) Guarded([&] { voice->StopDissonance(); });

    co_await Seconds(kUnloadPause);
    // A list of its own, because the loop suspends while scenes are being unloaded. It runs
    // backwards, from the end of the list.
    const std::vector<Ref<scene::Scene>> scenes = scene::LoadedScenes();
    for (auto each = scenes.rbegin(); each != scenes.rend(); ++each) {
        // This object's own scene stays, as unloading it would take away the session while this
        // routine is still running.
        if (!*each || *each == &GetNode().GetScene()) continue;
        // Copied before the unload, after which the scene should no longer be asked for its name.
        const std::string name = (*each)->Name();
        co_await scene::UnloadScene(*each);
        co_await Seconds(kUnloadPause);
        Log::Info("unloaded scene: {}", name);
    }
    co_await Seconds(kUnloadPause);
    session::Startup::Current().Restart();
}

}  // namespace atrium::room_flow

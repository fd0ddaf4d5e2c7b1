// The system commands that the session obeys, and the keys that send them.

#include "app/room_flow/PhotonSession.h"
#include "foundation/session/LoginState.h"
#include "foundation/session/SessionManager.h"
#include "world/room/Connection.h"
#include "world/room/SystemCommands.h"
#include "world/room/migration/PhotonHostMigration.h"

namespace atrium::room_flow {

using model::SystemCommandEnum;
using relay::Client;
using room::Connection;
using room::SystemCommands;

namespace {

/// Time for the master's save to get through.
constexpr float kMasterLeaveDelay = 5;

// Counts as off while there is no session configuration.
bool IsDebugUiOn() {
    const auto& config = session::SessionManager::Current().SessionConfig;
    return config && config->DebugUi;
}

}  // namespace

void PhotonSession::_listenToCommands() {
    SystemCommands::Handle(SystemCommandEnum::ForceDisconnectAll, {this, &PhotonSession::_onForceDisconnectAll});
    SystemCommands::Handle(SystemCommandEnum::SetMasterClient, {this, &PhotonSession::_onSetMasterClient});

    // Control, Q and Y sits too close to what people type by mistake.
    DisconnectAll = {xr::Key::LeftControl, xr::Key::Q, xr::Key::Z};
    // The hot keys are empty until this point, which is why OnUpdate tests each one before
    // updating it.
    _disconnectSelfHotKey.emplace(DisconnectSelf, [] { Connection::SaveAndLeaveRoom(); });
    _ForceMasterClientHotKey.emplace(ForceMasterClient, Action<>{this, &PhotonSession::_sendSetMasterClient});
    _disconnectAllHotKey.emplace(DisconnectAll, [] { Connection::DisconnectAllClients(); });
}

// Only the master can hand the role over, so the request goes to it alone and carries this
// client's own actor number.
void PhotonSession::_sendSetMasterClient() {
    if (Client::Current().IsMaster()) return Log::Info("is already masterclient");
    SystemCommands::Send(SystemCommandEnum::SetMasterClient, {Client::Current().Me().ActorNumber()},
                         {.receivers = relay::Receivers::Master});
}

// The keys work only in a joined room and with the debug UI on; otherwise they are not even
// polled.
void PhotonSession::OnUpdate() {
    if (!Connection::IsConnectedJoined() || !IsDebugUiOn()) return;
    for (auto* hotKey : {&_disconnectSelfHotKey, &_ForceMasterClientHotKey, &_disconnectAllHotKey}) {
        if (*hotKey) (*hotKey)->Update();
    }
}

// Hands the room's events to SystemCommands, where _listenToCommands registered the handlers
// below.
void PhotonSession::OnEvent(const relay::RoomEvent& event) {
    SystemCommands::Dispatch(event);
}

// Without the debug UI on this client, the order must come from the master. The sender can be
// null, and is then refused as well; the log therefore uses the actor number, which does not need
// the player object.
void PhotonSession::_onForceDisconnectAll(const Value&, const relay::MessageInfo& info) {
    if (!IsDebugUiOn() && !(info.sender && info.sender->IsMaster())) {
        return Log::Warning("Ignored the order to disconnect from actor {}, who is not the master", info.senderActor);
    }
    Log::Info("Force disconnect all command Received");
    // Drops a pending join, such as the one PhotonRoom prepares to enter afresh, so that the
    // restart does not lead back into the workspace.
    session::LoginState::Current().WorkspaceJoinInfo.IsActive = false;
    if (Client::Current().IsMaster()) {
        // The master closes the room before it saves, so that nobody comes in during the 5 s it
        // stays for the save. The others have nothing to save and leave at once.
        Connection::CloseRoom();
        Connection::Current().OnForceSave();
        CallAfter("_delayLeaveForMaster", kMasterLeaveDelay, [] { Connection::LeaveRoom(); });
    } else {
        room::PlaySystemSound(model::SystemSoundsEnum::ForcedDisconnect);
        Connection::LeaveRoom();
    }
}

void PhotonSession::_onSetMasterClient(const Value& payload, const relay::MessageInfo& info) {
    // Clients can ask only for themselves: a payload naming another actor than the sender is
    // ignored, as is a request that reaches a client which is no longer master.
    if (Client::Current().IsMaster() && info.sender && payload.At(1).AsInt32() == info.senderActor) {
        room::PhotonHostMigration::SetMasterClient(info.sender);
    }
}

}  // namespace atrium::room_flow

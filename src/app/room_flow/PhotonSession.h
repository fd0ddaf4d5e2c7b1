#pragma once

#include "app/room_flow/StatusLine.h"
#include "foundation/core/input/HotKeyObject.h"
#include "foundation/model/config/SystemConfig.h"
#include "foundation/model/user/UserObject.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::room_flow {

/// Owns the connection to the room service: connects once a user is validated, reconnects when the link is lost, and
/// starts the app over when the room is left. What other modules see of it is `room::Connection`.
class PhotonLobby;

class PhotonSession : public room::RoomBehaviour {
public:
    std::string defaultRegion = "eu";
    /// The room service's host, from the setting "relayHost".
    std::string defaultNameServer;
    std::string defaultProtocol = "wss";
    /// With `DebugUi` on: leave with a save, ask to be master, and send everyone out.
    std::vector<xr::Key> DisconnectSelf{xr::Key::Escape};
    std::vector<xr::Key> ForceMasterClient{xr::Key::LeftControl, xr::Key::M};
    std::vector<xr::Key> DisconnectAll{xr::Key::LeftControl, xr::Key::Q, xr::Key::Y};
    /// How long a join may take.
    float timeoutSeconds = 10;
    float backgroundKeepAlive = 180;
    Ref<StatusLine> m_StateText;
    /// The client's state at the last poll.
    relay::ClientState oldState = relay::ClientState::Disconnected;
    Task<> connectCo;
    /// How often the reload after leaving has waited for the disconnection.
    int disconnectRetry = 0;

    /// The network refused the connection outright.
    Event<> OnConnectionBlocked;

    static Ref<PhotonSession>& Instance() { return Slot<Ref<PhotonSession>>(); }

    void Connect();
    /// Runs the join's watchdog now, or else in `timeoutSeconds`.
    void CheckTimeout(bool instant);
    void SetMessageText(std::string text) { m_StateText->SetText(std::move(text)); }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnPause(bool paused) override;
    void OnFocus(bool focused) override;
    void OnJoinedRoom() override;
    void OnLeftRoom() override;
    void OnMasterClientSwitched(relay::Player& master) override;
    void OnEvent(const relay::RoomEvent& event) override;

    // Connecting.
    Task<> _getConfig();
    void _applyConfig(const std::optional<model::RegionObject>& config);
    Task<> _onValidationSuccess(model::AccountObject account, model::UserObject user);
    Task<> _doConnect();
    void _checkConnect();
    void _abandonJoin();
    void _pollState();
    void _onConnectedToMaster();

    // Losing the connection, and leaving.
    void _onDisconnected(relay::DisconnectCause cause);
    void _checkDisconnected();
    void _reconnect();
    Task<> _loadStartScene();

    // System commands.
    void _listenToCommands();
    void _onForceDisconnectAll(const Value& payload, const relay::MessageInfo& info);
    void _onSetMasterClient(const Value& payload, const relay::MessageInfo& info);
    void _sendSetMasterClient();

    std::optional<core::HotKeyObject> _disconnectSelfHotKey, _ForceMasterClientHotKey, _disconnectAllHotKey;
    Ref<PhotonLobby> _photonLobby;
    bool _isPaused = false;
    bool _isConnecting = false;
    bool _isReconnecting = false;
    bool _roomJoined = false;
};

}  // namespace atrium::room_flow

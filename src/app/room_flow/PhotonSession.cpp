/*
 * Takes a validated user from login to a connected room service, and watches that the join
 * finishes. OnStart fills the client's settings and fetches the network configuration; a
 * validation then downloads the location's assets and calls Connect, which drops any old link,
 * dials and starts a watchdog. Once the client reaches the master it joins the service's lobby,
 * where PhotonLobby takes over. The flags _isConnecting, _isReconnecting and _roomJoined tell the
 * watchdog and the disconnection handlers whether a join is pending, a lost room is being
 * regained, or there is a room to lose.
 */
#include "app/room_flow/PhotonSession.h"

#include "app/room_flow/PhotonLobby.h"
#include "foundation/api/ApiV2.h"
#include "foundation/api/Core.h"
#include "foundation/model/config/BuildVersion.h"
#include "foundation/session/LocationLoading.h"
#include "foundation/session/SessionManager.h"
#include "foundation/view/analytics/Analytics.h"
#include "platform/base/App.h"
#include "platform/base/Settings.h"
#include "platform/relay/Client.h"
#include "platform/xr/Tracking.h"
#include "world/room/Connection.h"
#include "world/room/device/DeviceStatusManager.h"

namespace atrium::room_flow {

using relay::Client;
using relay::ClientState;
using room::Connection;

namespace {

constexpr float kStatePollSeconds = 0.2f;
constexpr double kConfigRetrySeconds = 3;
constexpr double kErrorReadingSeconds = 4;
constexpr double kCleanDisconnectSeconds = 0.3;
constexpr int kCleanDisconnectChecks = 4;
constexpr const char* kWatchdog = "_checkConnect";

bool IsDebugBuild() {
    return App::Current().Options().isDebugBuild;
}

/// The states that are worth telling the user about.
bool IsOnTheWay(ClientState state) {
    using enum ClientState;
    // A state not listed here counts as on the way, so its name is shown to the user.
    for (ClientState quiet : {PeerCreated, Joined, Disconnecting, Disconnected, ConnectedToMasterServer,
                              ConnectingToNameServer, ConnectedToNameServer}) {
        if (state == quiet) return false;
    }
    return true;
}

}  // namespace

void PhotonSession::OnCreate() {
    Instance() = this;
    Connection::Current().OnConfigLoaded = false;
    // Read before the disconnect below, so that the first poll sees the resulting change of state
    // as a change.
    oldState = Client::Current().State();
    if (Client::Current().IsConnected()) Connection::Disconnect();
    CallEvery("PollState", 0, kStatePollSeconds, {this, &PhotonSession::_pollState});
}

void PhotonSession::OnEnable() {
    RoomBehaviour::OnEnable();
    relay::RelayEvents::Current().OnConnected.Add(this, [] {
        if (IsDebugBuild()) Log::Info("Connected to region: {}", Client::Current().settings.region);
    });
    relay::RelayEvents::Current().OnConnectedToMaster.Add(this, &PhotonSession::_onConnectedToMaster);
    relay::RelayEvents::Current().OnDisconnected.Add(this, &PhotonSession::_onDisconnected);
}

void PhotonSession::OnStart() {
    relay::ClientSettings& settings = Client::Current().settings;
    // Kept in the field because _applyConfig puts the server back to it with each configuration.
    defaultNameServer = Setting("relayHost", "localhost:8081");
    settings.server = defaultNameServer;
    settings.region = defaultRegion;
    settings.appId = Setting("relayAppId", "atrium");
    settings.appVersion = model::BuildVersion::Instance().AppVersion;
    settings.keepAliveSeconds = backgroundKeepAlive;
    Connection::SetSolo(false);

    _photonLobby = Require<PhotonLobby>();
    session::SessionManager::Current().OnUserValidated.Add(this, &PhotonSession::_onValidationSuccess);
    // The link may have dropped while the headset was off, so putting it on checks for a lost
    // room.
    xr::Tracking::Current().OnPutOn.Add(this, &PhotonSession::_checkDisconnected);
    _listenToCommands();
    _getConfig();
}

void PhotonSession::OnDestroy() {
    // Cleared only if it still points here, since a newer session may have registered itself
    // already.
    if (Instance() == this) Instance() = nullptr;
    Connection::Current().DisconnectCause = relay::DisconnectCause::None;
    Client::Current().settings.region = defaultRegion;
}

// Waits for the API object and then for a network, looking every 3 s without a limit. A failed
// request leaves the settings as they are.
Task<> PhotonSession::_getConfig() {
    co_await Until([] { return api::ApiV2::Current() != nullptr; });
    while (!room::DeviceStatusManager::IsConnected()) co_await Seconds(kConfigRetrySeconds);
    try {
        if (const auto [config, error] = co_await api::Core::GetNetworkConfig(); error.empty()) _applyConfig(config);
    } catch (const api::RequestFailure& failure) {
        Log::Warning("No network configuration: {}", failure.what());
    }
    // Set after a failure too: it means that the attempt is over, not that a configuration
    // arrived.
    Connection::Current().OnConfigLoaded = true;
}

// Each missing value falls back on its own. Without a configuration the defaults give region "eu"
// and protocol "wss"; with one whose region is empty, the region is still "eu" but the protocol
// comes from the configuration.
void PhotonSession::_applyConfig(const std::optional<model::RegionObject>& config) {
    relay::ClientSettings& settings = Client::Current().settings;
    settings.region = config && !config->region.empty() ? config->region : defaultRegion;
    settings.server = defaultNameServer;
    settings.protocol = relay::ParseProtocol(config ? config->protocol : defaultProtocol);
}

// The account and user are taken by value because they are read after the download, when a
// caller's objects could be gone. An account without a room starts nothing.
Task<> PhotonSession::_onValidationSuccess(model::AccountObject account, model::UserObject user) {
    if (account.room.empty()) co_return;
    _getConfig();
    if (co_await session::LocationLoading::Current().loader->DownloadLocationAssets()) {
        Log::Info("Start connect with authenticated in user");
        Client::Current().Me().SetName(user.name);
        _photonLobby->RoomName = account.room;
        Connect();
    } else {
        Log::Error("Failed to preload location scene");
        Connection::Current().OnStateChange("Failed to preload location assets.");
        // Leaves the message readable for 4 s before the join is abandoned and the text cleared.
        co_await Seconds(kErrorReadingSeconds);
        _abandonJoin();
    }
}

void PhotonSession::Connect() {
    Log::Info("Connect");
    // Cancels an attempt still waiting for its clean disconnect, so that two attempts never dial
    // side by side.
    connectCo.Cancel();
    connectCo = _doConnect();
}

Task<> PhotonSession::_doConnect() {
    Client& client = Client::Current();
    Connection::Disconnect();
    if (IsDebugBuild()) Log::Info("Wait for clean disconnect");
    co_await Seconds(kCleanDisconnectSeconds);
    // Each round asks for the disconnect again. With four checks 0.3 s apart, a client that stays
    // connected is waited for about 1.2 s in all, after which the connection is tried regardless.
    for (int check = 1; client.State() != ClientState::Disconnected && client.State() != ClientState::PeerCreated;
         ++check) {
        if (IsDebugBuild()) {
            Log::Info("Not ready to connect: {} IsConnected:{} IsConnectedAndReady:{}", EnumName(client.State()),
                      client.IsConnected(), client.IsReady());
        }
        Connection::Disconnect();
        if (check >= kCleanDisconnectChecks) {
            if (IsDebugBuild()) Log::Error("Retry count reached");
            break;
        }
        co_await Seconds(kCleanDisconnectSeconds);
    }
    client.settings.token = api::ApiV2::Token();
    Guarded([&] { client.Connect(); });
    Connection::Current().DisconnectCause = relay::DisconnectCause::None;
    // Must be set before the watchdog is armed, as _checkConnect does nothing without it.
    _isConnecting = true;
    CheckTimeout(false);
}

void PhotonSession::_onConnectedToMaster() {
    Connection::Current().DisconnectCause = relay::DisconnectCause::None;
    Client& client = Client::Current();
    if (!client.IsReady()) return;
    Log::Info("Player connected to master (Master: {}) {}", client.settings.server, client.Me().UserId());
    client.JoinLobby();
}

void PhotonSession::OnJoinedRoom() {
    // From here on a disconnection counts as a lost room, which _checkDisconnected tries to
    // regain.
    _roomJoined = true;
    Connection::Current().IsLeaving = false;
    _isReconnecting = false;
}

void PhotonSession::OnMasterClientSwitched(relay::Player& master) {
    Log::Info("Switched to new MasterClient to: {}", master.ToString());
}

void PhotonSession::CheckTimeout(bool instant) {
    // Drops the pending check first, so that at most one watchdog is waiting.
    CancelCalls(kWatchdog);
    instant ? _checkConnect() : CallAfter(kWatchdog, timeoutSeconds, {this, &PhotonSession::_checkConnect});
}

void PhotonSession::_checkConnect() {
    if (!_isConnecting) return;
    const auto& location = session::LocationLoading::Current();
    if (Client::Current().InRoom() || _isReconnecting) {
        _isConnecting = false;
    } else if (location.IsDownloading || location.IsLoading) {
        // Loading is not held against the join: it gets another full period. With 10 s and a load
        // that ends after 25 s, the checks at 10 and 20 s rearm, and the one at 30 s may give up.
        CheckTimeout(false);
    } else {
        Log::Error("Failed to join the room in time. Forcing a disconnection");
        // With _roomJoined cleared, a later _checkDisconnected does not mistake this forced
        // disconnection for a lost room and reconnect.
        _isConnecting = _roomJoined = false;
        Connection::Disconnect();
        Connection::Current().OnStateChange("Session join failure. Please try again");
        if (auto& analytics = view::Analytics::Instance()) {
            analytics->SendEvent("network", "room-join-failed", "ConnectError", 0);
        }
        _abandonJoin();
    }
}

// Shared by the failed download and the watchdog. It also stops the lobby's retries, which could
// otherwise go on after the user was told that the join failed.
void PhotonSession::_abandonJoin() {
    Connection::Current().OnJoinError();
    SetMessageText("");
    _photonLobby->StopJoining();
    Connection::Current().OnJoinAbandoned();
}

void PhotonSession::_pollState() {
    const ClientState state = Client::Current().State();
    const std::string text = IsOnTheWay(state) ? EnumName(state) : "";
    // The label changes only with the state, so a message set by others stays until then, while
    // OnStateChange below is raised at every poll on the way. A quiet state clears the label.
    if (std::exchange(oldState, state) != state) SetMessageText(text);
    if (!text.empty()) Connection::Current().OnStateChange(text);
}

}  // namespace atrium::room_flow

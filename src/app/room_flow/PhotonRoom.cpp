#include "app/room_flow/PhotonRoom.h"

#include "app/lobby/LocationConfig.h"
#include "foundation/core/diagnostics/CrashReport.h"
#include "foundation/model/user/LoggedInIds.h"
#include "foundation/model/wire/Vocabulary.h"
#include "foundation/session/LocationLoading.h"
#include "foundation/session/LoginState.h"
#include "foundation/session/RestoreState.h"
#include "foundation/session/SessionManager.h"
#include "foundation/view/analytics/Analytics.h"
#include "platform/base/App.h"
#include "platform/relay/Client.h"
#include "platform/scene/Scenes.h"
#include "world/room/Connection.h"
#include "world/room/IVoiceControl.h"
#include "world/tooling/session/SessionController.h"
#include "world/tooling/session/SpawnManager.h"

namespace atrium::room_flow {

using model::SystemSoundsEnum;
using relay::Client;
using room::Connection;
using session::SessionManager;

namespace {

// Seconds after the location has loaded.
constexpr float kMessageDelay = 2, kInitializedDelay = 4;
/// After the saved tools have spawned.
constexpr float kOpeningDelay = 7;
/// How often the wait for the location looks.
constexpr double kPollSeconds = 0.1;
constexpr float kRefreshPeriod = 30;
/// A newcomer takes about this long to load the location and appear.
constexpr float kSoundDelay = 10;

constexpr const char *kRefresh = "_updateWorkspaceConfig", *kEnteredSound = "EnteredSound",
                     *kLastPlayerSound = "LastPlayerSound";

}  // namespace

void PhotonRoom::OnCreate() {
    Instance() = this;
    OnReset();
}

void PhotonRoom::OnDestroy() {
    if (Instance() == this) Instance() = nullptr;
    for (const char* step : {"_openRoom", "_roomInitialized", "_backupEnableMessages"}) CancelCalls(step);
}

void PhotonRoom::OnEnable() {
    RoomBehaviour::OnEnable();
    relay::RelayEvents::Current().OnCreatedRoom.Add(this, [this] { _wasCreatedHere = true; });
    relay::RelayEvents::Current().OnDisconnected.Add(this, &PhotonRoom::OnLeftRoom);
}

Task<> PhotonRoom::_enter() {
    Client& client = Client::Current();
    auto& location = session::LocationLoading::Current();
    // Only a reconnecting client comes in with its location loaded. If the room that it left is gone, the one that it
    // finds is another: made here, or by those who came meanwhile and restored the save. What this client still
    // shows of the old one never reached them.
    const Value session = client.CurrentRoom()->Property(model::room_key::kSessionId);
    const bool isAnotherRoom = std::exchange(_sessionId, session) != session;
    if (location.LocationLoadFinished && (_wasCreatedHere || isAnotherRoom)) co_return _enterAfresh();

    if (client.IsMaster()) client.CurrentRoom()->SetOpen(false);
    const relay::Room& room = *client.CurrentRoom();
    if (SessionManager::IsDebug()) Log::Info("Joined room \"{}\" in region {}", room.Name(), client.settings.region);
    const auto& config = SessionManager::Current().SessionConfig;
    if ((config && config->Debug) || App::Current().Options().isDebugBuild) {
        // The room service is one server: it is the name server, the master and the room's server at once.
        Log::Info("Joined Room ({} Master:{} Proxy:{} Region:{} Version:{} NS:{} Server:{})", room.ToString(),
                  client.ServerAddress(), "", client.settings.region, client.settings.appVersion,
                  client.settings.server, client.ServerAddress());
    }
    client.SetDispatching(false);
    if (!location.LocationLoadFinished && !location.IsLoading) co_await location.loader->LoadLocation();
    Run(_waitUntilLoaded());
    if (auto& analytics = view::Analytics::Instance()) {
        analytics->ReportRoomJoined(client.CurrentRoom()->Name(), model::LoggedInIds::Current().LoggedInTeamId);
    }
    _armTimeouts();
}

Task<> PhotonRoom::_waitUntilLoaded() {
    const auto voiceRuns = [] {
        const auto* voice = FindPort<room::IVoiceControl>();
        return voice && voice->IsRunning();
    };
    while (!scene::FindFirst<tooling::SpawnManager>() && !scene::FindFirst<lobby::LocationConfig>() &&
           !scene::FindFirst<tooling::SessionController>() && !voiceRuns())
        co_await Seconds(kPollSeconds);
    const auto& location = session::LocationLoading::Current();
    while (!location.LocationLoadFinished) co_await Seconds(kPollSeconds);
    OnEnter();
    Connection::Current().OnRoomLoadedCallback();
    CallAfter("_backupEnableMessages", kMessageDelay, {this, &PhotonRoom::_backupEnableMessages});
    CallAfter("_roomInitialized", kInitializedDelay, {this, &PhotonRoom::_roomInitialized});

    while (!session::RestoreState::Current().isSpawningFinished) co_await Seconds(kPollSeconds);
    CallAfter("_openRoom", kOpeningDelay, {this, &PhotonRoom::_openRoom});
}

/// The room has ended during a reconnection, and its tools with it. Staying would save the new, empty room over the
/// stored one, or keep what the others never saw; going in from the start restores it, or takes it from them. The
/// user goes in under the name and with the role that the workspace gave it: a join by the workspace alone would make
/// it a guest.
void PhotonRoom::_enterAfresh() {
    Log::Info("The room has ended meanwhile. Entering the workspace again");
    model::WorkspaceJoinInfo& join = session::LoginState::Current().WorkspaceJoinInfo;
    join.IsActive = true;
    join.Workspace = Client::Current().CurrentRoom()->Name();
    if (const auto& user = SessionManager::Current().UserObject)
        join.UserEntry = {.nickname = user->name, .role = user->role.name};
    Connection::SetSolo(false);
    Client::Current().LeaveRoom(false);
}

void PhotonRoom::_armTimeouts() {
    const relay::Room& room = *Client::Current().CurrentRoom();
    const Value end = room.Property(model::room_key::kTimeout), start = room.Property(model::room_key::kSessionStart);
    if (end.Is(Value::Kind::Double) && start.Is(Value::Kind::Double)) {
        const int seconds = TruncateToInt((end.AsDouble() - start.AsDouble()) / 1000);
        Log::Info("Session will be stopped in {} seconds", seconds);
        CallAfter("_sessionTimeout", float(seconds), {this, &PhotonRoom::_sessionTimeout});
    }
    const auto& config = SessionManager::Current().SessionConfig;
    if (config && config->disconnectUsers && config->disconnectAfterMinutes > 0) {
        const float seconds = float(config->disconnectAfterMinutes) * 60;
        Log::Info("user will be disconnected in {} seconds", seconds);
        CallAfter("_userTimeout", seconds, {this, &PhotonRoom::_userTimeout});
    }
}

void PhotonRoom::_backupEnableMessages() {
    if (SessionManager::IsDebug()) {
        supportLoggerComponent = scene::Node::Create("SupportLogger").Add<relay::SupportLogger>();
        supportLoggerComponent->Bind(Client::Current());
    }
    CancelCalls("_backupEnableMessages");
    OnStartListeningRoom();
    if (App::Current().Options().isDebugBuild) Log::Info("Start syncing");
    Client::Current().SetDispatching(true);
    if (auto* voice = FindPort<room::IVoiceControl>()) voice->StartDissonance();
}

void PhotonRoom::_roomInitialized() {
    OnRoomInitialized();
    if (auto* voice = FindPort<room::IVoiceControl>(); voice && voice->IsCaptureStalled()) {
        Log::Error("Resetting voice, because recording did not start");
        voice->Reset(-1);
    }
}

void PhotonRoom::_openRoom() {
    Ref<relay::Room> room = Client::Current().CurrentRoom();
    if (Client::Current().IsMaster() && !room->IsOpen()) {
        room->SetOpen(true);
        room->SetVisible(true);
        Log::Info("Opening workspace for other users");
        room::PlaySystemSound(SystemSoundsEnum::SessionLoadedOpening);
    }
    CallEvery(kRefresh, 0, kRefreshPeriod, {this, &PhotonRoom::_updateWorkspaceConfig});
}

Task<> PhotonRoom::_updateWorkspaceConfig() {
    const auto& workspace = SessionManager::Current().Workspace;
    if (!workspace || !Client::Current().IsMaster()) co_return;
    try {
        co_await workspace->GetWorkspaceConfigUpdate();
    } catch (const api::RequestFailure& failure) {
        Log::Warning("The workspace's configuration was not refreshed: {}", failure.what());
    }
}

void PhotonRoom::_sessionTimeout() {
    if (!Client::Current().IsMaster()) return;
    Log::Error("Session Timeout Reached. Disconnecting all clients");
    Connection::DisconnectAllClients();
}

void PhotonRoom::_userTimeout() {
    Log::Error("User Timeout Reached. Disconnecting now");
    CancelCalls(kRefresh);
    Connection::SaveAndLeaveRoom();
}

void PhotonRoom::OnPlayerEnteredRoom(relay::Player&) {
    CancelCalls(kLastPlayerSound);
    CallAfter(kEnteredSound, kSoundDelay, [] { room::PlaySystemSound(SystemSoundsEnum::UserEnteredSession); });
}

void PhotonRoom::OnPlayerLeftRoom(relay::Player& player) {
    CancelCalls(kEnteredSound);
    const relay::Room& room = *Client::Current().CurrentRoom();
    if (room.FindPlayer(player.ActorNumber())) {
        room::PlaySystemSound(SystemSoundsEnum::UserLeftSession);
    } else if (room.OtherPlayers().empty()) {
        CallAfter(kLastPlayerSound, kSoundDelay, [] { room::PlaySystemSound(SystemSoundsEnum::LastPlayer); });
    }
}

void PhotonRoom::OnLeftRoom() {
    supportLoggerComponent = {};
    StopRoutines();
    CancelCalls();
    _wasCreatedHere = false;
    core::CrashReport::Current().metadata.erase(core::CrashReport::kSessionTimestamp);
    core::CrashReport::Current().metadata.erase(core::CrashReport::kWorkspace);
}

}  // namespace atrium::room_flow

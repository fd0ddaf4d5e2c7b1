/*
 * Brings the client from the relay's lobby into the room called RoomName, creating the room if it
 * is missing and retrying while it is closed. OnEnable ties the relay's events to the handlers;
 * entering the lobby starts _joinRoom, and a failure comes back through _onJoinFailed, which
 * creates, waits or gives up. OnCreate clears RoomName, so it has to be set after that and before
 * the lobby is joined. _currentRetryOnClosed lives across attempts and goes back to zero on
 * success, on giving up and in StopJoining.
 */
#include "app/room_flow/PhotonLobby.h"

#include "app/room_flow/PhotonSession.h"
#include "foundation/core/diagnostics/CrashReport.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/model/wire/Vocabulary.h"
#include "foundation/session/LocationLoading.h"
#include "foundation/session/MessageFactory.h"
#include "foundation/session/SessionManager.h"
#include "foundation/view/analytics/Analytics.h"
#include "platform/relay/Client.h"
#include "world/room/Connection.h"
#include "world/room/IVoiceControl.h"

namespace atrium::room_flow {

using relay::Client;
using room::Connection;
using session::MessageFactory;
using session::SessionManager;
namespace player_key = model::player_key;
namespace room_key = model::room_key;

namespace {

constexpr int kSerializationsPerSecond = 25;
// Longer than kStatusDelay, so the retry text is set before the next attempt begins.
constexpr float kRetrySeconds = 5;
/// Lets the change of state pass, whose name would replace the text.
constexpr float kStatusDelay = 0.5f;
constexpr float kNotReadyCloseSeconds = 10, kFullCloseSeconds = 1000;

// Without an analytics instance the event is dropped.
void ReportJoinFailed(const std::string& reason) {
    if (auto& analytics = view::Analytics::Instance()) analytics->SendEvent("network", "room-join-failed", reason, 0);
}

// Both entries are overwritten together. OnCreate passes empty strings, so a crash before the join
// is not filed under an earlier room.
void SetCrashContext(std::string sessionStamp, std::string workspace) {
    auto& metadata = core::CrashReport::Current().metadata;
    metadata[core::CrashReport::kSessionTimestamp] = std::move(sessionStamp);
    metadata[core::CrashReport::kWorkspace] = std::move(workspace);
}

relay::Properties NewSessionProperties() {
    const SessionManager& session = SessionManager::Current();
    // Read once, so that id, time stamp and timeout all rest on the same instant.
    const double now = session.TimeSyncService->UtcTotalMilliseconds();
    relay::Properties properties{{PhotonLobby::PhotonSessionId, now},
                                 {PhotonLobby::PhotonSessionTimeStamp, now},
                                 {PhotonLobby::PhotonSecondaryMasterClient, uint8_t(0)},
                                 {room_key::kEnvironment, EnumName(model::AppConfig::DevelopmentBranch())}};

    const auto& config = session.SessionConfig;
    // With the timeout off or under one minute the property is left out altogether, not set to
    // zero. A timeout of 30 minutes gives an end 30 * 60,000 = 1,800,000 milliseconds after now.
    if (config && config->sessionTimeout && config->sessionTimeoutAfterMinutes >= 1) {
        const double end = now + config->sessionTimeoutAfterMinutes * 60'000.0;
        properties[PhotonLobby::PhotonSessionTimeout] = end;
        Log::Warning("Setting Session timeout to {}", end);
    }
    return properties;
}

}  // namespace

void PhotonLobby::OnCreate() {
    Connection::Current().IsFirstSessionStart = Connection::Current().MasterClientSwitched = false;
    relay::ClientSettings& settings = Client::Current().settings;
    settings.sendsPerSecond = updateSpeed;
    settings.serializationsPerSecond = kSerializationsPerSecond;
    settings.viewsPerUpdate = ObjectsInOneUpdate;
    RoomName.clear();
    // Later handlers use this pointer without testing it, so it is fetched before OnEnable ties
    // them to the relay.
    _photonSession = Require<PhotonSession>();
    SetCrashContext("", "");
}

void PhotonLobby::OnEnable() {
    RoomBehaviour::OnEnable();
    auto& news = relay::RelayEvents::Current();
    news.OnJoinedLobby.Add(this, &PhotonLobby::_onJoinedLobby);
    news.OnLeftLobby.Add(this, [] { Log::Info("Left Lobby"); });
    news.OnJoinFailed.Add(this, [this](int code, const std::string&) { _onJoinFailed(code); });
    news.OnCreatedRoom.Add(this, &PhotonLobby::_onCreatedRoom);
    // Each listing replaces the stored one whole; nothing is merged.
    news.OnRoomList.Add(this, [this](const std::vector<relay::RoomListing>& rooms) { _roomList = rooms; });
}

// Both cancellations are needed: an attempt may be a routine suspended in the microphone check, or
// a delayed call waiting for the next retry. Clearing the count gives the next join its full
// number of retries.
void PhotonLobby::StopJoining() {
    StopRoutines();
    CancelCalls();
    _currentRetryOnClosed = 0;
}

void PhotonLobby::_onJoinedLobby() {
    Client& client = Client::Current();
    Log::Info("Joined Lobby id: {} Region: {}", client.settings.appId, client.settings.region);
    client.Me().SetProperty(player_key::kUserId, client.Me().UserId());
    Run(_joinRoom());
}

Task<> PhotonLobby::_joinRoom() {
    auto* voice = FindPort<room::IVoiceControl>();
    // Having no voice port counts as ready; otherwise the routine is suspended here until the
    // check answers.
    if (!voice || co_await voice->CheckMic()) {
        if (m_WaitingText) m_WaitingText->SetText("");
        // In an emptied room nobody knows where things stood. Only a reconnecting client does; others use the save.
        Client::Current().JoinRoom(RoomName, !session::LocationLoading::Current().LocationLoadFinished);
    } else {
        Log::Error("Microphone not ready");
        _onJoinFailed(0);
    }
    // Runs whether or not the microphone was ready, and does not wait for the relay to answer the
    // join request.
    _photonSession->CheckTimeout(false);
}

void PhotonLobby::_onJoinFailed(int code) {
    // Returns before SetSolo(false), so a missing room leaves the solo setting as it is for the
    // room about to be created, while other failures clear it.
    if (code == relay::kRoomMissing) {
        Log::Info("Room not created yet. Creating new one");
        return _createRoom();
    }
    Connection::SetSolo(false);
    switch (code) {
        case relay::kRoomClosed: return _onRoomClosed();
        case relay::kRoomFull: return _onRoomFull();
        default: Log::Info("OnJoinRoomFailed Code: {}", code);
    }
}

void PhotonLobby::_onRoomClosed() {
    // The count is compared before it is raised. With a limit of 3, the first three failures see
    // 0, 1 and 2 and try again; the fourth sees 3 and gives up.
    const bool triesAgain = _currentRetryOnClosed++ < retryLimitOnClosed;
    const std::string text =
        triesAgain ? "Waiting until workspace is prepared... retrying" : "Workspace not ready yet. Try again later.";
    _announce(text);
    Connection::Current().OnError(text);
    // The retry runs the whole routine again, microphone check included.
    if (triesAgain) return CallAfter("_joinRoom", kRetrySeconds, [this] { Run(_joinRoom()); });

    // Without this the next attempt would start with the retries used up and give up at its first
    // closed room.
    _currentRetryOnClosed = 0;
    session::MessageQueue::Current().QueueMessage(
        MessageFactory::CreateMessage("Login error", "Workspace is being prepared. Please try again in a moment.",
                                      kNotReadyCloseSeconds, {_photonSession, &PhotonSession::CheckTimeout}));
    ReportJoinFailed("RoomClosed");
    Connection::Current().OnJoinAbandoned();
}

// A full room is not retried. OnError is handed to the message as its callback instead of being
// called at once as for a closed room, and the text is captured by value because the local is gone
// by then.
void PhotonLobby::_onRoomFull() {
    const std::string text = "Failed to join session.\nClient limit reached. Try again later";
    _announce(text);
    session::MessageQueue::Current().QueueMessage(MessageFactory::CreateMessage(
        "Workspace Access", text, kFullCloseSeconds, [text] { Connection::Current().OnError(text); }));
    ReportJoinFailed("RoomFull");
}

// The log gets the text at once, the session only after the delay, so the call keeps its own copy.
void PhotonLobby::_announce(std::string text) {
    Log::Info("{}", text);
    CallAfter("Announce", kStatusDelay, [this, text] { _photonSession->SetMessageText(text); });
}

void PhotonLobby::_createRoom() {
    const SessionManager& session = SessionManager::Current();
    // maxPlayers serves as the client limit only when the session brings no quality settings.
    const auto quality = session.QualitySettings.value_or(model::QualityConfigObject{.clientLimit = maxPlayers});
    const auto& config = session.SessionConfig;
    Log::Info("Going to create room name: {} maxPlayers: {}", RoomName, quality.clientLimit);

    // The room starts closed, so clients that try to join before it is opened get the closed code
    // and wait in _onRoomClosed. RoomLimit receives 0 when the session does not restrict its
    // users. The two lifetimes are held in seconds and passed in milliseconds, so 60 becomes
    // 60,000.
    Client::Current().CreateRoom(
        RoomName, {.open = false,
                   .visible = false,
                   .maxPlayers = quality.RoomLimit(config && config->restrictToMaxUsers ? config->numMaxUsers : 0),
                   .playerTtlMilliseconds = playerTtl * 1000,
                   .emptyRoomTtlMilliseconds = emptyRoomTtl * 1000,
                   .cleanUpAfterPlayers = cleanupCacheOnLeave,
                   .properties = NewSessionProperties(),
                   .listedProperties = {room_key::kEnvironment}});
}

void PhotonLobby::_onCreatedRoom() {
    // OnCreate sets this to false and only a creation raises it here, which tells the client that
    // made the room from those that joined an existing one.
    Connection::Current().IsFirstSessionStart = true;
    Log::Info("Created room \"{}\" in region {}", RoomName, Client::Current().settings.region);
}

void PhotonLobby::OnJoinedRoom() {
    _currentRetryOnClosed = 0;
    Connection::Current().OnJoinedWorkspace();
    SetCrashContext(SessionManager::CurrentSessionTimeStamp(), RoomName);

    const auto& user = SessionManager::Current().UserObject;
    // Without a user object the role is still published, as none.
    const model::UserRoleEnum role = user ? user->role.GetRole() : model::UserRoleEnum::none;
    relay::LocalPlayer& me = Client::Current().Me();
    me.SetProperties({{player_key::kUserId, me.UserId()}, {player_key::kRole, EnumName(role)}});
}

void PhotonLobby::OnMasterClientSwitched(relay::Player&) {
    Connection::Current().OnMasterClientChanged();
    // Set after the call, so OnMasterClientChanged still finds the earlier value, which tells a
    // first switch from a later one.
    Connection::Current().MasterClientSwitched = true;
}

void PhotonLobby::OnPlayerEnteredRoom(relay::Player& player) {
    if (Client::Current().IsMaster()) Log::Info("Player entered room {}", player.ActorNumber());
}

void PhotonLobby::OnPlayerLeftRoom(relay::Player& player) {
    // Only the master writes the line, so a departure is not logged by each client in the room.
    if (!Client::Current().IsMaster()) return;
    Log::Info("Player left room actor:{} activeState:{}", player.ActorNumber(), !player.IsInactive());
}

}  // namespace atrium::room_flow

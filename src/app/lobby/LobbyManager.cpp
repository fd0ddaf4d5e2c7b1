/*
 * Runs the lobby's start-up as one task: behind the fader it works out the app and login states,
 * picks the user's place, then fades in and shows a waiting message. The shared State outlives
 * each lobby: joining a workspace records its id there, and the next lobby reads it to see that
 * the user is returning. Login events can change the state at any later time through the same
 * method that start-up uses. Spawning uses the workspace tiles, so it waits for their listing.
 */
#include "app/lobby/LobbyManager.h"

#include "foundation/api/ApiV2.h"
#include "foundation/api/Core.h"
#include "foundation/session/LoginState.h"
#include "foundation/session/MessageFactory.h"
#include "foundation/view/analytics/Analytics.h"
#include "foundation/view/camera/CameraManager.h"
#include "foundation/view/fader/OculusSceneFader.h"
#include "platform/base/App.h"
#include "platform/base/Log.h"
#include "platform/base/Preferences.h"
#include "platform/base/Tasks.h"
#include "platform/base/Time.h"
#include "platform/toolkit/point/Teleporter.h"
#include "platform/xr/Tracking.h"
#include "tools/room_tools/tiles/WorkspaceTile.h"
#include "world/interaction/rig/CameraRigSpawnPoint.h"

namespace atrium::lobby {

using enum AppSessionStateEnum;
using enum LoginStateEnum;
using view::OculusSceneFader;

namespace {

constexpr const char *kFirstStartDone = "AppFirstStartDone", *kFirstLoginDone = "AppFirstLoginDone";
// All in seconds. Joining stays locked for 1 + 1.5 = 2.5 seconds after the fade-in begins.
constexpr double kMessageDelay = 1, kProtectionAfterMessage = 1.5, kTileWaitSeconds = 10;

session::LoginState& Login() {
    return session::LoginState::Current();
}

/// True only the first time for this profile.
bool MarkDone(const char* key) {
    if (Preferences::Current().GetInt(key) != 0) return false;
    Preferences::Current().Set(key, 1);
    return true;
}

void ReportPage(AppSessionStateEnum appState, LoginStateEnum loginState) {
    Ref<view::Analytics> analytics = view::Analytics::Instance();
    if (!analytics) return;
    // Being logged in comes first: a first app start with a user already logged in is reported as
    // the plain lobby.
    if (loginState != LoginUnknown && loginState != NotLoggedIn) {
        analytics->SendPageView("/Lobby", "Lobby");
    } else if (appState == FirstAppStart) {
        analytics->SendPageView("/Lobby-FirstStart", "Lobby First Start");
    } else {
        analytics->SendPageView("/Lobby-Login", "Lobby Login");
    }
}

void ForgetWorkspaces() {
    LobbyManager::State& state = LobbyManager::Current();
    state.lastWorkspace = state.EntryWorkspace = state.ExitWorkspace = "";
}

}  // namespace

// Going from the lobby to A and then to B leaves A as the entry and B as the last workspace. The
// exchange stands first in the condition so that the flag is used up by the first join even when
// no entry was known.
void LobbyManager::RecordWorkspaceJoin(const std::string& workspaceId) {
    if (workspaceId.empty()) return;
    State& state = Current();
    state.lastWorkspace = workspaceId;
    if (std::exchange(state.directLobbyEntry, false) || state.EntryWorkspace.empty())
        state.EntryWorkspace = workspaceId;
}

// Stands 0.6 behind the tile along its forward direction, looking the same way. The direction is
// flattened so that a tilted tile does not tilt the user. The height comes from LobbyFloorY, which
// _open must have set before.
std::optional<Pose> LobbyManager::PlaceBeforeTile(const std::string& workspaceId) {
    constexpr float kDistance = 0.6f;
    Ref<room_tools::WorkspaceTile> tile = room_tools::WorkspaceTile::Find(workspaceId);
    if (!tile) return {};
    Vec3 forward = Normalized(ProjectOnPlane(tile->GetNode().Forward(), kUp));
    Vec3 position = tile->GetNode().Position() - forward * kDistance;
    return Pose{{position.x, Current().LobbyFloorY, position.z}, LookRotation(forward)};
}

Task<> LobbyManager::_open() {
    State& state = Current();
    Ref<OculusSceneFader> fader = OculusSceneFader::Instance();
    if (fader) fader->DoFade(1, true);
    // Kept before _spawnAtWorkspaceTile moves the spawn point, because login and logout put it
    // back here.
    _originalPose = spawnerWorkspaces->WorldPose();
    state.LobbyFloorY = _originalPose.position.y;
    _placeStatusBox();

    AppSessionStateEnum appState = co_await _findAppState();
    // Both states must be found before lastWorkspace is emptied below, since _findAppState reads
    // it to recognise a return.
    _setNewState(appState, co_await _findLoginState());
    if (ReturningFromWorkspace()) {
        // Moving the id out means the next lobby counts as a return only if another workspace was
        // joined in between.
        state.ExitWorkspace = std::exchange(state.lastWorkspace, "");
        if (appState != ReturnFromStore) co_await _spawnAtWorkspaceTile(state.ExitWorkspace);
    } else {
        ForgetWorkspaces();
    }

    Login().IsJoinProtected = true;
    // Lets the first fade finish before the opposite one starts. Without a fader the wait ends at
    // once.
    co_await Until([&] { return !fader || !fader->IsFading(); });
    if (fader) fader->FadeDown();
    // Releases those who wait for the lobby, such as the floor markers, so the places and ids they
    // read must be final by now.
    state.LobbyLoaded = state.directLobbyEntry = true;
    co_await Seconds(kMessageDelay);
    _showStartupMessage();
    co_await Seconds(kProtectionAfterMessage);
    Login().IsJoinProtected = false;
    Log::Info("Lobby: a workspace can be entered now");
}

// Resets what belongs to this visit but leaves the workspace ids and the startup message for the
// next one. With the states back at unknown, the next lobby's first state counts as a change.
// Listeners to LobbyStateChanged are dropped and must subscribe again.
void LobbyManager::OnDestroy() {
    _pendingSpawn.reset();
    State& state = Current();
    state.LobbyStateChanged.Clear();
    state.LobbyLoaded = Login().IsJoinProtected = false;
    state.AppState = Unknown;
    state.LoginState = LoginUnknown;
}

Task<AppSessionStateEnum> LobbyManager::_findAppState() {
    if (MarkDone(kFirstStartDone)) {
        _isFirstAppStart = true;
        co_return FirstAppStart;
    }
    if (!ReturningFromWorkspace()) co_return AppStart;
    co_return co_await _isCityWorkspace(Current().lastWorkspace) ? ReturnFromStore : ReturnFromSession;
}

Task<LoginStateEnum> LobbyManager::_findLoginState() {
    // Subscribed before the wait, so that a login result or a workspace list that comes in
    // meanwhile is not missed.
    Login().OnAuthSuccess.Add(this, &LobbyManager::_onAuthSuccess);
    Login().OnLogout.Add(this, &LobbyManager::_onLogout);
    Login().OnAuthFail.Add(this, &LobbyManager::_onLogout);
    Login().onWorkspaceListUpdated.Add(this, [this] { _listArrived = true; });
    co_await Until([] { return Login().IsReady; });
    if (!Login().IsLoggedIn()) co_return NotLoggedIn;
    // A user who is already logged in has had a first login, so a later one is reported as
    // JustLoggedIn.
    MarkDone(kFirstLoginDone);
    co_return LoggedIn;
}

// Takes the id by value, because the shared state can change while the request is under way.
// Compares it with the first city only. A failed request counts as no city, and the user is then
// placed before the tile as after any session.
Task<bool> LobbyManager::_isCityWorkspace(std::string workspaceId) {
    // A visit that ended offline comes back before there is a gateway: it was no city then.
    if (!api::ApiV2::Current()) co_return false;
    try {
        const auto [cities, error] = co_await api::Core::GetCityWorkspace();
        co_return cities && !cities->empty() && cities->front().workspace == workspaceId;
    } catch (const api::RequestFailure&) {
        co_return false;
    }
}

void LobbyManager::_setNewState(AppSessionStateEnum appState, LoginStateEnum loginState) {
    State& state = Current();
    bool isDebugBuild = App::Current().Options().isDebugBuild;
    if (state.AppState == appState && state.LoginState == loginState) {
        if (isDebugBuild) Log::Info("No state change");
        return;
    }
    // Both fields are set before the event is raised, so listeners read the new pair. An unchanged
    // pair returned above, without an event or a second page view.
    state.AppState = appState;
    state.LoginState = loginState;
    state.LobbyStateChanged();
    if (isDebugBuild) Log::Info("{} {}", EnumName(appState), EnumName(loginState));
    ReportPage(appState, loginState);
    if (stateDebugText)
        stateDebugText->text = fmt::format("AppState: {}\nLoginState: {}", EnumName(appState), EnumName(loginState));
}

void LobbyManager::_showStartupMessage() {
    // Taken out of the shared state, so a later lobby does not show it again.
    std::optional<model::StatusMessageObject> message = std::exchange(Current().StartupStatusMessage, {});
    if (!message) return;
    if (Ref<scene::Node> head = view::CameraManager::CurrentHead()) {
        // One unit ahead of the head, keeping only its turn about the vertical axis, so the
        // message stays upright when the user looks up or down.
        message->position = head->Position() + head->Forward();
        message->rotation = {0, ToEuler(head->Rotation()).y, 0};
    }
    session::MessageQueue::Current().QueueMessages({*message});
}

void LobbyManager::_placeStatusBox() {
    if (statusBoxPlace)
        session::MessageQueue::Current().SetTransform(statusBoxPlace->Position(), ToEuler(statusBoxPlace->Rotation()));
}

void LobbyManager::_onAuthSuccess() {
    // The pad put the box before itself for the login's outcome; the listing that takes its place stays free.
    _placeStatusBox();
    if (Login().IsTrialWorkspace) return;
    spawnerWorkspaces->SetWorldPose(_originalPose);
    _setNewState(Current().AppState, MarkDone(kFirstLoginDone) ? FirstLogin : JustLoggedIn);
}

// Also handles a failed login. The workspaces are forgotten even in a trial, but the spawn point
// and state stay as they are then.
void LobbyManager::_onLogout() {
    ForgetWorkspaces();
    if (Login().IsTrialWorkspace) return;
    spawnerWorkspaces->SetWorldPose(_originalPose);
    _setNewState(AppStart, NotLoggedIn);
}

// The id is a copy, as a logout during the wait empties the one in the shared state. The wait ends
// when the tile exists, the list arrives or 10 seconds pass. The place is then the exit tile,
// failing that the entry tile, and failing that the original pose, in which case the user is not
// moved.
Task<> LobbyManager::_spawnAtWorkspaceTile(std::string workspaceId) {
    double deadline = Time::Real() + kTileWaitSeconds;
    co_await Until([&] { return PlaceBeforeTile(workspaceId) || _listArrived || Time::Real() > deadline; });
    co_await Frames(2);  // the listing lays its tiles out
    _pendingSpawn = PlaceBeforeTile(workspaceId);
    if (!_pendingSpawn) _pendingSpawn = PlaceBeforeTile(Current().EntryWorkspace);
    spawnerWorkspaces->SetWorldPose(_pendingSpawn.value_or(_originalPose));
    _applySpawn();
    xr::Tracking::Current().OnPutOn.Add(this, &LobbyManager::_applySpawn);
    toolkit::TeleportEvents::Current().OnPlayerTeleportEnded.Add(this, [this] { _pendingSpawn.reset(); });
}

void LobbyManager::_applySpawn() {
    // Works on a copy, because the teleport handler may empty the member during the jump. Once a
    // real teleport has emptied it, later calls do nothing.
    std::optional<Pose> place = _pendingSpawn;
    if (!place) return;
    interaction::CameraRigSpawnPoint::SpawnToLocation(place->position, ToEuler(place->rotation), true);
    _pendingSpawn = place;  // our own jump is not the user's teleport
}

}  // namespace atrium::lobby

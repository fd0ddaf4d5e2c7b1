// The workspace list, and the first half of a join.
#include "app/lobby/LobbyManager.h"
#include "app/lobby/login/LoginManager.h"
#include "foundation/api/ApiV2.h"
#include "foundation/model/user/LoggedInIds.h"
#include "foundation/session/SessionManager.h"
#include "foundation/session/Startup.h"
#include "foundation/session/WorkspaceAccessCheck.h"
#include "foundation/view/analytics/Analytics.h"
#include "people/avatar_api/api/AvatarApiFacade.h"
#include "platform/base/App.h"
#include "platform/scene/Scenes.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/room/Connection.h"
#include "world/room/device/DeviceStatusManager.h"

namespace atrium::lobby {

using model::LoggedInIds;
using session::SessionManager;

namespace {

// The list is fetched every 30 s while no join is under way; the wait for the gateway looks again
// every 0.3 s.
constexpr float kRefreshSeconds = 30;
constexpr double kReadyPollSeconds = 0.3;
constexpr const char* kLoadFailed = "Failed to load workspace.";

// A missing connection is named first, whatever the back end said. `wasAnswered` then tells an
// empty list from a request that brought no list at all.
std::string WhyNoList(bool wasAnswered) {
    if (!room::DeviceStatusManager::IsConnected()) {
        return "Failed to load workspaces.\nPlease check your internet connection";
    }
    return wasAnswered ? "You ar not assigned to any workspaces.\nPlease check the configuration in the backend."
                       : "Failed to load workspaces";
}

// Slots without a workspace are passed over, and the first match wins. The result is a copy, so it
// stays valid after the list is gone.
std::optional<model::Workspace> FindWorkspace(const std::vector<model::Team>& teams, const std::string& workspaceId) {
    for (const model::Team& team : teams) {
        for (const model::Team::Slot& slot : team.slots) {
            if (slot.workspace && slot.workspace->uuid == workspaceId) return slot.workspace;
        }
    }
    return {};
}

}  // namespace

// The old timer is cancelled first, so calling this twice leaves one timer. The first fetch has no
// delay. During a join nothing is started; `AbandonJoin` calls this again once its flag is down.
void LoginManager::_startUpdatingWorkspaceListing() {
    CancelCalls(kRefreshTimer);
    if (!_isJoining) CallEvery(kRefreshTimer, 0, kRefreshSeconds, {this, &LoginManager::GetWorkspaces});
}

void LoginManager::RestartListing() {
    if (IsCallPending(kRefreshTimer)) _startUpdatingWorkspaceListing();
}

Task<> LoginManager::GetWorkspaces() {
    const auto list = co_await api::Gateway().GetWorkspaceListing(_state().isWhitelist);
    // The user may have logged out while the request was waiting; a late list must then neither be
    // shown nor raise an error.
    if (!_loggedinUser) co_return;
    if (!list || list->teamSlotsWithWorkspaceList.empty()) {
        const std::string text = WhyNoList(list.has_value());
        Log::Error("LoginManager: {}", text);
        _state().onWorkspaceListUpdateFailed(text);
        if (!_state().IsLoggedIn()) Logout();  // the back end no longer accepts the token
        co_return;
    }
    _lookupTables = list->luts;
    _state().onWorkspaceListUpdated(*list);
    const auto& autostart = list->autostartWorkspace;
    if (!autostart || !autostart->workspace) co_return;
    // The back end names it only once, so whichever list comes before the lobby must keep it. A message for the lobby
    // means that such a join has just failed.
    const bool isFree = !_state().WorkspaceJoinInfo.IsValid() && !LobbyManager::Current().StartupStatusMessage;
    if (isFree && !session::Startup::Current().isReady) PrepareAutostart(*autostart);
    // Listeners hear of the autostart workspace even when it was not made the pending join, for
    // instance because another join is already pending.
    _state().onAutostartWorkspaceReceived(*autostart);
}

// With only an id there is no entry from the back end, so the user keeps the present name and
// joins as a guest. The pending join's entry can still change both in `_updateUserData`.
Task<> LoginManager::JoinWorkspace(const std::string& workspaceId, bool skipAccessCheck) {
    const model::UserEntry entry{.nickname = _loggedinUser ? _loggedinUser->name : "", .role = "guest"};
    return JoinWorkspace(model::Workspace{.uuid = workspaceId, .userEntry = entry}, skipAccessCheck);
}

Task<> LoginManager::JoinWorkspace(model::Workspace workspace, bool skipAccessCheck) {
    Log::Info("LoginManager: Load Workspace");
    // The timer stops and the flag goes up before anything is awaited, so that no list refresh
    // runs into the join and a cancel during the access check is already noticed by `AbandonJoin`.
    CancelCalls(kRefreshTimer);
    _isJoining = true;
    _state().OnLoadWorkspaceStarted();
    // The refusal goes out with its message first; `AbandonJoin` follows with an empty reason.
    // Listeners to both events therefore get the explanation before the general failure.
    const auto onRefused = [this](session::StatusMessage message) {
        Log::Info("LoginManager: Failed {}", message ? message->ToString() : "");
        _state().OnWorkspaceAccessCheckFailed(message);
        AbandonJoin();
    };
    // The error starts out as a failure, and only `_loadWorkspace` can replace it. Each catch
    // below just logs and leaves this text for `AbandonJoin`, while an empty text means success.
    std::string error = kLoadFailed;
    try {
        if (!skipAccessCheck) {
            auto check = session::WorkspaceAccessCheck::Check(workspace.uuid, _state().isWhitelist, UserId(), false, {},
                                                              {this, onRefused});
            if (!co_await check) co_return;
        }
        error = co_await _loadWorkspace(workspace);
    } catch (const api::ServerUnreachable& failure) {
        Log::Warning("The server cannot be reached: {}", failure.what());
    } catch (const std::runtime_error&) {
        Log::CurrentException();
    } catch (const std::invalid_argument& bad) {
        // An id such as ".." from a launch option, which no route may carry.
        Log::Error("LoginManager: Invalid workspace id \"{}\": {}", workspace.uuid, bad.what());
    }
    error.empty() ? _onWorkspaceLoadSuccess() : AbandonJoin(error);
}

Task<std::string> LoginManager::_loadWorkspace(model::Workspace workspace) {
    // The id, the session's workspace and the user's data are all set before the request at the
    // end. If that fails, `_resetWorkspace` takes the ids and the session back.
    _setWorkspaceId(workspace.uuid);
    SessionManager::Current().Workspace =
        std::make_shared<session::Workspace>(workspace.uuid, api::ApiV2::StoredUserId());
    if (_loggedinUser) {
        _updateUserData(workspace);
    } else {
        // A join that skips the access check may come without a user: it goes on under the name it has.
        Log::Error("User object null");
    }
    LoggedInIds::Current().LoggedInTeamId = workspace.teamUuid;
    co_return co_await SessionManager::Current().Workspace->GetWorkspace(_state().isWhitelist);
}

void LoginManager::_updateUserData(const model::Workspace& workspace) {
    Log::Info("Update userdata via workspace info");
    // The role starts again from guest, so that one from an earlier workspace does not carry over.
    // Then the workspace's entry applies, and the pending join's entry last. If the first gives
    // "Blue" and a role, and the second only the name "Red", the user is "Red" with the
    // workspace's role.
    _loggedinUser->role = _role("guest");
    if (workspace.userEntry) _applyUserEntry(*workspace.userEntry);
    const model::UserEntry& joinEntry = _state().WorkspaceJoinInfo.UserEntry;
    if (!joinEntry.nickname.empty() || !joinEntry.role.empty()) {
        Log::Info("Update userdata via join info");
        _applyUserEntry(joinEntry);
    }
}

// Empty fields change nothing, which lets several entries be laid over one another.
// `_loggedinUser` must be set, as it is used here without a check.
void LoginManager::_applyUserEntry(const model::UserEntry& entry) {
    if (!entry.nickname.empty()) _loggedinUser->name = entry.nickname;
    if (!entry.role.empty()) _loggedinUser->role = _role(entry.role);
}

// Before the first list has brought the lookup tables, every role name gives a guest. That is why
// `_directJoinWorkspace` stores the tables before it applies an entry.
model::UserRole LoginManager::_role(const std::string& name) const {
    return _lookupTables ? _lookupTables->userRoles.GetRole(name) : model::UserRole{.name = "guest"};
}

// The workspace id serves as both the room and the password of the account. An empty id clears all
// three places.
void LoginManager::_setWorkspaceId(const std::string& workspaceId) {
    LoggedInIds::Current().LoggedInWorkspaceId = workspaceId;
    _loggedinAccount.room = _loggedinAccount.credentials.password = workspaceId;
}

void LoginManager::_onWorkspaceLoadSuccess() {
    SessionManager& store = SessionManager::Current();
    // From here on the id is the one that the loaded workspace reports, not the one that was asked
    // for.
    _setWorkspaceId(store.Workspace->WorkspaceId());
    // The session store goes on from these when the join succeeds, so they are there before it hears of it.
    if (_loggedinUser) {
        store.UserObject = _loggedinUser;
    } else if (!store.UserObject) {
        // A join without a user still needs an object here, because the session store and the log
        // line below read its name.
        store.UserObject.emplace();
    }
    store.AccountObject = _loggedinAccount;
    _state().OnLoadWorkspaceSuccess();
    LobbyManager::RecordWorkspaceJoin(_loggedinAccount.room);
    room::PlaySystemSound(model::SystemSoundsEnum::AccessGranted);
    if (App::Current().Options().isDebugBuild) Log::Info("_success {}", store.UserObject->name);
    if (auto& analytics = view::Analytics::Instance()) analytics->ReportLogin(_loggedinAccount.room);
    // `_isJoining` stays set: the room connection is still to come, and if it is cancelled or
    // fails, `AbandonJoin` must still act.
    _state().OnJoinWorkspaceSuccess();
}

void LoginManager::AbandonJoin(const std::string& reason) {
    // Only the first call for a join gets through, so a refusal and a cancel cannot both report
    // it. The flag is also down before the listing restarts, which would otherwise refuse to.
    if (!std::exchange(_isJoining, false)) return;
    _resetWorkspace();
    if (scene::FindFirst<LobbyManager>()) _startUpdatingWorkspaceListing();
    _state().OnLoadWorkspaceFailed(reason);
    room::PlaySystemSound(model::SystemSoundsEnum::AccessFailed);
}

void LoginManager::_resetWorkspace() {
    SessionManager::Current().Dispose();
    assets::ModelAssetDatabase::Current().Dispose();
    _setWorkspaceId("");
    LoggedInIds::Current().LoggedInTeamId.clear();
}

// The parameters are taken by value because the coroutine outlives its caller's strings. It waits
// until `_onInitialized` has set `IsReady`, since the gateway is needed for the list.
Task<> LoginManager::_directJoinWorkspace(std::string workspaceId, bool skipAccessCheck, bool loadAvatar) {
    Log::Info("_directJoinWorkspace");
    while (!_state().IsReady) co_await Seconds(kReadyPollSeconds);
    if (_input) _input->ShowValidationResult(true);
    const auto list = co_await api::Gateway().GetWorkspaceListing(false);
    if (list && !_lookupTables) _lookupTables = list->luts;
    const auto target = list ? FindWorkspace(list->teamSlotsWithWorkspaceList, workspaceId) : std::nullopt;

    // The entries write to `_loggedinUser`, so the gateway's user is adopted first. Later ones
    // win: the override name, then the workspace's entry, then the pending join's.
    _adoptGatewayUser();
    _applyUserEntry({.nickname = _state().AvatarOverrideName});
    if (target && target->userEntry) _applyUserEntry(*target->userEntry);
    _applyUserEntry(_state().WorkspaceJoinInfo.UserEntry);
    if (loadAvatar) {
        // A back end that was set up earlier still holds the token of that time;
        // `EnsureAvatarBackEnd` would not replace it.
        if (avatar_api::AvatarApiFacade::IsInitialized()) avatar_api::AvatarApiFacade::SetToken(api::ApiV2::Token());
        // The background load is stopped and the look awaited here, so that `OnAuthSuccess` hands
        // out a user who already has it.
        _avatarLoading.Cancel();
        co_await _getCurrentAvatar();
    }
    _state().OnAuthSuccess(_loggedinAccount, *_loggedinUser);

    // The target and the id are captured as copies, since the legal check may call this after the
    // coroutine has ended. A workspace that is not in the list is joined by its id alone, as a
    // guest.
    const Action<> join(this, [=, this] {
        target ? JoinWorkspace(*target, skipAccessCheck) : JoinWorkspace(workspaceId, skipAccessCheck);
    });
    // The flag counts for one join: reading it also clears it, so the next join checks the legals
    // again.
    if (std::exchange(_skipLegalCheck, false)) co_return join();
    CheckAppLegals(Action<>(this,
                            [join] {
                                Log::Info("checked app legals");
                                join();
                            }),
                   {this, &LoginManager::_onAppLegalsFailed});
}

}  // namespace atrium::lobby

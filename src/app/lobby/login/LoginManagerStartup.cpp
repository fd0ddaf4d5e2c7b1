// The gateway's life, and the join that was pending when the start-up scene loaded.
#include "app/lobby/LobbyManager.h"
#include "app/lobby/login/LoginManager.h"
#include "foundation/api/ApiV2.h"
#include "foundation/core/encryption/DeviceCookie.h"
#include "foundation/session/MessageFactory.h"
#include "foundation/session/Startup.h"
#include "foundation/view/fader/OculusSceneFader.h"
#include "foundation/view/fader/TransitionOverlays.h"
#include "world/room/Connection.h"
#include "world/room/device/DeviceStatusManager.h"

namespace atrium::lobby {

using session::MessageFactory;

namespace {

// Together these allow 50 × 0.2 = 10 s for a stored login to be restored.
constexpr int kAutoLoginPolls = 50;
constexpr double kAutoLoginPollSeconds = 0.2;
constexpr float kFailureSeconds = 15;
constexpr float kResetSeconds = 5;

session::StatusMessage AccessFailed() {
    return MessageFactory::CreateMessage("Workspace Access Failed", "Failed to load workspace.", kFailureSeconds);
}

}  // namespace

// From here the session's code reaches this object through `actions`. An override name left from
// before is dropped, so it cannot rename the next user.
void LoginManager::OnCreate() {
    Instance() = this;
    _state().actions = this;
    _state().AvatarOverrideName.clear();
}

void LoginManager::OnDestroy() {
    // With `IsReady` down, a direct join waits until a new gateway has reported in.
    _state().IsReady = _state().IsTrialWorkspace = false;
    api::ApiV2::Current().reset();
}

Task<> LoginManager::_start() {
    co_await Until(room::DeviceStatusManager::IsConnected);
    room::DeviceStatusManager::Instance()->OnHasInternetConnectionChanged.Add(this,
                                                                              &LoginManager::_onConnectionChanged);
    // Both can also fire when no join is under way; `AbandonJoin` then does nothing. They are
    // subscribed before `_reset`, and so before the gateway can start a join.
    room::Connection::Current().OnCancelJoin.Add(this, [this] { AbandonJoin(); });
    room::Connection::Current().OnJoinError.Add(this, [this] { AbandonJoin(); });
    _reset();
}

Task<> LoginManager::_reset() {
    while (!room::DeviceStatusManager::IsConnected()) co_await Seconds(kResetSeconds);
    // The gateway calls `_onInitialized` when it is done, and that looks it up through
    // `Current()`.
    api::ApiV2::Current() = std::make_shared<api::ApiV2>(Action<>(this, &LoginManager::_onInitialized));
}

void LoginManager::_onInitialized() {
    // The connection went between our check and the gateway's: a stored login could not be restored yet.
    if (!api::ApiV2::Current()->FoundConnection()) {
        Log::Warning("LoginManager: the gateway found no connection; trying again in {} s", kResetSeconds);
        api::ApiV2::Current().reset();
        CallAfter("_reset", kResetSeconds, [this] { _reset(); });
        return;
    }
    session::Startup::Current().Load();
    // A stored login that was restored goes through the legal check first; the list is kept fresh
    // only after that succeeds.
    if (_state().IsLoggedIn()) {
        _adoptGatewayUser();
        CheckAppLegals({this, &LoginManager::_startUpdatingWorkspaceListing},
                       {this, &LoginManager::_onAppLegalsFailed});
    }
    _loadAvatar();
    // This releases a `_directJoinWorkspace` that is waiting. The automatic join comes last and
    // waits by itself for `Startup` to be ready.
    _state().IsReady = true;
    _handleStartupAutoLogin();
}

Task<> LoginManager::FindAutostart() {
    if (!_state().IsLoggedIn()) co_return;
    try {
        co_await api::Gateway().AuthValidate(core::DeviceCookie::GetDeviceHash());
        // Validation may have ended the login, so it is checked again. The list is fetched only if
        // no join is pending, because its autostart must not displace one that was asked for. A
        // failed request is just logged, so the lobby can load all the same.
        if (!_state().IsLoggedIn()) co_return Logout();
        if (!_state().WorkspaceJoinInfo.IsValid()) co_await GetWorkspaces();
    } catch (const api::RequestFailure& failure) {
        Log::Warning("LoginManager: {}", failure.what());
    }
}

// The caller must have checked that `workspace` is set. The whole pending join is replaced, and
// without a user entry an empty one is used, which changes neither name nor role. `isWhitelist`
// goes on to the access check and the workspace request.
void LoginManager::PrepareAutostart(const model::ApiAutostartWorkspaceObject& autostart) {
    _state().isWhitelist = autostart.whitelisted;
    _state().WorkspaceJoinInfo = {.IsActive = true,
                                  .Workspace = autostart.workspace->uuid,
                                  .UserEntry = autostart.workspace->userEntry.value_or(model::UserEntry())};
}

void LoginManager::_onConnectionChanged(bool connected) {
    // This fetches the list at once when the connection returns, instead of at the next 30 s tick.
    // A join under way is left alone.
    if (connected && !_isJoining && _state().IsLoggedIn()) GetWorkspaces();
}

Task<> LoginManager::_handleStartupAutoLogin() {
    co_await Until([] { return session::Startup::Current().isReady; });
    // This is checked after the wait, since a join may have been started by hand, or the pending
    // one dropped, in the meantime.
    if (_isJoining || !_state().WorkspaceJoinInfo.IsValid()) co_return;
    for (int poll = 0; poll < kAutoLoginPolls && !_state().IsLoggedIn(); ++poll) {
        co_await Seconds(kAutoLoginPollSeconds);
    }
    if (!_state().IsLoggedIn()) co_return AutoJoinWorkspaceFailed(AccessFailed());

    // The listeners are in place before the join starts, so that an early failure is heard too. A
    // failure without text gets the general message.
    _state().OnWorkspaceAccessCheckFailed.Add(this, &LoginManager::AutoJoinWorkspaceFailed);
    _state().OnLoadWorkspaceFailed.Add(this, [this](const std::string& text) {
        AutoJoinWorkspaceFailed(text.empty()
                                    ? AccessFailed()
                                    : MessageFactory::CreateMessage("Workspace Access Denied", text, kFailureSeconds));
    });
    view::TransitionOverlays::Instance()->activeOverlays = view::TransitionOverlays::kEnteringWorkspace;
    view::OculusSceneFader::Instance()->DoFade(1, true);
    // A portal join skips the access and legal checks and loads the look first; any other pending
    // join goes through the access check.
    if (_state().WorkspaceJoinInfo.IsWormHole) {
        PortalLogin();
    } else {
        JoinWorkspace(_state().WorkspaceJoinInfo.Workspace, false);
    }
}

void LoginManager::AutoJoinWorkspaceFailed(session::StatusMessage message) {
    // After a refused access check, `AbandonJoin` still reports an empty failure. Dropping the
    // listeners here keeps that from replacing the refusal's message with the general one.
    _state().OnLoadWorkspaceFailed.RemoveAll(this);
    model::StatusMessageObject& later =
        LobbyManager::Current().StartupStatusMessage.emplace(*(message ? message : AccessFailed()));
    // The lobby gets a copy of the message without its close callback; the original keeps its own.
    // While the copy is there, `GetWorkspaces` does not make the autostart workspace pending
    // again, so the restart does not run into the same failure.
    later.onCloseResult = {};
    Log::Error("Failed to auto join workspace. Resetting");
    _state().WorkspaceJoinInfo.Dispose();
    session::Startup::Current().Restart();
}

void LoginManager::PortalLogin() {
    const std::string target = _state().WorkspaceJoinInfo.Workspace;
    if (!_state().IsLoggedIn()) return Log::Error("Not yet logged in");
    // The old room has to be left first. The method ends here with the pending join untouched, and
    // a later call with no room joined carries it out.
    if (room::Connection::IsConnectedJoined()) {
        Log::Info("Disconnect to join via portal: {}", target);
        return room::Connection::LeaveRoom();
    }
    view::OculusSceneFader::Instance()->FadeUp();
    Log::Info("Join workspace via portal: {}", target);
    _state().OnLoadWorkspaceFailed.Add(this, &LoginManager::_onPortalJoinFailed);
    _state().OnLoadWorkspaceSuccess.Add(this, &LoginManager::_onPortalJoinSuccess);
    // This is set just before the join that uses it up. The listeners above come first, so they
    // hear even an early outcome.
    _skipLegalCheck = true;
    _directJoinWorkspace(target, true, true);
    room::Connection::Current().OnCancelJoin.Add(this, &LoginManager::_onCancelPortalJoin);
}

// A cancel that comes later is another join's.
void LoginManager::_onPortalJoinSuccess() {
    // All three subscriptions go together, whatever the outcome, so that a later portal join does
    // not find its handlers added twice.
    _state().OnLoadWorkspaceFailed.Remove(this, &LoginManager::_onPortalJoinFailed);
    _state().OnLoadWorkspaceSuccess.Remove(this, &LoginManager::_onPortalJoinSuccess);
    room::Connection::Current().OnCancelJoin.Remove(this, &LoginManager::_onCancelPortalJoin);
}

// Back through the clean-up scene, to the lobby, which says why.
void LoginManager::_onPortalJoinFailed(const std::string&) {
    _onPortalJoinSuccess();
    // After a failure at start-up, the earlier subscriber has dropped this one.
    AutoJoinWorkspaceFailed(nullptr);
}

void LoginManager::_onCancelPortalJoin() {
    _onPortalJoinFailed("");
}

}  // namespace atrium::lobby

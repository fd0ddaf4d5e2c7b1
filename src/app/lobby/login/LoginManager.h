#pragma once

#include "app/lobby/login/IAuthenticationInput.h"
#include "foundation/api/Result.h"
#include "foundation/model/avatar/AvatarPreset.h"
#include "foundation/model/user/LegalObject.h"
#include "foundation/session/LoginState.h"
#include "platform/scene/Component.h"

namespace atrium::lobby {

/// Owns the gateway, and every way in: logs the user in, keeps the workspace list fresh, and begins a join, which
/// `SessionLoader` finishes. Outcomes arrive through the events of `session::LoginState`.
class LoginManager : public scene::Component, public session::ILoginActions {
public:
    static Ref<LoginManager>& Instance() { return Slot<Ref<LoginManager>>(); }

    void SetCredentials(const model::CredentialObject& credentials, Ref<IAuthenticationInput> input);
    void SetInviteCode(const model::CredentialObject& credentials, Ref<IAuthenticationInput> input);
    Task<> Login(std::string pin);
    /// For a demo workspace: nothing is stored.
    Task<> LoginTrial(std::string pin, std::string deviceHash, std::string workspaceId);
    // Logins that are handed over. Without a workspace id they join nothing.
    Task<> LoginDirect(std::string pin, std::string deviceHash, std::string workspaceId, bool skipLegalCheck,
                       bool storeLogin);
    Task<> LoginWithToken(std::string token, std::string tokenData, std::string workspaceId, bool storeLogin);
    void PortalLogin() override;
    void Logout() override;

    Task<> InviteJoin(std::string code);
    Task<> InviteAccept(std::string code);
    Task<> InviteReject(std::string code);

    /// Before the lobby loads: renews a stored login, and makes its autostart workspace the pending join.
    Task<> FindAutostart();
    static void PrepareAutostart(const model::ApiAutostartWorkspaceObject& autostart);

    Task<> CheckAppLegals(Action<> onSuccess, Action<> onFailed);
    Task<> GetWorkspaces();
    /// Fetches the list now, if it is being kept fresh.
    void RestartListing();
    Task<> JoinWorkspace(model::Workspace workspace, bool skipAccessCheck) override;
    Task<> JoinWorkspace(const std::string& workspaceId, bool skipAccessCheck);
    /// Gives up the join under way, and goes back to the listing.
    void AbandonJoin(const std::string& reason = {});

    std::string UserId() const { return _loggedinUser ? _loggedinUser->user : ""; }

private:
    using Request = std::function<Task<>(Action<> onSuccess, api::OnError onError)>;
    static constexpr const char* kRefreshTimer = "GetWorkspaces";

    static session::LoginState& _state() { return session::LoginState::Current(); }

    void OnCreate() override;
    void OnStart() override { _start(); }
    void OnDestroy() override;

    Task<> _start();
    /// Makes the gateway, again 5 s later for as long as it finds no connection.
    Task<> _reset();
    void _onInitialized();
    void _onConnectionChanged(bool connected);
    Task<> _handleStartupAutoLogin();
    void AutoJoinWorkspaceFailed(std::shared_ptr<model::StatusMessageObject> message);
    void _onPortalJoinSuccess();
    void _onPortalJoinFailed(const std::string& text);
    void _onCancelPortalJoin();

    /// These two give the error text, which is empty after a success.
    Task<std::string> _attempt(Request request);
    Task<std::string> _authorize(std::string pin, std::string deviceHash, bool storeLogin);
    void _adoptGatewayUser();
    void _onAuthSuccessful();
    void _onHandedOver(const std::string& workspaceId);
    void _onAuthFailed(const std::string& text);
    void _onInviteFailed(const std::string& text);
    void _onAppLegalsReceiveFailed(const std::string& text, const Action<>& onFailed);
    Task<> _showAppLegals(std::vector<std::shared_ptr<model::LegalObject>> legals);
    /// Publishes the user's look, or a preset when nobody is logged in. Replaces a load under way.
    void _loadAvatar();
    Task<> _getCurrentAvatar();
    Task<std::optional<model::AvatarPreset>> _getUserAvatarFromApi();
    Task<> _saveAvatarConfig(model::AvatarPreset look);
    static model::AvatarPreset _upgraded(model::AvatarPreset look);
    void _onAppLegalsFailed();

    void _startUpdatingWorkspaceListing();
    Task<std::string> _loadWorkspace(model::Workspace workspace);
    /// With `loadAvatar`, the user's look is loaded before the join goes on.
    Task<> _directJoinWorkspace(std::string workspaceId, bool skipAccessCheck, bool loadAvatar);
    /// The name and role that the workspace, and then the pending join, give the user.
    void _updateUserData(const model::Workspace& workspace);
    void _applyUserEntry(const model::UserEntry& entry);
    model::UserRole _role(const std::string& name) const;
    void _setWorkspaceId(const std::string& workspaceId);
    void _onWorkspaceLoadSuccess();
    void _resetWorkspace();

    Ref<IAuthenticationInput> _input;
    model::AccountObject _loggedinAccount;
    std::optional<model::UserObject> _loggedinUser;
    std::optional<model::Luts> _lookupTables;
    Task<> _avatarLoading;
    bool _skipLegalCheck = false;
    bool _isJoining = false;
};

}  // namespace atrium::lobby

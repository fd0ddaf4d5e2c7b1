#pragma once

#include "foundation/model/notices/StatusMessageObject.h"
#include "foundation/model/user/UserObject.h"
#include "foundation/model/workspace/Listing.h"
#include "foundation/model/workspace/WorkspaceJoinInfo.h"
#include "platform/base/Event.h"
#include "platform/base/Slot.h"
#include "platform/base/Task.h"

namespace atrium::session {

/// What the modules below the lobby may ask of the login manager. Outcomes arrive through `LoginState`'s events.
class ILoginActions {
public:
    virtual ~ILoginActions() = default;

    virtual Task<> JoinWorkspace(model::Workspace workspace, bool skipAccessCheck) = 0;
    /// Goes to `WorkspaceJoinInfo`'s workspace. In a room it only leaves; the next start-up then joins.
    virtual void PortalLogin() = 0;
    virtual void Logout() = 0;
};

/// The login, as the modules below the lobby see it.
struct LoginState {
    static LoginState& Current() { return Slot<LoginState>(); }
    static bool IsLoggedIn();

    /// Empty without a start-up scene.
    Ref<ILoginActions> actions;
    model::WorkspaceJoinInfo WorkspaceJoinInfo;
    /// Replaces the user's name on a direct join, unless it is empty.
    std::string AvatarOverrideName;
    /// The name on the avatar of a user who has none.
    std::string AvatarFallbackID = "QUORVI.viewer";

    /// A stored login has been checked, so `IsLoggedIn` can be trusted.
    bool IsReady = false;
    /// The login came from a demo tile or was handed over.
    bool IsTrialWorkspace = false;
    /// While the lobby fades in, a hand that happens to rest in a tile must not join.
    bool IsJoinProtected = false;
    bool isWhitelist = false;

    Event<const model::AccountObject&, const model::UserObject&> OnAuthSuccess;
    Event<const std::string&> OnAuthFail, OnInviteFail;
    Event<> OnLogout;

    Event<const model::ApiWorkspaceDataResponseData&> onWorkspaceListUpdated;
    Event<const model::ApiAutostartWorkspaceObject&> onAutostartWorkspaceReceived;
    Event<const std::string&> onWorkspaceListUpdateFailed;
    /// An error of the back end for the listing to show. Nothing raises it today.
    Event<const std::string&> onErrorCallback;

    Event<> OnLoadWorkspaceStarted, OnLoadWorkspaceSuccess, OnJoinWorkspaceSuccess;
    /// Null when the user gave up waiting for the host.
    Event<std::shared_ptr<model::StatusMessageObject>> OnWorkspaceAccessCheckFailed;
    /// Without a text when the user has been told already.
    Event<const std::string&> OnLoadWorkspaceFailed;
    /// A join that failed after it had loaded. Nothing raises it today.
    Event<const std::string&> OnJoinWorkspaceFailed;
};

}  // namespace atrium::session

/*
 * Answers the questions that a `GenericStateHandler` asks of its scene: `IsMatching` reads the
 * present value from the app, the session or the relay and keeps no copy. Two matchers listen to
 * events from `OnCreate` on and announce that their answer may have changed. The others are read
 * again when something else makes the handler check.
 */
#include "app/lobby/states/Matchers.h"

#include "app/lobby/LobbyManager.h"
#include "app/lobby/states/LobbyStateHandler.h"
#include "foundation/session/LoginState.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/App.h"
#include "platform/relay/Client.h"
#include "platform/relay/RelayEvents.h"
#include "platform/relay/View.h"
#include "platform/scene/Resources.h"
#include "world/room/Connection.h"

namespace atrium::lobby {

using model::AppConfig;
using session::SessionManager;

bool AppBranchState::IsMatching() const {
    // The shift binds before the `&`, so the branch's value is a bit position: a value of 2 tests
    // the mask's bit 4.
    return int(branch) & 1 << int(AppConfig::DevelopmentBranch());
}

bool AppPlatformState::IsMatching() const {
    OperatingSystem system = App::Current().Options().system;
    // `Any` is -1, all bits set, and so passes whichever flag is picked. A system that is neither
    // Android nor Windows is taken as `LinuxPlayer`.
    return platform & (system == OperatingSystem::Android   ? Android
                       : system == OperatingSystem::Windows ? WindowsPlayer
                                                            : LinuxPlayer);
}

void DebugState::OnCreate() {
    session::LoginState::Current().OnLogout.Add(this, [this] { Announce(); });
    room::Connection::Current().OnJoinedWorkspace.Add(this, [this] { Announce(); });
}

bool DebugState::IsMatching() const {
    return SessionManager::IsDebug() && AppConfig::DevelopmentBranch() != model::DevelopmentBranchEnum::Production;
}

void PhotonClientState::OnCreate() {
    room::Connection::Current().OnMasterClientChanged.Add(this, [this] {
        if (isMasterClient) Announce();
    });
    relay::RelayEvents::Current().OnOwnershipTransferred.Add(this, [this](relay::View& view, Ref<relay::Player>) {
        if (isOwner && GetNode().GetInParents<relay::View>() == &view) Announce();
    });
}

bool PhotonClientState::IsMatching() const {
    relay::Client& client = relay::Client::Current();
    if (!client.InRoom()) return false;
    Ref<relay::View> view = GetNode().GetInParents<relay::View>();
    // Without a view above, or with one that nobody owns, this client counts as the owner;
    // `isMasterClient` then asks whether it is the master itself.
    int me = client.Me().ActorNumber(), owner = view && view->Owner() ? view->OwnerActor() : me;
    if (isMasterClient && client.CurrentRoom()->MasterActor() != owner) return false;
    // With both switches on, both must hold; with neither, the answer is no.
    return isOwner ? owner == me : isMasterClient;
}

bool SessionState::IsMatching() const {
    const auto& config = SessionManager::Current().SessionConfig;
    return (sessionState & EditMode) && config && config->ToolEditMode;
}

bool UserRoleState::IsMatching() const {
    const auto& user = SessionManager::Current().UserObject;
    // A role without a name passes like a missing user, before any roles are compared.
    return !user || user->role.name.empty() || model::HasAnyRole(role, user->role.GetRole());
}

void RegisterSceneStates() {
    using scene::RegisterComponent;
    RegisterComponent<GenericStateHandler>("GenericStateHandler");
    RegisterComponent<LobbyStateHandler>("LobbyStateHandler");
    RegisterComponent<AppStateHandler>("AppStateHandler");
    RegisterComponent<AppBranchState>("AppBranchState");
    RegisterComponent<AppPlatformState>("AppPlatformState");
    RegisterComponent<DebugState>("DebugState");
    RegisterComponent<PhotonClientState>("PhotonClientState");
    RegisterComponent<SessionState>("SessionState");
    RegisterComponent<UserRoleState>("UserRoleState");
}

}  // namespace atrium::lobby

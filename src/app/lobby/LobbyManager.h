#pragma once

#include "foundation/model/notices/StatusMessageObject.h"
#include "platform/base/EnumNames.h"
#include "platform/base/Event.h"
#include "platform/graphics/TextRenderer.h"

namespace atrium::lobby {

enum class AppSessionStateEnum {
    Unknown = 0,
    FirstAppStart = 1,
    AppStart = 2,
    ReturnFromStore = 4,
    ReturnFromSession = 8
};
ATRIUM_ENUM_NAMES(AppSessionStateEnum, Unknown, FirstAppStart, AppStart, ReturnFromStore, ReturnFromSession)

enum class LoginStateEnum { LoginUnknown = 0, NotLoggedIn = 1, FirstLogin = 2, JustLoggedIn = 4, LoggedIn = 8 };
ATRIUM_ENUM_NAMES(LoginStateEnum, LoginUnknown, NotLoggedIn, FirstLogin, JustLoggedIn, LoggedIn)

/// Brings the lobby up: works out how this visit came about, places the user, and fades in.
class LobbyManager : public scene::Component {
public:
    /// What links one visit to the next.
    struct State {
        AppSessionStateEnum AppState = AppSessionStateEnum::Unknown;
        LoginStateEnum LoginState = LoginStateEnum::LoginUnknown;
        Event<> LobbyStateChanged;
        bool LobbyLoaded = false;
        /// The first workspace that was joined from the lobby, and the one the user came back from.
        std::string EntryWorkspace, ExitWorkspace;
        float LobbyFloorY = 0;
        /// Shown once the next lobby is up.
        std::optional<model::StatusMessageObject> StartupStatusMessage;
        std::string lastWorkspace;
        bool directLobbyEntry = false;
    };

    /// The user's spawn point.
    Ref<scene::Node> spawnerWorkspaces;
    /// Where the status box waits for the messages that name no place of their own.
    Ref<scene::Node> statusBoxPlace;
    Ref<graphics::TextRenderer> stateDebugText;

    static State& Current() { return Slot<State>(); }
    static bool ReturningFromWorkspace() { return !Current().lastWorkspace.empty(); }
    static void RecordWorkspaceJoin(const std::string& workspaceId);
    /// Where someone stands who faces that workspace's tile; nothing when it has none.
    static std::optional<Pose> PlaceBeforeTile(const std::string& workspaceId);

private:
    void OnCreate() override { _open(); }
    void OnDestroy() override;
    Task<> _open();
    Task<AppSessionStateEnum> _findAppState();
    Task<LoginStateEnum> _findLoginState();
    Task<bool> _isCityWorkspace(std::string workspaceId);
    void _setNewState(AppSessionStateEnum appState, LoginStateEnum loginState);
    void _showStartupMessage();
    void _onAuthSuccess();
    /// Puts the message box where the lobby shows its notices.
    void _placeStatusBox();
    void _onLogout();
    Task<> _spawnAtWorkspaceTile(std::string workspaceId);
    void _applySpawn();

    /// This lobby came up on the first start after installation.
    bool _isFirstAppStart = false;
    Pose _originalPose;
    /// Applied again each time the headset is put on, until the user teleports.
    std::optional<Pose> _pendingSpawn;
    bool _listArrived = false;
};

}  // namespace atrium::lobby

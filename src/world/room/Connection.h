#pragma once

#include "foundation/model/notices/SystemSoundsEnum.h"
#include "platform/base/Event.h"
#include "platform/base/Task.h"
#include "platform/relay/Vocabulary.h"

namespace atrium::room {

/// What every module may know of the way into and out of the workspace's room. It lives as long as the app;
/// `PhotonSession`, `PhotonLobby` and `PhotonRoom` in `room_flow` drive it.
class Connection : public Object {
public:
    static Connection& Current();

    /// In the room service's lobby or in a room.
    static bool IsConnected();
    /// In a room: the guard before anything is sent.
    static bool IsConnectedJoined();
    /// Those in the room who have not left; 0 outside one.
    static int ActivePlayerCount();

    /// Ends solo mode and, in a room, fades to black and leaves it. The app then starts over.
    static void LeaveRoom();
    /// The master of an open room lingers for 3 s; as the last user it closes the room and saves first.
    static Task<> SaveAndLeaveRoom();
    /// Makes the room closed and invisible.
    static void CloseRoom();
    /// Unless that is under way already.
    static void Disconnect();
    /// Sends everyone back to the lobby.
    static void DisconnectAllClients();
    /// While on, the app version is one that nobody else has, so nobody else finds the room.
    static void SetSolo(bool state);

    bool joinSolo = false;
    /// The back end has answered the request for the network configuration, in whatever way.
    bool OnConfigLoaded = false;
    /// This client created the room; only then is the saved state restored.
    bool IsFirstSessionStart = false;
    bool MasterClientSwitched = false;
    /// The user has asked to leave the room: losing the connection now ends the visit rather than coming back.
    bool IsLeaving = false;
    /// Of the last disconnection; `None` again from the next attempt.
    relay::DisconnectCause DisconnectCause = relay::DisconnectCause::None;

    // Joining.
    /// The connection's state or an error, for the user.
    Event<const std::string&> OnStateChange;
    /// The room is closed or full.
    Event<const std::string&> OnError;
    /// The attempt is over.
    Event<> OnJoinError;
    /// The user gave up waiting for the host.
    Event<> OnCancelJoin;
    /// What was fetched for the join, such as the 3D catalogue, is no longer needed.
    Event<> OnJoinAbandoned;

    // In the room.
    Event<> OnJoinedWorkspace;
    /// The location is there. The room's messages follow 2 s later.
    Event<> OnRoomLoadedCallback;
    Event<> OnMasterClientChanged;
    /// The master is about to go: whoever keeps the room's state saves it now.
    Event<> OnForceSave;
    /// Before a reconnection: what stood for the other users is stale.
    Event<> OnReconnecting;
    /// The room was left, and the reload is scheduled.
    Event<> OnLeave;
};

/// `then` runs once the view is covered.
void FadeToBlack(Action<> then);
void PlaySystemSound(model::SystemSoundsEnum sound);

}  // namespace atrium::room

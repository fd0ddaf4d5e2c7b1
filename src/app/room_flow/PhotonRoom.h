#pragma once

#include "platform/relay/SupportLogger.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::room_flow {

/// Runs the client's stay in the room. It holds the room's messages back until the location is there, keeps the room
/// closed until the saved tools are back, and ends the stay when the workspace's time is up.
class PhotonRoom : public room::RoomBehaviour {
public:
    // In the order they are raised: on creation, when the location is there, when messages flow, and 2 s after that.
    Event<> OnReset, OnEnter, OnStartListeningRoom, OnRoomInitialized;
    /// Only in debug sessions, from the time that messages flow.
    Ref<relay::SupportLogger> supportLoggerComponent;

    static Ref<PhotonRoom>& Instance() { return Slot<Ref<PhotonRoom>>(); }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnJoinedRoom() override { Run(_enter()); }
    void OnLeftRoom() override;
    void OnPlayerEnteredRoom(relay::Player& player) override;
    void OnPlayerLeftRoom(relay::Player& player) override;

    Task<> _enter();
    Task<> _waitUntilLoaded();
    void _enterAfresh();
    void _armTimeouts();
    void _backupEnableMessages();
    void _roomInitialized();
    void _openRoom();
    Task<> _updateWorkspaceConfig();
    void _sessionTimeout();
    void _userTimeout();

    bool _wasCreatedHere = false;
    /// The last room's session, which outlasts a lost connection.
    Value _sessionId;
};

}  // namespace atrium::room_flow

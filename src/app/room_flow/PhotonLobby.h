#pragma once

#include "app/room_flow/StatusLine.h"
#include "foundation/model/wire/Vocabulary.h"
#include "platform/relay/Vocabulary.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::room_flow {

class PhotonSession;

/// Takes the connection from the room service's lobby into the workspace's room. Whoever comes first creates the
/// room, closed, and is its master; whoever finds it closed tries again.
class PhotonLobby : public room::RoomBehaviour {
public:
    /// The keys of the room's properties that the lobby writes when it makes a room.
    static constexpr const char* PhotonSessionId = model::room_key::kSessionId;
    static constexpr const char* PhotonSessionTimeStamp = model::room_key::kSessionStart;
    static constexpr const char* PhotonSessionTimeout = model::room_key::kTimeout;
    static constexpr const char* PhotonSecondaryMasterClient = model::room_key::kSecondaryMaster;

    std::string RoomName;
    /// Hidden until a wait needs it, and whenever a join is sent.
    Ref<StatusLine> m_WaitingText;
    int retryLimitOnClosed = 50;
    /// For a workspace without a quality record.
    uint8_t maxPlayers = 20;
    /// Sends per second.
    int updateSpeed = 20;
    int ObjectsInOneUpdate = 20;
    /// Seconds that an empty room lives on, and that a player who left keeps the place.
    int emptyRoomTtl = 30, playerTtl = 120;
    bool cleanupCacheOnLeave = true;

    /// Ends the retries.
    void StopJoining();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnJoinedRoom() override;
    void OnMasterClientSwitched(relay::Player& master) override;
    void OnPlayerEnteredRoom(relay::Player& player) override;
    void OnPlayerLeftRoom(relay::Player& player) override;

    void _onJoinedLobby();
    Task<> _joinRoom();
    void _onJoinFailed(int code);
    void _onRoomClosed();
    void _onRoomFull();
    void _announce(std::string text);
    void _createRoom();
    void _onCreatedRoom();

    int _currentRetryOnClosed = 0;
    Ref<PhotonSession> _photonSession;
    /// What the lobby last listed.
    std::vector<relay::RoomListing> _roomList;
};

}  // namespace atrium::room_flow

#pragma once

#include "platform/base/Event.h"
#include "platform/relay/Player.h"

namespace atrium::relay {

class View;

/// What `Client::Raise` delivers.
struct RoomEvent {
    uint8_t code = 0;
    Value data;
    MessageInfo info;
};

/// All news of the current app's client, raised in the network phase. A component that listens only while it is
/// enabled subscribes in `OnEnable`, and calls `RemoveAll(this)` in `OnDisable`.
struct RelayEvents {
    static RelayEvents& Current();
    void RemoveAll(const Object* owner);

    /// The server has answered.
    Event<> OnConnected;
    /// Logged in, and free to join a lobby or a room; also after leaving a room.
    Event<> OnConnectedToMaster;
    Event<DisconnectCause> OnDisconnected;

    Event<> OnJoinedLobby;
    Event<> OnLeftLobby;
    /// The whole list, each time it changes.
    Event<const std::vector<RoomListing>&> OnRoomList;

    /// Followed by `OnJoinedRoom`.
    Event<> OnCreatedRoom;
    Event<> OnJoinedRoom;
    /// For joining and for creating: a code such as `kRoomClosed`, and its meaning in words.
    Event<int, const std::string&> OnJoinFailed;
    /// Only after `LeaveRoom`. A connection that ends raises `OnDisconnected` alone.
    Event<> OnLeftRoom;

    Event<Player&> OnPlayerEntered;
    /// Once when a player turns inactive, and again on removal. The player's views change hands only afterwards.
    Event<Player&> OnPlayerLeft;
    /// With the new master. When the old one leaves, this comes before `OnPlayerLeft`.
    Event<Player&> OnMasterSwitched;
    /// These two list only the keys that were written.
    Event<const Properties&> OnRoomPropertiesChanged;
    Event<Player&, const Properties&> OnPlayerPropertiesChanged;

    Event<const RoomEvent&> OnEvent;

    // On every client, for all views.
    /// With the player who asks.
    Event<View&, Player&> OnOwnershipRequested;
    /// With the previous owner, which is empty for the room. On the sender too it waits for the server's word.
    Event<View&, Ref<Player>> OnOwnershipTransferred;
    /// With the player whose transfer was refused.
    Event<View&, Player&> OnOwnershipFailed;
};

}  // namespace atrium::relay

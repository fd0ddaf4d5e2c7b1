/*
 * Brings the client into a room by following the relay's events: connected, then in the lobby,
 * then a room list, then a join. Each handler starts the next step, and a step that fails leads to
 * creating a room instead. Enabling enters this chain at the point that the client has already
 * reached, and disabling leaves it.
 */
#include "world/interaction/buttons/BasicJoin.h"

#include "platform/base/Random.h"
#include "platform/relay/Client.h"

namespace atrium::interaction {

void BasicJoin::OnEnable() {
    auto& events = relay::RelayEvents::Current();
    events.OnConnectedToMaster.Add(this, &BasicJoin::_joinRandom);
    events.OnRoomList.Add(this, &BasicJoin::_onRoomList);
    // Also covers a room that filled up or closed between the list and the join.
    events.OnJoinFailed.Add(this, [this](int, const std::string&) { _onJoinRandomFailed(); });
    events.OnJoinedRoom.Add(this, &BasicJoin::_onJoinedRoom);
    relay::Client& client = relay::Client::Current();
    // The handlers are added before this, so that no event of the connection is missed. A client
    // that is connected but not yet ready needs no call here: OnConnectedToMaster carries on.
    if (client.InRoom()) return;
    if (client.IsReady()) {
        _joinRandom();
    } else if (!client.IsConnected() && !client.settings.server.empty()) {
        client.Connect();
    }
}

void BasicJoin::OnDisable() {
    relay::RelayEvents::Current().OnConnectedToMaster.RemoveAll(this);
    relay::RelayEvents::Current().OnRoomList.RemoveAll(this);
    relay::RelayEvents::Current().OnJoinFailed.RemoveAll(this);
    relay::RelayEvents::Current().OnJoinedRoom.RemoveAll(this);
    _waitsForList = false;
}

// The lobby's list says which rooms are open.
void BasicJoin::_joinRandom() {
    relay::Client& client = relay::Client::Current();
    if (client.InRoom()) return;
    // In the lobby already, no request is made and the next list to arrive is used.
    _waitsForList = true;
    if (!client.InLobby() && !client.JoinLobby()) _onJoinRandomFailed();
}

void BasicJoin::_onRoomList(const std::vector<relay::RoomListing>& rooms) {
    // Only the first list after a request counts; later ones would otherwise each start another
    // join.
    if (!std::exchange(_waitsForList, false)) return;
    std::vector<const relay::RoomListing*> open;
    for (const relay::RoomListing& room : rooms) {
        // A limit of 0 means no limit. With a limit of 8, a room of 7 is kept and a room of 8 is
        // skipped.
        if (room.open && (room.maxPlayers == 0 || room.playerCount < room.maxPlayers)) open.push_back(&room);
    }
    if (open.empty()) return _onJoinRandomFailed();
    // Relies on Range leaving out its upper end: with three open rooms the index must be 0, 1 or
    // 2. The pointers lead into `rooms`, so they must not outlive this call.
    const relay::RoomListing& chosen = *open[size_t(Random::Current().Range(0, int(open.size())))];
    if (!relay::Client::Current().JoinRoom(chosen.name)) _onJoinRandomFailed();
}

void BasicJoin::_onJoinRandomFailed() {
    Log::Info("No room to join at random, so a new one is made: {}", roomName);
    relay::Client::Current().CreateRoom(roomName, {.maxPlayers = kMaxPlayers});
}

void BasicJoin::_onJoinedRoom() {
    relay::Client& client = relay::Client::Current();
    client.Me().SetProperty("PlayerColor", Random::Current().Range(0.f, 1.f));
    if (Ref<relay::Room> room = client.CurrentRoom()) roomProperties = room->GetProperties();
    if (!roomProperties.Contains("Configuration")) roomProperties["Configuration"] = 0;
}

}  // namespace atrium::interaction

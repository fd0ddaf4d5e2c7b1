#pragma once

#include "platform/relay/RelayEvents.h"
#include "platform/scene/Component.h"

namespace atrium::interaction {

/// For trying shared things without the app's lobby: joins any open room, or else makes one. Once in, the player
/// gets a colour, and the room's configuration is taken as 0 when it has none.
class BasicJoin : public scene::Component {
public:
    static constexpr int kMaxPlayers = 8;

    std::string roomName = "Developer";
    /// This client's copy of the room's properties, with what it assumes.
    relay::Properties roomProperties;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(roomName); }

private:
    void OnEnable() override;
    void OnDisable() override;
    void _joinRandom();
    void _onRoomList(const std::vector<relay::RoomListing>& rooms);
    void _onJoinRandomFailed();
    void _onJoinedRoom();

    bool _waitsForList = false;
};

}  // namespace atrium::interaction

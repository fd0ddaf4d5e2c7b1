#pragma once

#include <functional>

#include "world/room/sync/RoomBehaviour.h"

namespace atrium::room {

/// Replaces a master that has stopped answering, long before the room service would. Every client publishes a
/// heartbeat and watches the others'; the room keeps an elected secondary, who takes over.
class PhotonHostMigration : public RoomBehaviour {
public:
    struct PlayerData {
        bool isBlocked = false, isActive = true, isMaster = false, isServer = false, isPc = false;
        /// In milliseconds: the last heartbeat on the server's clock, its age, and the round trip.
        int lastUpdate = 0, delta = 0, ping = 0;
        std::string nick;
    };
    using PlayerTable = OrderedMap<int, PlayerData>;

    /// The ages of a heartbeat, in milliseconds, beyond which its client is blocked, and timed out.
    int clientActiveTimeoutValue = 800;
    int clientMigrateTimeoutValue = 3000;
    float heartBeatRate = 0.5f;

    /// Every client whose heartbeat was seen, by actor number; and the same in the order of the last election.
    PlayerTable ActivePlayerDict, SortedPlayerDict;
    /// The heartbeat's properties, written anew for every send.
    relay::Properties lifetimeData;

    /// Without a player: the secondary, or else the first active player who is neither master nor local.
    static void SetMasterClient(Ref<relay::Player> player = {});
    static void KickOutPlayer(const relay::Player& player);
    /// The secondary that a ranking names: its first player who answers, is not blocked, has a number that the
    /// room can keep and `mayTakeOver`; else 0.
    static int Elect(const PlayerTable& ranked, const std::function<bool(int actor)>& mayTakeOver);

    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(clientActiveTimeoutValue, clientMigrateTimeoutValue, heartBeatRate);
    }

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPause(bool paused) override;
    void OnJoinedRoom() override;
    void OnLeftRoom() override;
    void OnPlayerEnteredRoom(relay::Player& player) override;
    void OnPlayerLeftRoom(relay::Player& player) override;
    void OnMasterClientSwitched(relay::Player& master) override { _resetSecondary(); }

    void _sendHeartbeat();
    void _onHeartbeat(relay::Player& player, const relay::Properties& changes);
    void _checkClients();
    void _checkClient(int actor, PlayerData& data);
    void _giveUpOn(PlayerData& data);
    void _elect();
    void _resetSecondary();
    void _readSecondary();
    Task<> _readSecondaryOnceJoined();
    void _onRoomPropertiesChanged(const relay::Properties& changes);

    /// This client runs the desktop build.
    bool _isPc = false;
    /// The secondary's actor number as last read from the room; 0 for none.
    uint8_t _currentSecondary = 0;
};

}  // namespace atrium::room

#pragma once

#include <fstream>

#include "platform/base/Value.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::room_flow {

/// A client's own health, as the player property "PST" carries it.
struct PhotonPlayerStatsObject {
    uint8_t Id = 0;
    std::string User, Device;
    uint8_t Ping = 0, Fps = 0;
    int FreeMemory = 0;
    uint8_t Cpu = 0, Battery = 0;
    int MessagesIn = 0, MessagesOut = 0, TrafficIn = 0, TrafficOut = 0, TotalTraffic = 0;
    uint8_t VoicePacketLoss = 0;
    std::string AppVersion, BuildNumber, Country, City;
    bool IsMasterClient = false;
    std::string RoomsListening, RoomsSending;

    /// The 21 elements of "PST", in their order.
    Value::Array GetData() const;
    /// Reads such an array back; an older sender's shorter one fills what it holds, group by group.
    void SetData(const Value::Array& data);
    void ListFields(Fields& fields);
};

/// The room's content and every player's record, as the listing writes them.
struct PhotonSessionStatsObject {
    int ServerTime = 0;
    uint8_t PlayerCountSession = 0;
    int Stickies = 0, Strokes = 0, Medias = 0, Primitives = 0, Icons = 0;
    std::vector<PhotonPlayerStatsObject> PlayerStatsList;
    void ListFields(Fields& fields);
};

/// Publishes this client's record every so often once started. Nothing in the app starts it.
class PhotonPlayerStats : public room::RoomBehaviour {
public:
    static constexpr const char* PLAYER_STATS_ID = "PST";
    PhotonPlayerStatsObject stats;
    /// Divides the counts of messages and traffic.
    float updateInterval = 2.5f;

    /// Waits for the room, then records 5 s later and every 30 s.
    Task<> _init();
    void _updateStats();

private:
    float _updateRate = 30;
    int _totalTraffic = 0;
};

/// Collects the records of all players with the room's content; with local logging on, as JSON lines in a file.
class PhotonPlayerStatsListing : public room::RoomBehaviour {
public:
    bool enableLogging = true, allowRemoteLogging = true;

    PhotonSessionStatsObject _reportStats();
    void _seupLocalLogging();
    void _stopLogging();
    void Dispose() { _stopLogging(); }
    bool _allowLocalLogging = false;

private:
    void OnDestroy() override {
        if (enableLogging) _stopLogging();
    }
    void OnLeftRoom() override { CancelCalls("_reportStats"); }

    std::ofstream _streamWriter;
};

void RegisterPlayerStats();

}  // namespace atrium::room_flow

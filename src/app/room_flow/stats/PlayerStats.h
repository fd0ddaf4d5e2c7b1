#pragma once

#include <fstream>

#include "foundation/model/config/BuildVersion.h"
#include "platform/base/Value.h"
#include "platform/voip/VoiceSession.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::drawing {
class VRDrawManager;
}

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
    /// The app version and build number of the record.
    const model::BuildVersion* buildInfo = nullptr;
    PhotonPlayerStatsObject stats;
    /// Divides the counts of messages and traffic.
    float updateInterval = 2.5f;

    /// Waits for the room, then records 5 s later and every 30 s.
    Task<> _init();
    void _updateStats();

private:
    void OnDestroy() override { CancelCalls("_updateStats"); }
    void _readVoice();

    float _updateRate = 30;
    Ref<voip::VoiceSession> _comms;
    Ref<voip::VoicePlayerState> _voicePlayerState;
    int _totalTraffic = 0;
};

/// What a remote log of the listing would carry. Nothing sends it.
class PhotonPlayerStatsListingAPI {
public:
    /// Milliseconds; 0 takes the network time when the record comes.
    explicit PhotonPlayerStatsListingAPI(double timestamp = 0) : _timestamp(timestamp) {}

    void SetContent(const std::string& roomName, const PhotonSessionStatsObject& content);
    const std::string& Json() const { return _json; }
    const std::string& Company() const { return _company; }
    const std::string& RoomName() const { return _roomName; }
    double Timestamp() const { return _timestamp; }

private:
    PhotonSessionStatsObject _content;
    std::string _json, _roomName;
    double _timestamp = 0;
    std::string _company;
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
    /// Made by nobody in this app: with one, each listing is handed to it.
    std::unique_ptr<PhotonPlayerStatsListingAPI> _statsListingAPI;

private:
    void OnDestroy() override {
        CancelCalls("_reportStats");
        if (enableLogging) _stopLogging();
    }
    void OnQuit() override {
        if (enableLogging) _stopLogging();
    }
    void OnLeftRoom() override { CancelCalls("_reportStats"); }

    float _delay = 30;
    Ref<drawing::VRDrawManager> _vrDrawManager;
    std::ofstream _streamWriter;
};

void RegisterPlayerStats();

}  // namespace atrium::room_flow

/*
 * Gathers a client's own figures on network, device and voice, publishes them as a property of its
 * relay player, and reads such properties back into one report on the room. `_init` waits for a
 * room and then has `_updateStats` repeat; each run refreshes `stats`, sends it through `GetData`
 * and restarts the traffic count. On the reading side `_reportStats` takes the arrays of the
 * room's players through `SetData`, adds counts of the scene's content, and passes the result to a
 * log file and to `_statsListingAPI` where these are on.
 */
#include "app/room_flow/stats/PlayerStats.h"

#include <algorithm>

#include "foundation/core/device/DeviceInfo.h"
#include "foundation/core/diagnostics/DebugInfo.h"
#include "foundation/model/config/BuildVersion.h"
#include "foundation/model/wire/Vocabulary.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/App.h"
#include "platform/base/Json.h"
#include "platform/base/Memory.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/relay/Client.h"
#include "platform/relay/Room.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "tools/drawing/lines/VRDrawManager.h"
#include "tools/drawing/notes/ToolSticky.h"
#include "tools/media/spawn/MediaNodeSpawnItem.h"
#include "tools/room_tools/shapes/ShapeItem.h"
#include "world/room/device/DeviceStatusManager.h"

namespace atrium::room_flow {

namespace {

// Saturates instead of wrapping: a ping of 300 becomes 255, where a bare cast would give 44, and
// -1 becomes 0.
uint8_t Byte(int value) {
    return uint8_t(std::clamp(value, 0, 255));
}

constexpr double kMiB = 1048576;

// A set iterates in order, so the same names give the same text, one per line.
std::string Sorted(const std::set<std::string>& names) {
    return Join(std::vector(names.begin(), names.end()), "\n");
}

}  // namespace

// The position is the only key: `SetData` reads by index, so an element moved or inserted here
// would land in another field at the receiver. New ones belong at the end. `ListFields` has its
// own order, which does not affect this one.
Value::Array PhotonPlayerStatsObject::GetData() const {
    return {int64_t(Id),
            int64_t(Ping),
            int64_t(Fps),
            int64_t(VoicePacketLoss),
            Country,
            City,
            int64_t(MessagesIn),
            int64_t(MessagesOut),
            int64_t(TrafficIn),
            int64_t(TrafficOut),
            AppVersion,
            BuildNumber,
            User,
            IsMasterClient,
            Device,
            int64_t(FreeMemory),
            int64_t(Cpu),
            int64_t(Battery),
            RoomsListening,
            RoomsSending,
            int64_t(TotalTraffic)};
}

void PhotonPlayerStatsObject::SetData(const Value::Array& data) {
    const auto number = [&](size_t i) { return int(data[i].ToInt64()); };
    // The groups end at 6, 10, 14, 20 and 21 elements, and an incomplete one is skipped whole:
    // with 16 elements everything up to `IsMasterClient` is read, while `Device` and `FreeMemory`
    // keep their old values although theirs are there. Below 6 nothing changes.
    if (data.size() < 6) return;
    Id = Byte(number(0));
    Ping = Byte(number(1));
    Fps = Byte(number(2));
    VoicePacketLoss = Byte(number(3));
    Country = data[4].AsText();
    City = data[5].AsText();
    if (data.size() >= 10) {
        MessagesIn = number(6);
        MessagesOut = number(7);
        TrafficIn = number(8);
        TrafficOut = number(9);
    }
    if (data.size() >= 14) {
        AppVersion = data[10].AsText();
        BuildNumber = data[11].AsText();
        User = data[12].AsText();
        IsMasterClient = data[13].AsBool();
    }
    if (data.size() >= 20) {
        Device = data[14].AsText();
        FreeMemory = number(15);
        Cpu = Byte(number(16));
        Battery = Byte(number(17));
        RoomsListening = data[18].AsText();
        RoomsSending = data[19].AsText();
    }
    if (data.size() >= 21) TotalTraffic = number(20);
}

void PhotonPlayerStatsObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(Id, User, Device, Ping, Fps, FreeMemory, Cpu, Battery, MessagesIn, MessagesOut, TrafficIn, TrafficOut,
                  TotalTraffic, VoicePacketLoss, AppVersion, BuildNumber, Country, City, IsMasterClient, RoomsListening,
                  RoomsSending);
}

void PhotonSessionStatsObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(ServerTime, PlayerCountSession, Stickies, Strokes, Medias, Primitives, Icons, PlayerStatsList);
}

Task<> PhotonPlayerStats::_init() {
    while (!relay::Client::Current().InRoom()) co_await NextFrame();
    if (!_comms) _comms = voip::VoiceSession::Current();
    // Actor numbers from 255 up all become 255, so `Id` tells players apart only below that.
    stats.Id = Byte(relay::Client::Current().Me().ActorNumber());
    // Read this once: if the time service has no data by now, country and city stay as they were.
    if (const auto& time = session::SessionManager::Current().TimeSyncService; time && time->HasData()) {
        stats.Country = time->Data().Country;
        stats.City = time->Data().City;
    }
    CallEvery("_updateStats", 5, _updateRate, {this, &PhotonPlayerStats::_updateStats});
    // Drops what joining sent and received, so the first record counts from here.
    relay::Client::Current().traffic = {};
}

void PhotonPlayerStats::_updateStats() {
    relay::Client& client = relay::Client::Current();
    // The floor of 1 ms avoids a division by zero; a delta of 0 gives about 1000, which `Byte`
    // cuts to 255.
    stats.Fps = Byte(int(1 / std::max(Time::SmoothDelta(), 1e-3f)));
    stats.Ping = Byte(client.RoundTripTime());
    if (!buildInfo) buildInfo = &model::BuildVersion::Instance();
    stats.AppVersion = buildInfo->AppVersion;
    stats.BuildNumber = buildInfo->BuildNumber;
    stats.IsMasterClient = client.IsMaster();
    stats.Device = core::DeviceInfo::DeviceName();
    // Stands when there is no device manager; with one, a level of 0.5 gives 50.
    stats.Battery = 100;
    const bool isDebug = App::Current().Options().isDebugBuild;
    if (const auto& device = room::DeviceStatusManager::Instance()) {
        stats.Battery = Byte(int(device->BatterLevel() * 100));
        if (isDebug) {
            Log::Info("system memory:{} used: {} free: {} battery: {:.3f}", core::DebugInfo::SystemMemory(),
                      core::DebugInfo::UsedMemory(), core::DebugInfo::FreeMemory(), device->BatterLevel());
        }
    }
    if (isDebug) {
        const MemoryUse memory = MemoryUse::Read();
        Log::Info("TotalAllocated:{} TotalReserved:{} GetMonoHeapSizeLong:{} MonoUsedSize:{}",
                  TruncateToInt(double(memory.heapUsed) / kMiB), TruncateToInt(double(memory.resident) / kMiB),
                  TruncateToInt(double(memory.heapUsed + memory.heapFree) / kMiB),
                  TruncateToInt(double(memory.heapUsed) / kMiB));
    }
    stats.FreeMemory = core::DebugInfo::FreeMemory();
    stats.Cpu = 50;
    // `User` keeps what it had until this object's view has an owner that carries the owner name
    // property.
    if (const Ref<relay::View>& view = GetView();
        view && view->Owner() && view->Owner()->GetProperties().Find(model::player_key::kOwnerName)) {
        if (const auto& user = session::SessionManager::Current().UserObject) stats.User = user->user;
    }
    _readVoice();
    // One copy serves all four figures. At the default `updateInterval` of 2.5, 100 messages give
    // 40, and 10240 bytes give 10 KiB and then 4; fractions are cut off.
    const relay::Traffic traffic = client.traffic;
    stats.MessagesIn = int(float(traffic.messagesIn) / updateInterval);
    stats.MessagesOut = int(float(traffic.messagesOut) / updateInterval);
    stats.TrafficIn = int(float(traffic.bytesIn / 1024) / updateInterval);
    stats.TrafficOut = int(float(traffic.bytesOut / 1024) / updateInterval);
    _totalTraffic += stats.TrafficIn + stats.TrafficOut;
    stats.TotalTraffic = _totalTraffic;
    if (client.InRoom()) client.Me().SetProperty(PLAYER_STATS_ID, stats.GetData());
    // Cleared last, so that the next run counts only what comes after this one.
    client.traffic = {};
}

void PhotonPlayerStats::_readVoice() {
    if (!_comms) return;
    // Tried again on each run until the session has a local name and yields a player, then kept.
    if (!_voicePlayerState && !_comms->LocalName().empty()) _voicePlayerState = _comms->LocalPlayer();
    if (!_voicePlayerState) return;
    // Without a measurement the last loss stays; 0.25 gives 25.
    if (const std::optional<float> loss = _voicePlayerState->PacketLoss())
        stats.VoicePacketLoss = Byte(int(*loss * 100));
    if (App::Current().Options().isDebugBuild) {
        stats.RoomsListening = Sorted(_voicePlayerState->Rooms());
        stats.RoomsSending = Sorted(_voicePlayerState->SpeakingChannels());
    }
}

void PhotonPlayerStatsListingAPI::SetContent(const std::string& roomName, const PhotonSessionStatsObject& content) {
    // 0 means unset: the first call takes the time and later ones keep it, so `Timestamp` marks
    // the first listing, not the latest.
    if (_timestamp == 0) _timestamp = session::SessionManager::Current().TimeSyncService->UtcTotalMilliseconds();
    const auto& account = session::SessionManager::Current().AccountObject;
    _company = account && !account->company.empty() ? account->company : "undefined";
    _roomName = roomName;
    _content = content;
    _json = WriteJson(ToValue(content));
}

// Works outside a room too: the player count is 0, the room's name empty and the player list
// empty, while the scene's content is still counted.
PhotonSessionStatsObject PhotonPlayerStatsListing::_reportStats() {
    PhotonSessionStatsObject session;
    relay::Client& client = relay::Client::Current();
    session.ServerTime = int(client.ServerTime());
    const Ref<relay::Room> room = client.CurrentRoom();
    session.PlayerCountSession = room ? Byte(room->PlayerCount()) : 0;
    session.Stickies = int(scene::FindAll<drawing::ToolSticky>().size());
    session.Medias = int(scene::FindAll<media::MediaNodeSpawnItem>().size());
    session.Primitives = int(scene::FindAll<room_tools::PrimitiveItem>().size());
    session.Icons = int(scene::FindAll<room_tools::IconItem>().size());
    if (!_vrDrawManager) _vrDrawManager = scene::FindFirst<drawing::VRDrawManager>(scene::Search::All);
    session.Strokes = _vrDrawManager ? int(_vrDrawManager->LineStorageDict.size()) : 0;
    if (room) {
        for (const Ref<relay::Player>& player : room->Players()) {
            const Value* found = player->GetProperties().Find(PhotonPlayerStats::PLAYER_STATS_ID);
            // Players who have not published a record are passed over, so `PlayerStatsList` can be
            // shorter than `PlayerCountSession`.
            if (!found || !found->Is(Value::Kind::Array)) continue;
            PhotonPlayerStatsObject record;
            record.SetData(found->AsArray());
            session.PlayerStatsList.push_back(std::move(record));
        }
    }
    // The first report that needs the file opens it. Each report is one line with a comma after
    // it, so the file as a whole is not a JSON array; `std::endl` flushes each line at once.
    if (_allowLocalLogging) {
        if (!_streamWriter.is_open()) _seupLocalLogging();
        _streamWriter << WriteJson(ToValue(session)) << "," << std::endl;
    }
    if (_statsListingAPI) _statsListingAPI->SetContent(room ? room->Name() : "", session);
    return session;
}

void PhotonPlayerStatsListing::_seupLocalLogging() {
    const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    const std::string name = room ? room->Name() : "";
    // The day comes before the month in the name. The room is the one at opening: after a change
    // of room, reports go on into the same file until `_stopLogging`.
    const auto path =
        App::Current().DataFolder() / fmt::format("{}_{}.txt", Time::LocalNow().Format("yyyy-dd-M--HH-mm-ss"), name);
    _streamWriter.open(path);
}

// Can be called repeatedly, as by `OnQuit` and then `OnDestroy`. With local logging still on, the
// next report opens a new file.
void PhotonPlayerStatsListing::_stopLogging() {
    if (_streamWriter.is_open()) _streamWriter.close();
}

void RegisterPlayerStats() {
    scene::RegisterComponent<PhotonPlayerStats>("PhotonPlayerStats");
    scene::RegisterComponent<PhotonPlayerStatsListing>("PhotonPlayerStatsListing");
}

}  // namespace atrium::room_flow

/*
 * Keeps the room supplied with a working master. Clients publish heartbeats as player properties,
 * and each client collects them in `ActivePlayerDict` and judges their age every second. A
 * secondary master, named in a room property, is elected from that table in advance and takes over
 * when the master falls silent. Resetting the property to `kNobody` is what opens a new election.
 * A master that is paused hands over by itself, and leaving or losing the room stops the timers
 * and empties the tables.
 */
#include "world/room/migration/PhotonHostMigration.h"

#include <algorithm>

#include "foundation/model/wire/Vocabulary.h"
#include "foundation/session/SessionManager.h"
#include "foundation/view/analytics/Analytics.h"
#include "platform/base/App.h"
#include "platform/relay/Client.h"
#include "world/room/Connection.h"

namespace atrium::room {

using relay::Client;
using relay::Player;
namespace player_key = model::player_key;

namespace {

// Seconds. A client that has just joined is busy loading, so it is neither judged nor judges at first.
constexpr float kFirstHeartbeat = 10, kFirstJudgement = 20;
constexpr float kCheckPeriod = 1, kElectionPeriod = 5;
/// After this, a newcomer has shown whether it would be the better secondary.
constexpr float kNewcomerProbation = 60;

// Also the value that is written to the room to ask for an election.
constexpr int kNobody = 0;
/// The room keeps the secondary's number in one byte.
constexpr int kLastElectableActor = 255;

// Reads the room itself, whereas `_currentSecondary` is this client's copy. A missing property, or
// one of another type, counts as nobody.
int Secondary() {
    Ref<relay::Room> room = Client::Current().CurrentRoom();
    const Value actor = room ? room->Property(model::room_key::kSecondaryMaster) : Value();
    return actor.Is(Value::Kind::Byte) ? actor.AsByte() : kNobody;
}

void SetSecondary(int actor) {
    // The cast matters: readers accept the property only as a byte. There must be a room, which
    // both callers check first.
    Client::Current().CurrentRoom()->SetProperty(model::room_key::kSecondaryMaster, uint8_t(actor));
}

bool CanTakeOver(const Ref<Player>& player) {
    return player && !player->IsInactive() && !player->IsMaster();
}

// The secondary has precedence; failing that, the first other player who can take over is chosen.
// The result is null if there is none.
Ref<Player> PreferredMaster(const relay::Room& room) {
    if (Ref<Player> secondary = room.FindPlayer(Secondary()); CanTakeOver(secondary)) return secondary;
    const std::vector<Ref<Player>> others = room.OtherPlayers();
    const auto found = std::ranges::find_if(others, CanTakeOver);
    return found == others.end() ? nullptr : *found;
}

bool IsVerbose() {
    const auto& config = session::SessionManager::Current().SessionConfig;
    return config && config->Debug;
}

}  // namespace

void PhotonHostMigration::SetMasterClient(Ref<Player> player) {
    Ref<relay::Room> room = Client::Current().CurrentRoom();
    if (!room) return;
    if (!player) player = PreferredMaster(*room);
    // With no candidate, the master stays as it is.
    if (player) room->SetMaster(*player);
    // A client that is being paused sends nothing later.
    Client::Current().Flush();
}

void PhotonHostMigration::KickOutPlayer(const Player& player) {
    if (Ref<relay::Room> room = Client::Current().CurrentRoom()) room->Kick(player);
}

void PhotonHostMigration::OnStart() {
    _isPc = App::Current().Options().system != OperatingSystem::Android;
    lifetimeData = {{player_key::kHeartbeat, 0}, {player_key::kPing, 0}};
    _readSecondaryOnceJoined();
}

Task<> PhotonHostMigration::_readSecondaryOnceJoined() {
    // The component may start before the room is joined, so the first reading waits for that.
    co_await Until([] { return Connection::IsConnectedJoined(); });
    _readSecondary();
}

void PhotonHostMigration::OnEnable() {
    RoomBehaviour::OnEnable();
    auto& events = relay::RelayEvents::Current();
    events.OnPlayerPropertiesChanged.Add(this, &PhotonHostMigration::_onHeartbeat);
    events.OnRoomPropertiesChanged.Add(this, &PhotonHostMigration::_onRoomPropertiesChanged);
    // A lost connection gets the same cleanup as leaving the room.
    events.OnDisconnected.Add(this, &PhotonHostMigration::OnLeftRoom);
}

void PhotonHostMigration::OnDisable() {
    auto& events = relay::RelayEvents::Current();
    events.OnPlayerPropertiesChanged.Remove(this, &PhotonHostMigration::_onHeartbeat);
    events.OnRoomPropertiesChanged.Remove(this, &PhotonHostMigration::_onRoomPropertiesChanged);
    events.OnDisconnected.Remove(this, &PhotonHostMigration::OnLeftRoom);
    RoomBehaviour::OnDisable();
}

void PhotonHostMigration::OnJoinedRoom() {
    ActivePlayerDict.clear();
    Client::Current().Me().SetProperties({{player_key::kServer, false}, {player_key::kDesktop, _isPc}});
    CallEvery("CheckClients", kFirstJudgement, kCheckPeriod, {this, &PhotonHostMigration::_checkClients});
    // Heartbeats begin 10 s before the first judgement, so the table has entries by the time it is
    // used.
    CallEvery("Heartbeat", kFirstHeartbeat, heartBeatRate, {this, &PhotonHostMigration::_sendHeartbeat});
    CallEvery("Elect", kFirstJudgement, kElectionPeriod, {this, &PhotonHostMigration::_elect});
    _readSecondary();
}

void PhotonHostMigration::_readSecondary() {
    Ref<relay::Room> room = Client::Current().CurrentRoom();
    const Value actor = room ? room->Property(model::room_key::kSecondaryMaster) : Value();
    // A property that is missing or not a byte leaves the last known secondary in place.
    if (actor.Is(Value::Kind::Byte)) _currentSecondary = actor.AsByte();
}

void PhotonHostMigration::_onRoomPropertiesChanged(const relay::Properties&) {
    _readSecondary();
}

void PhotonHostMigration::OnLeftRoom() {
    CancelCalls();
    ActivePlayerDict.clear();
    SortedPlayerDict.clear();
}

void PhotonHostMigration::OnPlayerEnteredRoom(Player&) {
    // Emptying the post after the probation makes `_elect` choose again, now with the newcomer's
    // ping in the table.
    CallAfter("ResetSecondary", kNewcomerProbation, {this, &PhotonHostMigration::_resetSecondary});
}

void PhotonHostMigration::OnPlayerLeftRoom(Player& player) {
    ActivePlayerDict.Remove(player.ActorNumber());
    // The post is emptied whoever left, and the next election fills it from those who remain.
    _resetSecondary();
}

void PhotonHostMigration::OnPause(bool paused) {
    if (!paused || !Client::Current().IsMaster()) return;
    // The count includes this client, so below 2 there is nobody to hand over to.
    if (Connection::ActivePlayerCount() < 2) {
        return Log::Info("OnApplicationPause Master Switch Start skipped because nobody else in room");
    }
    Log::Info("OnApplicationPause Master Switch Start : True");
    SetMasterClient();
    if (auto& analytics = view::Analytics::Instance()) analytics->ReportMasterClientSwitch("pause");
}

void PhotonHostMigration::_sendHeartbeat() {
    Client& client = Client::Current();
    if (!client.InRoom()) return;
    // The server's clock is used so that other clients can work out the age without comparing
    // local clocks.
    lifetimeData[player_key::kHeartbeat] = client.ServerTimestamp();
    lifetimeData[player_key::kPing] = client.RoundTripTime();
    client.Me().SetProperties(lifetimeData);
}

void PhotonHostMigration::_onHeartbeat(Player& player, const relay::Properties& changes) {
    if (!changes.Contains(player_key::kHeartbeat) && !changes.Contains(player_key::kPing)) return;
    // Read from the player rather than from the changes, which may hold just one of the two
    // values.
    const Value time = player.Property(player_key::kHeartbeat), ping = player.Property(player_key::kPing);
    if (!time.Is(Value::Kind::Int32) || !ping.Is(Value::Kind::Int32)) return;

    const bool isNew = !ActivePlayerDict.Contains(player.ActorNumber());
    PlayerData& data = ActivePlayerDict[player.ActorNumber()];
    data.lastUpdate = time.AsInt32();
    // Counted from the server's clock, for a newcomer too: its heartbeat's own time is no age.
    data.delta = WrappingDifference(Client::Current().ServerTimestamp(), data.lastUpdate);
    data.ping = ping.AsInt32();
    // Later heartbeats renew only the time, the age and the ping. `_checkClient` keeps `isMaster`
    // and `isActive` up to date.
    if (!isNew) return;
    data.isMaster = player.IsMaster();
    data.isServer = false;
    data.isPc = player.Property(player_key::kDesktop) == Value(true);
    data.isActive = !player.IsInactive();
    data.nick = player.Name();
}

void PhotonHostMigration::_checkClients() {
    if (!Client::Current().InRoom()) return;
    for (auto& [actor, data] : ActivePlayerDict) _checkClient(actor, data);
}

// Moves a player one stage per check: overdue first means blocked, and only a later check can give
// up on it. One short gap therefore does not cost a player its place as master, and a fresh
// heartbeat clears both marks.
void PhotonHostMigration::_checkClient(int actor, PlayerData& data) {
    const Client& client = Client::Current();
    const Ref<Player> player = client.CurrentRoom()->FindPlayer(actor);
    // Timestamps are 32-bit and can wrap, so a plain comparison would not do: from 2147483600 to
    // -2147483596 only 100 have passed.
    data.delta = WrappingDifference(client.ServerTimestamp(), data.lastUpdate);
    const auto inactive = [&] {
        if (IsVerbose()) Log::Error("Player became inactive: {}", actor);
        _giveUpOn(data);
    };
    // `isMaster` keeps its last value here, so a master that has vanished from the room is still
    // recognised as one.
    if (!player) return inactive();
    data.isMaster = player->IsMaster();

    if (data.delta <= clientActiveTimeoutValue) {
        data.isBlocked = false;
        data.isActive = true;
    } else if (!data.isBlocked) {
        data.isBlocked = true;
        // A silent secondary loses the post at this first stage, so that another can be elected
        // before one is needed.
        if (actor == _currentSecondary) _resetSecondary();
        if (IsVerbose()) Log::Warning("Player blocked for short time: {}", actor);
    } else if (!data.isActive) {
        // Already given up on; going further would start the takeover again with each check.
        return;
    } else if (data.delta > clientMigrateTimeoutValue) {
        _giveUpOn(data);
        if (actor == _currentSecondary && client.IsMaster()) _resetSecondary();
        if (IsVerbose()) Log::Warning("Player timed out: {}", actor);
    } else if (player->IsInactive()) {
        inactive();
    }
}

void PhotonHostMigration::_giveUpOn(PlayerData& data) {
    data.isActive = false;
    // Many clients may notice that the master is silent, but only the secondary acts, so they do
    // not compete. Called without a player, `SetMasterClient` prefers the room's secondary, which
    // is this client as long as its copy is current.
    if (data.isMaster && _currentSecondary == Client::Current().Me().ActorNumber()) SetMasterClient();
}

void PhotonHostMigration::_elect() {
    if (!Client::Current().InRoom()) return;
    // The ranking is done on a copy, which leaves the order of the live table alone.
    SortedPlayerDict = ActivePlayerDict;
    std::ranges::stable_sort(SortedPlayerDict, {},
                             [](const auto& entry) { return std::pair(!entry.second.isPc, entry.second.ping); });
    const Ref<relay::Room> room = Client::Current().CurrentRoom();
    const Value current = room->Property(model::room_key::kSecondaryMaster);
    // An election needs the byte `kNobody` in the room and at least two players; a secondary in
    // office is not replaced by a better one until it is reset.
    if (!current.Is(Value::Kind::Byte) || current.AsByte() != kNobody || room->PlayerCount() < 2) return;
    const int secondary = Elect(SortedPlayerDict, [&](int actor) { return CanTakeOver(room->FindPlayer(actor)); });
    if (secondary != kNobody) SetSecondary(secondary);
}

int PhotonHostMigration::Elect(const PlayerTable& ranked, const std::function<bool(int actor)>& mayTakeOver) {
    for (const auto& [actor, data] : ranked) {
        // An actor number above 255 would be cut when stored: 300 would become 44 and name
        // somebody else.
        if (data.isActive && !data.isBlocked && actor <= kLastElectableActor && mayTakeOver(actor)) return actor;
    }
    return kNobody;
}

void PhotonHostMigration::_resetSecondary() {
    // The room is asked as well as the copy, so clients that notice the same loss do not write
    // again once the post is seen to be empty.
    if (!Client::Current().InRoom() || _currentSecondary == kNobody || Secondary() == kNobody) return;
    SetSecondary(kNobody);
}

}  // namespace atrium::room

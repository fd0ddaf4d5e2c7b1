// How a newcomer gets the room's lines from the master, and how it rebuilds them.

#include "platform/base/ThreadTime.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/relay/Client.h"
#include "tools/drawing/lines/IVRDrawSync.h"
#include "tools/drawing/lines/NetworkVRLine.h"
#include "tools/drawing/lines/VRDrawManager.h"
#include "tools/drawing/lines/VRLine.h"
#include "world/room/parenting/VRParentContainer.h"

namespace atrium::drawing {

namespace {

/// How long one who came in waits for the master's lines, keeping the points of lines that it has not yet.
constexpr double kTransferPatience = 30;
/// How often a line's missing points are asked for, and how long each answer is awaited, before the points after them
/// are taken as they are.
constexpr int kAsks = 3;
constexpr float kAskSeconds = 2;
/// Strokes drawn at once, whose points may wait for their places.
constexpr size_t kMostLinesHeld = 64;

}  // namespace

bool VRDrawManager::IsAlreadyStored(int lineId, int playerId) const {
    const Ref<VRLine> line = FindLine(lineId);
    return line && line->playerId == playerId;
}

void VRDrawManager::ReceiveNetworkLines(std::vector<NetworkVRLine> lines) {
    Run(_receiveLines(std::move(lines)));
}

Task<> VRDrawManager::_receiveLines(std::vector<NetworkVRLine> lines) {
    ++_rebuildsRunning;
    double started = WorkSeconds();
    for (const NetworkVRLine& line : lines) {
        if (_isBeingDestroyed) break;
        _rebuildOne(line);
        if (_isRebuildTimeUp(started)) {
            co_await NextFrame();
            started = WorkSeconds();
        }
    }
    --_rebuildsRunning;
}

void VRDrawManager::ReceiveNetworkLines(Value::Array records) {
    Run(_receiveRecords(std::move(records)));
}

Task<> VRDrawManager::_receiveRecords(Value::Array records) {
    ++_rebuildsRunning;
    // The frame that read the records has had its share.
    co_await NextFrame();
    double started = WorkSeconds();
    std::set<int> sent;
    for (const Value& record : records) {
        if (_isBeingDestroyed) break;
        try {
            const NetworkVRLine line = relay::UnpackCustom<NetworkVRLine>(record);
            sent.insert(line.lineId);
            _rebuildOne(line);
        } catch (const ValueError& error) {
            Log::Warning("Dropped a line record: {}", error.what());
        }
        if (_isRebuildTimeUp(started)) {
            co_await NextFrame();
            started = WorkSeconds();
        }
    }
    if (!_isBeingDestroyed) {
        _takeBackWhatTheRoomLacks(sent);
        _endTransferWait();
    }
    --_rebuildsRunning;
}

void VRDrawManager::AwaitRoomsLines() {
    _awaitingRoomsLines.clear();
    _toTakeFromRoom.clear();
    for (const auto& [id, line] : LineStorageDict) {
        _awaitingRoomsLines.insert(id);
        if (id != _activeLineId) _toTakeFromRoom.insert(id);
    }
}

void VRDrawManager::_takeRoomsCopy(const NetworkVRLine& line) {
    const Ref<VRLine> kept = FindLine(line.lineId);
    if (!kept || !kept->line) return;
    // The points of a line that were drawn here while the link was going reached nobody else, and those drawn
    // elsewhere meanwhile never came: the master's copy is the room's. The stroke drawn here goes on reaching the
    // others, and the master may not have its newest points yet.
    const bool isBack = _toTakeFromRoom.erase(line.lineId) > 0;
    // A line that lacked points before those held here: what it has is the beginning of the copy.
    const bool lacked = _heldPoints.contains(line.lineId) && line.points.size() > size_t(kept->PointCount());
    if ((isBack || lacked) && kept->line->points != line.points) {
        Log::Info("Line {} takes the room's {} points in place of its {}", line.lineId, line.points.size(),
                  kept->PointCount());
        _takePoints(*kept, line.points);
        kept->FinishNow();
        _takenAsTheyCome.erase(line.lineId);
    }
    _releaseHeld(line.lineId);
    // What the master's copy lacks too, nobody has.
    if (_asking.contains(line.lineId) && _heldPoints.contains(line.lineId)) _goOnFromLastPoint(line.lineId);
}

void VRDrawManager::_takeBackWhatTheRoomLacks(const std::set<int>& roomsLines) {
    _toTakeFromRoom.clear();
    for (const int id : std::exchange(_awaitingRoomsLines, {})) {
        const Ref<VRLine> line = FindLine(id);
        // A line too long for a record comes alone, after the records.
        if (!line || roomsLines.contains(id) || line->PointCount() > maxNetworkPointCount) continue;
        Log::Info("Line {} never reached the room, or was taken away meanwhile", id);
        DeleteLineLocal(id);
    }
}

bool VRDrawManager::_isRebuildTimeUp(double started) const {
    return WorkSeconds() - started >= double(rebuildSecondsPerFrame);
}

void VRDrawManager::ReceiveFullLine(const NetworkVRLine& line) {
    _rebuildOne(line);
}

void VRDrawManager::_rebuildOne(const NetworkVRLine& line) {
    if (line.points.empty()) return;
    // The master takes the lines some seconds after the join: one that arrived live or was drawn here meanwhile
    // comes again, and must not be doubled under a new id.
    if (IsAlreadyStored(line.lineId, line.playerId)) return _takeRoomsCopy(line);
    const int id = AddNewLine(line.worldPosition, line.lineStartWidth, line.lineEndWidth,
                              {line.colorR, line.colorG, line.colorB, line.colorA}, line.playerId, line.lineId, false);
    if (id == kRefused) return;
    const Ref<VRLine> rebuilt = FindLine(id);
    if (!rebuilt) return;
    _takePoints(*rebuilt, line.points);
    // Finished here, within the rebuild's time, rather than all together at the end of the frame.
    if (rebuilt->playerId == LocalPlayerId()) OnLineFinished(*rebuilt);
    if (rebuilt) rebuilt->FinishNow();
    // The points of a stroke still being drawn that came before its copy.
    _releaseHeld(id);
}

void VRDrawManager::_takePoints(VRLine& line, const std::vector<Vec3>& points) {
    // The copy is its sender's, point for point. Added one by one, as a stroke's points come, a point at the line's
    // own start would be taken for none and left out: a pen let go where it was pressed ends its line there, and the
    // one who drew it and those who saw it drawn keep that point.
    if (const int left = line.SetPoints(points); left > 0)
        Log::Warning("Dropped {} points of line {} that are not finite", left, line.lineId);
}

void VRDrawManager::ReceiveLinesAsArray(const Value& data) {
    const Value::Array& players = data.At(0).AsArray();
    const Value::Array& ids = data.At(1).AsArray();
    const Value::Array& positions = data.At(2).AsArray();
    const Value::Array& startWidths = data.At(3).AsArray();
    const Value::Array& endWidths = data.At(4).AsArray();
    const Value::Array& colors = data.At(5).AsArray();
    const Value::Array& points = data.At(6).AsArray();
    const int count = data.At(7).AsInt32();
    for (size_t size : {players.size(), ids.size(), positions.size(), startWidths.size(), endWidths.size(),
                        colors.size(), points.size()}) {
        if (count < 0 || size_t(count) > size) {
            return Log::Warning("Dropped lines whose count {} exceeds one of their arrays", count);
        }
    }
    std::vector<NetworkVRLine> lines;
    for (size_t i = 0; i < size_t(count); ++i) {
        NetworkVRLine line;
        line.playerId = players[i].AsInt32();
        line.lineId = ids[i].AsInt32();
        line.worldPosition = relay::FromWire<Vec3>(positions[i]);
        line.lineStartWidth = relay::FromWire<float>(startWidths[i]);
        line.lineEndWidth = relay::FromWire<float>(endWidths[i]);
        const auto color = relay::FromWire<std::vector<float>>(colors[i]);
        if (color.size() < 4) continue;
        line.colorR = color[0], line.colorG = color[1], line.colorB = color[2], line.colorA = color[3];
        line.points = relay::FromWire<std::vector<Vec3>>(points[i]);
        line.positionCount = int(line.points.size());
        lines.push_back(std::move(line));
    }
    ReceiveNetworkLines(std::move(lines));
}

void VRDrawManager::_onPlayerJoinedNetworkLine(int actor) {
    if (!relay::Client::Current().IsMaster()) return;
    Run(_transferTo(actor));
}

void VRDrawManager::_onBecameMaster() {
    // No lines come to the master.
    _endTransferWait();
    // A master that left took with it the transfers that it still owed to those who had just come: each of the
    // others gets the lines again, and keeps only those that it lacks.
    const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    if (!room) return;
    for (const Ref<relay::Player>& player : room->OtherPlayers()) {
        if (player) Run(_transferTo(player->ActorNumber()));
    }
}

Task<> VRDrawManager::_transferTo(int actor) {
    const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    co_await Seconds(float(room ? room->PlayerCount() : 1) * 0.5f + 3);
    co_await EndOfFrame();
    const std::vector<Ref<VRLine>> lines = GetAllLines();
    // Even none are sent: one who comes back learns from them which of its lines the room lacks.
    if (!VRDrawSyncInterface) co_return;

    std::vector<NetworkVRLine> records;
    std::vector<room::ParentOrder> parenting;
    std::vector<Ref<VRLine>> longLines;
    records.reserve(lines.size());
    parenting.reserve(lines.size());
    int prepared = 0;
    for (const Ref<VRLine>& line : lines) {
        if (!line) continue;
        if (line->PointCount() > maxNetworkPointCount) {
            Log::Warning("A line is longer than the specified max Point Count, queueing it for separate sending.");
            longLines.push_back(line);
            continue;
        }
        records.emplace_back(*line);
        room::ParentOrder order = line->parentContainer ? line->parentContainer->CurrentOrder() : room::ParentOrder{};
        order.childId = line->lineId;
        order.childType = model::VRParentObjectType::Line;
        parenting.push_back(std::move(order));
        if (++prepared % transfersPerFrame == 0) co_await EndOfFrame();
    }
    if (!VRDrawSyncInterface) co_return;
    if (!longLines.empty()) Run(_sendLongLines(actor, std::move(longLines)));
    VRDrawSyncInterface->Send_NetworkLines(records, actor);
    if (VRParentSyncInterface && !parenting.empty()) VRParentSyncInterface->Send_ArrayParentUpdate(parenting, actor);
}

Task<> VRDrawManager::_sendLongLines(int actor, std::vector<Ref<VRLine>> lines) {
    co_await EndOfFrame();
    int sent = 0;
    for (const Ref<VRLine>& line : lines) {
        if (!line || !line->line || !VRDrawSyncInterface) continue;
        const NetworkVRLine record(*line);
        VRDrawSyncInterface->Send_FullLineUpdate(
            record.playerId, record.lineId, record.worldPosition, record.lineStartWidth, record.lineEndWidth,
            {record.colorR, record.colorG, record.colorB, record.colorA}, record.points, actor);
        if (line->parentContainer) line->parentContainer->OnPlayerJoined(actor);
        if (++sent % transfersPerFrame == 0) co_await EndOfFrame();
    }
}

void VRDrawManager::AwaitTransfer() {
    _heldPoints.clear();
    _transferAwaitedSince = Time::Now();
}

int VRDrawManager::HeldPointCount() const {
    int count = 0;
    for (const auto& [id, held] : _heldPoints) count += int(held.size());
    return count;
}

bool VRDrawManager::_isAwaitingTransfer() {
    if (_transferAwaitedSince < 0) return false;
    if (Time::Now() - _transferAwaitedSince <= kTransferPatience) return true;
    _endTransferWait();
    return false;
}

void VRDrawManager::_endTransferWait() {
    _transferAwaitedSince = -1;
    std::vector<int> ids;
    for (const auto& [id, held] : _heldPoints) ids.push_back(id);
    for (const int id : ids) {
        if (FindLine(id)) {
            _releaseHeld(id);
        } else if (_heldPoints.erase(id)) {
            // As they would have been without the wait.
            Log::Info("Dropped the points of line {}, which the master's lines did not bring", id);
        }
    }
}

void VRDrawManager::_parseUpdateLineAt(int lineId, int index, Vec3 position, bool lastPoint) {
    if (index < 0) return Log::Warning("Dropped a point of line {} at place {}", lineId, index);
    if (!IsFinite(position)) return Log::Warning("Dropped a point of line {} that is not finite", lineId);
    const Ref<VRLine> line = FindLine(lineId);
    if (!line) {
        // A line still being drawn that the master's lines are bringing: its points find their places once it has
        // come, the copy holding some of them already.
        if (_isAwaitingTransfer()) return _hold(lineId, index, position, lastPoint);
        return _parseUpdateLine(lineId, position, lastPoint, false);
    }
    if (_takenAsTheyCome.contains(lineId)) return _parseUpdateLine(lineId, position, lastPoint, false);
    if (!_heldPoints.contains(lineId) && !_toTakeFromRoom.contains(lineId)) {
        const int count = line->PointCount();
        if (index == count) return _parseUpdateLine(lineId, position, lastPoint, false);
        if (index < count) {
            // Here already, from the master's copy of the line.
            if (lastPoint && !line->IsLineFinished()) _finish(*line);
            return;
        }
    }
    _hold(lineId, index, position, lastPoint);
    _releaseHeld(lineId);
}

void VRDrawManager::_hold(int lineId, int index, Vec3 position, bool lastPoint) {
    auto found = _heldPoints.find(lineId);
    if (found == _heldPoints.end()) {
        if (_heldPoints.size() >= kMostLinesHeld)
            return Log::Warning("Dropped a point of line {}: too many lines wait for points", lineId);
        found = _heldPoints.try_emplace(lineId).first;
    }
    if (int(found->second.size()) > maxNetworkPointCount)
        return Log::Warning("Dropped a point of line {}: too many of its points wait", lineId);
    // A later point at the same place is the one that counts: a point at the world's origin takes no place.
    found->second[index] = {position, lastPoint};
}

void VRDrawManager::_releaseHeld(int lineId) {
    // Until the master's copy has come, nothing here knows which points it holds.
    if (_toTakeFromRoom.contains(lineId)) return;
    // Looked up afresh for each point: finishing a line may take it or its points away.
    for (;;) {
        const auto found = _heldPoints.find(lineId);
        const Ref<VRLine> line = FindLine(lineId);
        if (found == _heldPoints.end() || !line) return;
        if (found->second.empty()) return void(_heldPoints.erase(found));
        const auto [index, point] = *found->second.begin();
        const int count = line->PointCount();
        if (index > count) break;
        found->second.erase(found->second.begin());
        if (index == count) {
            _parseUpdateLine(lineId, point.position, point.lastPoint, false);
        } else if (point.lastPoint && !line->IsLineFinished()) {
            _finish(*line);
        }
    }
    // Points are missing before the rest. They were sent before this client could hear them, or before the copy
    // that it took was made. The master's copy is the room's: what it lacks, nobody has.
    if (relay::Client::Current().IsMaster()) return _goOnFromLastPoint(lineId);
    if (_asking.insert(lineId).second) Run(_askForMissing(lineId));
}

Task<> VRDrawManager::_askForMissing(int lineId) {
    struct Ends {
        VRDrawManager* manager;
        int lineId;
        ~Ends() { manager->_asking.erase(lineId); }
    } ends{this, lineId};
    const auto isLacking = [this, lineId] {
        return !_isBeingDestroyed && _heldPoints.contains(lineId) && FindLine(lineId) &&
               !_toTakeFromRoom.contains(lineId);
    };
    for (int ask = 0; ask < kAsks && isLacking(); ++ask) {
        Log::Info("Line {} lacks points before place {}; asking the master", lineId,
                  _heldPoints[lineId].begin()->first);
        if (VRDrawSyncInterface) VRDrawSyncInterface->Send_AskForLine(lineId);
        co_await Seconds(kAskSeconds);
    }
    if (isLacking()) _goOnFromLastPoint(lineId);
}

void VRDrawManager::_goOnFromLastPoint(int lineId) {
    const auto found = _heldPoints.find(lineId);
    if (found == _heldPoints.end()) return;
    // Better a line that jumps than one that stops short: the rest go on from its last point, in their order.
    const std::map<int, HeldPoint> held = std::move(found->second);
    _heldPoints.erase(found);
    const Ref<VRLine> line = FindLine(lineId);
    Log::Warning("Line {} goes on from its point {} at place {}, the points between never came", lineId,
                 line ? line->PointCount() : 0, held.empty() ? 0 : held.begin()->first);
    _takenAsTheyCome.insert(lineId);
    for (const auto& [index, point] : held) _parseUpdateLine(lineId, point.position, point.lastPoint, false);
}

void VRDrawManager::_onLineAsked(int lineId, int actor) {
    const Ref<VRLine> line = FindLine(lineId);
    if (!line || !line->line || !VRDrawSyncInterface) return;
    const NetworkVRLine record(*line);
    VRDrawSyncInterface->Send_FullLineUpdate(
        record.playerId, record.lineId, record.worldPosition, record.lineStartWidth, record.lineEndWidth,
        {record.colorR, record.colorG, record.colorB, record.colorA}, record.points, actor);
}

}  // namespace atrium::drawing

/*
 * Carries line changes between the clients of a room and hands what arrives to the draw manager.
 * Live strokes, deletions and requests for a line travel as named calls on the relay view, while
 * whole lines for one player travel as raised events whose values are read back by position. Both
 * sides of each message live here, so the order of values in a sender and its receiver must change
 * together. The class also remembers who has been master since the join, because the master's
 * copies are taken only from those actors. A manager has to be registered before events can be
 * delivered.
 */
#include "tools/drawing/lines/VRDrawSyncPhoton.h"

#include "foundation/model/wire/Vocabulary.h"
#include "platform/relay/Client.h"
#include "tools/drawing/lines/NetworkVRLine.h"
#include "tools/drawing/lines/VRDrawManager.h"

namespace atrium::drawing {

namespace events = model::PhotonEvents;

namespace {

// Each name serves both the binding and the sending side; a call reaches its method only while the
// two agree.
constexpr std::string_view kAddNewLine = "Receive_AddNewLine", kUpdateLine = "Receive_UpdateLine",
                           kUpdateLineChunk = "Receive_UpdateLineChunk", kDeleteLine = "Receive_DeleteLine",
                           kDeleteAllLines = "Receive_DeleteAllLines", kAskForLine = "Receive_AskForLine";

// Truncates rather than rounds: 0.5 gives 127 and 1 gives 255. Only the low eight bits are kept,
// so a component above 1 wraps around: 1.1 gives 280, then 24.
uint8_t ColorByte(float component) {
    return uint8_t(int(component * 255) & 0xFF);
}

// Only the one listed actor receives the event; the rest of the room does not see it.
void RaiseTo(int actor, uint8_t code, Value::Array data) {
    relay::Client::Current().Raise(code, std::move(data), {.receivers = relay::Receivers::Listed, .actors = {actor}});
}

}  // namespace

void VRDrawSyncPhoton::OnCreate() {
    Bind(std::string(kAddNewLine), &VRDrawSyncPhoton::Receive_AddNewLine);
    Bind(std::string(kUpdateLine), &VRDrawSyncPhoton::Receive_UpdateLine);
    Bind(std::string(kUpdateLineChunk), &VRDrawSyncPhoton::Receive_UpdateLineChunk);
    Bind(std::string(kDeleteLine), &VRDrawSyncPhoton::Receive_DeleteLine);
    Bind(std::string(kDeleteAllLines), &VRDrawSyncPhoton::Receive_DeleteAllLines);
    Bind(std::string(kAskForLine), &VRDrawSyncPhoton::Receive_AskForLine);
}

// Covers being enabled when the room is already joined; outside a room _noteMaster does nothing.
void VRDrawSyncPhoton::OnEnable() {
    PhotonBaseToolSync::OnEnable();
    _noteMaster();
}

void VRDrawSyncPhoton::OnJoinedRoom() {
    // Cleared before the current master is noted; the other way round the new room's master would
    // be forgotten at once.
    _mastersSinceJoin.clear();
    _noteMaster();
    if (!_drawManager || relay::Client::Current().IsMaster()) return;
    // Starts the wait and empties the held points first; lines already stored are then marked for
    // comparison with the room's copy.
    _drawManager->AwaitTransfer();
    // Only one who comes back after losing its link joins with lines here. With others there, theirs count.
    if (!_drawManager->LineStorageDict.empty()) _drawManager->AwaitRoomsLines();
}

// The new master is added and the earlier ones stay, so lines that a former master sent before the
// switch are still accepted when they arrive after it.
void VRDrawSyncPhoton::OnMasterClientSwitched(relay::Player& master) {
    _mastersSinceJoin.insert(master.ActorNumber());
    if (relay::Client::Current().IsMaster()) OnBecameMaster();
}

void VRDrawSyncPhoton::_noteMaster() {
    if (const Ref<relay::Room> room = relay::Client::Current().CurrentRoom())
        _mastersSinceJoin.insert(room->MasterActor());
}

// Accepts the room's present master and each one noted since the join. If actor 1 was master at
// the join and actor 2 took over, both pass and actor 3 does not. Asking the room as well covers a
// master not yet noted here.
bool VRDrawSyncPhoton::IsTrustedSender(int actor) const {
    const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    return (room && room->MasterActor() == actor) || _mastersSinceJoin.contains(actor);
}

void VRDrawSyncPhoton::RegisterManager(VRDrawManager& manager) {
    _drawManager = manager;
    // A location is loaded once its client is in the room: a newcomer's store awaits the master's lines from the start.
    const relay::Client& client = relay::Client::Current();
    // A store that already holds lines is left alone here, because starting the wait empties the
    // points held for them.
    if (client.InRoom() && !client.IsMaster() && manager.LineStorageDict.empty()) manager.AwaitTransfer();
}

void VRDrawSyncPhoton::Send_AddNewLine(int playerId, int lineId, Vec3 position, float startWidth, float endWidth,
                                       Color color, Targets targets) {
    if (!IsOnline()) return;
    // Four bytes in the order red, green, blue, alpha; the receiver drops a line whose colour has
    // any other length.
    const Bytes bytes{ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), ColorByte(color.a)};
    const Ref<relay::View> view = GetView();
    // With no view, or one whose id is still 0, the line goes through this client's own receiver,
    // so its colour passes through the same bytes as a sent one.
    if (!view || view->Id() == 0) return Receive_AddNewLine(playerId, lineId, position, startWidth, endWidth, bytes);
    Send(targets, kAddNewLine, playerId, lineId, position, startWidth, endWidth, bytes);
}

void VRDrawSyncPhoton::Send_UpdateLine(int lineId, Vec3 position, bool lastPoint, bool isLocalPoint, Targets targets) {
    if (!IsOnline()) return;
    const Ref<relay::View> view = GetView();
    if (!view || view->Id() == 0) return On_UpdateLine_Received(lineId, position, lastPoint, isLocalPoint);
    Send(targets, kUpdateLine, lineId, position, lastPoint, isLocalPoint);
}

// The ids may come alone, one per point, or be followed by as many places; the receiver tells the
// two forms apart by length, so dataCount counts points, not ids.
void VRDrawSyncPhoton::Send_UpdateLineChunk(const std::vector<int>& lineIds, const std::vector<Vec3>& positions,
                                            const std::vector<bool>& lastPoints, int dataCount, Targets targets) {
    if (!IsOnline()) return;
    const Ref<relay::View> view = GetView();
    if (!view || view->Id() == 0) return Receive_UpdateLineChunk(lineIds, positions, lastPoints, dataCount);
    Send(targets, kUpdateLineChunk, lineIds, positions, lastPoints, dataCount);
}

// Has no local fallback, unlike the sending of strokes: only the master's copy can fill the gap,
// so without a usable view nothing is asked.
void VRDrawSyncPhoton::Send_AskForLine(int lineId) {
    const Ref<relay::View> view = GetView();
    if (!IsOnline() || !view || view->Id() == 0) return;
    view->Call(relay::Target::Master, kAskForLine, lineId);
}

void VRDrawSyncPhoton::Send_DeleteLine(int lineId, Targets targets) {
    if (!relay::Client::Current().InRoom()) return;
    const Ref<relay::View> view = GetView();
    if (!view) return;
    if (view->Id() == 0) return On_DeleteLine_Received(lineId);
    Send(targets, kDeleteLine, lineId);
}

void VRDrawSyncPhoton::Send_DeleteAllLines(Targets targets) {
    if (!IsOnline()) return;
    const Ref<relay::View> view = GetView();
    if (!view || view->Id() == 0) return On_DeleteAllLines_Received();
    Send(targets, kDeleteAllLines);
}

// The seven values are read back by place, 0 to 6, in OnEvent. The colour goes as four floats, so
// it is not cut down to bytes as in a live stroke.
void VRDrawSyncPhoton::Send_FullLineUpdate(int playerId, int lineId, Vec3 position, float startWidth, float endWidth,
                                           Color color, const std::vector<Vec3>& points, int targetPlayer) {
    RaiseTo(targetPlayer, events::photonPaintStrokeUpdate,
            relay::Pack(playerId, lineId, position, startWidth, endWidth,
                        std::vector<float>{color.r, color.g, color.b, color.a}, points));
}

void VRDrawSyncPhoton::Send_NetworkLines(const std::vector<NetworkVRLine>& networkVrLines, int targetPlayer) {
    Value::Array records;
    records.reserve(networkVrLines.size());
    for (const NetworkVRLine& line : networkVrLines) records.push_back(relay::PackCustom(line));
    // The records are wrapped as one value, so the receiver finds the whole list at place 0. An
    // empty list is sent too, and tells a returning player that the room has none of its lines.
    RaiseTo(targetPlayer, events::photonNetworkLineUpdate, {Value(std::move(records))});
}

// Turns the lines into parallel arrays in which index i is the same line throughout. The number of
// lines goes last, at place 7, where ReceiveLinesAsArray checks it against each array's length.
void VRDrawSyncPhoton::Send_ArrayLineUpdate(const std::vector<NetworkVRLine>& lines, int targetPlayer) {
    std::vector<int> players, ids;
    std::vector<Vec3> positions;
    std::vector<float> startWidths, endWidths;
    std::vector<std::vector<float>> colors;
    std::vector<std::vector<Vec3>> points;
    for (const NetworkVRLine& line : lines) {
        players.push_back(line.playerId);
        ids.push_back(line.lineId);
        positions.push_back(line.worldPosition);
        startWidths.push_back(line.lineStartWidth);
        endWidths.push_back(line.lineEndWidth);
        colors.push_back({line.colorR, line.colorG, line.colorB, line.colorA});
        points.push_back(line.points);
    }
    RaiseTo(targetPlayer, events::photonArrayLineUpdate,
            relay::Pack(players, ids, positions, startWidths, endWidths, colors, points, int(lines.size())));
}

void VRDrawSyncPhoton::Send_LinesAsJson(const std::vector<std::string>& linesAsJson, int targetPlayer) {
    RaiseTo(targetPlayer, events::photonMultipleLinesUpdate, relay::Pack(linesAsJson));
}

void VRDrawSyncPhoton::Receive_AddNewLine(int playerId, int lineId, Vec3 position, float startWidth, float endWidth,
                                          Bytes color) {
    if (color.size() != 4) return Log::Warning("Dropped a line whose colour has {} bytes", color.size());
    // Undoes the sender's scaling; a component sent as 0.5 arrives as 127 / 255, about 0.498.
    On_AddNewLine_Received(playerId, lineId, position, startWidth, endWidth,
                           {color[0] / 255.f, color[1] / 255.f, color[2] / 255.f, color[3] / 255.f});
}

void VRDrawSyncPhoton::Receive_UpdateLine(int lineId, Vec3 position, bool lastPoint, bool isLocalPoint) {
    On_UpdateLine_Received(lineId, position, lastPoint, isLocalPoint);
}

void VRDrawSyncPhoton::Receive_UpdateLineChunk(std::vector<int> lineIds, std::vector<Vec3> positions,
                                               std::vector<bool> lastPoints, int dataCount) {
    // All three arrays must hold at least dataCount entries, since the loops below index them by
    // it; otherwise the whole chunk is dropped, not just its tail.
    if (dataCount < 0 || size_t(dataCount) > lineIds.size() || size_t(dataCount) > positions.size() ||
        size_t(dataCount) > lastPoints.size()) {
        return Log::Warning("Dropped points whose count {} exceeds one of their arrays", dataCount);
    }
    const size_t count = size_t(dataCount);
    if (count > 0 && lineIds.size() == 2 * count) {
        for (size_t i = 0; i < count; ++i)
            On_UpdateLineAt_Received(lineIds[i], lineIds[count + i], positions[i], lastPoints[i]);
        return;
    }
    for (size_t i = 0; i < count; ++i) On_UpdateLine_Received(lineIds[i], positions[i], lastPoints[i], false);
}

void VRDrawSyncPhoton::Receive_AskForLine(int lineId, relay::MessageInfo info) {
    // Mastership may have moved while the request was under way; the asker repeats it a few times,
    // so a later one can reach the new master.
    if (!relay::Client::Current().IsMaster()) return;
    On_LineAsked(lineId, info.senderActor);
}

void VRDrawSyncPhoton::Receive_DeleteLine(int lineId) {
    On_DeleteLine_Received(lineId);
}

void VRDrawSyncPhoton::Receive_DeleteAllLines() {
    On_DeleteAllLines_Received();
}

void VRDrawSyncPhoton::OnEvent(const relay::RoomEvent& event) {
    // Works as a range test, so the stroke code must stay the lowest and the record code the
    // highest of the codes handled below.
    if (event.code < events::photonPaintStrokeUpdate || event.code > events::photonNetworkLineUpdate) return;
    if (!_drawManager) return Log::Error("DrawManager not Initialized at DrawSync");
    // These two kinds bring the master's copy, which can replace points held here; the records
    // also end the wait and remove lines that the room lacks. The sender is therefore checked
    // before anything is read.
    const bool mastersOwn =
        event.code == events::photonPaintStrokeUpdate || event.code == events::photonNetworkLineUpdate;
    if (mastersOwn && !IsTrustedSender(event.info.senderActor)) {
        return Log::Warning("Dropped lines of event {} from actor {}, who is not the master", event.code,
                            event.info.senderActor);
    }
    switch (event.code) {
        case events::photonNetworkLineUpdate: {
            // Each record is read when the store comes to it, over the frames that the rebuild takes.
            return _drawManager->ReceiveNetworkLines(event.data.At(0).AsArray());
        }
        case events::photonArrayLineUpdate: return _drawManager->ReceiveLinesAsArray(event.data);
        case events::photonMultipleLinesUpdate: {
            Log::Info("Receive multiple lines full update");
            return _drawManager->ReadJsonArray(relay::FromWire<std::vector<std::string>>(event.data.At(0)), false);
        }
        case events::photonPaintStrokeUpdate: {
            NetworkVRLine line;
            line.playerId = relay::FromWire<int>(event.data.At(0));
            line.lineId = relay::FromWire<int>(event.data.At(1));
            line.worldPosition = relay::FromWire<Vec3>(event.data.At(2));
            line.lineStartWidth = relay::FromWire<float>(event.data.At(3));
            line.lineEndWidth = relay::FromWire<float>(event.data.At(4));
            const auto color = relay::FromWire<std::vector<float>>(event.data.At(5));
            // Checked before the four parts are indexed; a colour of another length drops the
            // whole line.
            if (color.size() != 4) return Log::Warning("Dropped a line whose colour has {} parts", color.size());
            line.colorR = color[0], line.colorG = color[1], line.colorB = color[2], line.colorA = color[3];
            line.points = relay::FromWire<std::vector<Vec3>>(event.data.At(6));
            // Not sent, but derived from the points that arrived, so the two agree.
            line.positionCount = int(line.points.size());
            return _drawManager->ReceiveFullLine(line);
        }
        default: return;
    }
}

}  // namespace atrium::drawing

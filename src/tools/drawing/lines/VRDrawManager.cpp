/*
 * Keeps drawn lines in a map by id and turns each request to add, extend or delete one into a
 * local change, a network message or both. Offline, a request runs here at once. Online, it runs
 * here and is sent to the others when the transport allows local execution, and is otherwise sent
 * to all. OnEnable subscribes the handlers that these requests also call, so local and received
 * changes share one path. The stroke in progress is tracked by the active line id, its group root
 * and a point count, which AddNewLine, UpdateLine and _splitCurrentSegment must keep in step.
 */
#include "tools/drawing/lines/VRDrawManager.h"

#include <charconv>
#include <cmath>

#include "foundation/core/signals/Signals.h"
#include "foundation/model/notices/SystemSoundsEnum.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/App.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Template.h"
#include "tools/drawing/lines/IVRDrawSync.h"
#include "tools/drawing/lines/MaterialUtils.h"
#include "tools/drawing/lines/NetworkVRLine.h"
#include "tools/drawing/lines/VRLine.h"
#include "world/room/parenting/VRParentContainer.h"

namespace atrium::drawing {

using scene::Node;

namespace {

constexpr std::string_view kLineShader = "Unlit DoubleSided";
constexpr int kCapVertices = 3;
/// A creation that travels through the server and never comes back frees the store again after this long.
constexpr double kCreationPatience = 5;

/// The player's number followed by the counter's digits, or nothing when that does not fit.
std::optional<int> FormLineId(int playerId, int counter) {
    // Player 3 with counter 12 gives 312. Different pairs can meet in one id, as player 1 with 23
    // and player 12 with 3 both give 123, so the caller must check the result against the store.
    const std::string digits = fmt::format("{}{}", playerId, counter);
    int id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // Digits beyond the range of int give an error, and a negative player number gives a negative
    // id. Both are refused, which leaves 0 and the negative values free for special meanings such
    // as kRefused.
    if (error != std::errc() || end != digits.data() + digits.size() || id <= 0) return {};
    return id;
}

}  // namespace

void VRDrawManager::ListFields(Fields& fields) {
    ATRIUM_FIELDS(pointPaketSize, maxLineCount, maxNetworkPointCount, jsonFileOutputPath, jsonFileInputPath,
                  VrLinePrefab, deletionsPerFrame, restoresPerFrame, transfersPerFrame, rebuildSecondsPerFrame);
}

Ref<VRDrawManager> VRDrawManager::Find() {
    return scene::FindFirst<VRDrawManager>(scene::Search::All);
}

void VRDrawManager::OnCreate() {
    if (!RegisterNetworkVRLine()) Log::Warning("Registering the custom type NetworkVRLine failed");
    const auto& quality = session::SessionManager::Current().QualitySettings;
    // A session limit of zero or less leaves the component's own maxLineCount in force.
    if (quality && quality->strokeLimit > 0) maxLineCount = quality->strokeLimit;
    _lineContainer = GetNode().AddChild("LineContainer");
    VRDrawSyncInterface = Get<IVRDrawSync>();
    VRParentSyncInterface = Get<room::IVRParentSync>();
    if (!VRParentSyncInterface) VRParentSyncInterface = GetNode().Add<room::VRParentSyncPhoton>();
    _pointUpdateQueue.reserve(size_t(pointPaketSize) + 1);
    // Twice the room of the other buffers, because _flushQueue writes the ids and then as many
    // places into this one array.
    _chunkIds.reserve(2 * (size_t(pointPaketSize) + 1));
    _chunkPositions.reserve(size_t(pointPaketSize) + 1);
    _chunkLastPoints.reserve(size_t(pointPaketSize) + 1);
    // The lookup sits in a shared registry and may be called late, so it tests its reference to
    // this component on every call. An unknown id gives an empty node.
    room::ParentLookups::Current().byType[model::VRParentObjectType::Line] = [self = Ref(this)](int id) {
        const Ref<VRLine> line = self ? self->FindLine(id) : nullptr;
        return line ? Ref<Node>(line->GetNode()) : nullptr;
    };
    tooling::SaveContributors::Current().lines = Ref<tooling::ILineStore>(this);
}

void VRDrawManager::OnEnable() {
    // Both transports are needed before anything is subscribed, and the flag keeps a second enable
    // from adding the handlers twice, which would execute each received change twice.
    if (!VRDrawSyncInterface || !VRParentSyncInterface || _subscribed) return;
    _subscribed = true;
    VRDrawSyncInterface->On_AddNewLine_Received.Add(this, &VRDrawManager::_parseAddNewLine);
    VRDrawSyncInterface->On_UpdateLine_Received.Add(this, &VRDrawManager::_parseUpdateLine);
    VRDrawSyncInterface->On_UpdateLineAt_Received.Add(this, &VRDrawManager::_parseUpdateLineAt);
    VRDrawSyncInterface->On_LineAsked.Add(this, &VRDrawManager::_onLineAsked);
    VRDrawSyncInterface->On_DeleteLine_Received.Add(this, &VRDrawManager::_parseDeleteLine);
    VRDrawSyncInterface->On_DeleteAllLines_Received.Add(this, &VRDrawManager::_parseDeleteAllLines);
    VRDrawSyncInterface->OnPlayerJoined.Add(this, &VRDrawManager::_onPlayerJoinedNetworkLine);
    VRDrawSyncInterface->OnBecameMaster.Add(this, &VRDrawManager::_onBecameMaster);
    VRParentSyncInterface->OnParentReceived.Add(this, &VRDrawManager::DelegateParseParenting);
    // Registration comes last, when the handlers above are already in place.
    VRDrawSyncInterface->RegisterManager(*this);
}

void VRDrawManager::OnDisable() {
    // Reads and clears the flag in one step, so a disable without a matching enable does nothing.
    // An event added in OnEnable needs its removal here.
    if (!std::exchange(_subscribed, false)) return;
    if (VRDrawSyncInterface) {
        VRDrawSyncInterface->On_AddNewLine_Received.RemoveAll(this);
        VRDrawSyncInterface->On_UpdateLine_Received.RemoveAll(this);
        VRDrawSyncInterface->On_UpdateLineAt_Received.RemoveAll(this);
        VRDrawSyncInterface->On_LineAsked.RemoveAll(this);
        VRDrawSyncInterface->On_DeleteLine_Received.RemoveAll(this);
        VRDrawSyncInterface->On_DeleteAllLines_Received.RemoveAll(this);
        VRDrawSyncInterface->OnPlayerJoined.RemoveAll(this);
        VRDrawSyncInterface->OnBecameMaster.RemoveAll(this);
    }
    if (VRParentSyncInterface) VRParentSyncInterface->OnParentReceived.RemoveAll(this);
}

void VRDrawManager::OnDestroy() {
    _isBeingDestroyed = true;
    auto& contributors = tooling::SaveContributors::Current();
    // Cleared only while it still points here, so that a store registered later is not thrown out
    // by the end of this one.
    if (contributors.lines.Get() == static_cast<tooling::ILineStore*>(this)) contributors.lines = nullptr;
}

int VRDrawManager::LocalPlayerId() const {
    // Without a transport the local player is 0, so lines stored under player 0 then count as this
    // client's own.
    return VRDrawSyncInterface ? VRDrawSyncInterface->GetPlayerId() : 0;
}

Ref<VRLine> VRDrawManager::FindLine(int lineId) const {
    const auto found = LineStorageDict.find(lineId);
    return found == LineStorageDict.end() ? nullptr : found->second;
}

bool VRDrawManager::IsStored(const VRLine& line) const {
    const auto found = LineStorageDict.find(line.lineId);
    // The object is compared as well as the id, so a line whose id now belongs to another object
    // does not count as stored.
    return found != LineStorageDict.end() && found->second.Get() == &line;
}

// Checks for a pending creation and for the limit, settles the id, then stores or sends. Callers
// must go on with the returned id, which differs from externalLineId when that one is 0 or already
// taken.
int VRDrawManager::AddNewLine(Vec3 position, float startWidth, float endWidth, Color color, int externalPlayerId,
                              int externalLineId, bool sendOverNetwork) {
    if (_isCreatingNewLine && Time::Now() - _creatingSince > kCreationPatience) {
        // A creation of ours that went through the server never came back, or came back refused.
        _isCreatingNewLine = false;
    }
    if (_isCreatingNewLine) {
        Log::Warning("Already creating new line, returning.");
        return kRefused;
    }
    if (int(LineStorageDict.size()) > maxLineCount) return kRefused;

    const int playerId = externalPlayerId == 0 && VRDrawSyncInterface ? LocalPlayerId() : externalPlayerId;
    ++_currentHighestLineId;
    int lineId = externalLineId;
    if (lineId == 0 || LineStorageDict.contains(lineId)) {
        std::optional<int> formed = FormLineId(playerId, _currentHighestLineId);
        while (formed && LineStorageDict.contains(*formed)) formed = FormLineId(playerId, ++_currentHighestLineId);
        if (!formed) {
            Log::Warning("No line id can be formed for player {} and counter {}", playerId, _currentHighestLineId);
            return kRefused;
        }
        lineId = *formed;
    }

    // Set before the line is stored or sent, because _store is what clears it. On the local paths
    // that happens within this call, while on the path through the server it stays set until the
    // creation comes back.
    _isCreatingNewLine = true;
    _creatingSince = Time::Now();
    const bool online = VRDrawSyncInterface && VRDrawSyncInterface->IsOnline();
    if (VRDrawSyncInterface && sendOverNetwork && online) {
        // The line is stored here first and sent to the others alone, since a copy coming back
        // would meet its own id in the store.
        if (VRDrawSyncInterface->ExecuteLocal()) {
            _store(LocalPlayerId(), lineId, position, startWidth, endWidth, color);
            VRDrawSyncInterface->Send_AddNewLine(LocalPlayerId(), lineId, position, startWidth, endWidth, color,
                                                 Targets::Others);
        } else {
            // Nothing is stored yet on this path, so FindLine may give nothing for the returned id
            // until the message has come back.
            VRDrawSyncInterface->Send_AddNewLine(LocalPlayerId(), lineId, position, startWidth, endWidth, color,
                                                 Targets::All);
        }
    } else if (VRDrawSyncInterface && sendOverNetwork) {
        _store(LocalPlayerId(), lineId, position, startWidth, endWidth, color);
    } else {
        // Not meant for the network: the line keeps the player it was given, so a restored or
        // received line is not credited to the local one.
        _store(playerId, lineId, position, startWidth, endWidth, color);
    }

    // Only a line that this client starts drawing is tracked: one that arrives or is restored meanwhile must not
    // take the tracking away from a stroke in progress.
    if (sendOverNetwork) {
        _activeLineId = lineId;
        _activeGroupRootLineId = -1;
        // The count starts at 1 because the start position is already the segment's first point.
        _activeSegmentPointCount = 1;
        // A stroke drawn here grows a point a step: its segment's room is taken once.
        if (const Ref<VRLine> line = FindLine(lineId); line && line->line) {
            line->line->points.reserve(size_t(maxNetworkPointCount) + 1);
        }
    }
    return lineId;
}

void VRDrawManager::_parseAddNewLine(int playerId, int lineId, Vec3 position, float startWidth, float endWidth,
                                     Color color) {
    _store(playerId, lineId, position, startWidth, endWidth, color);
}

// Builds the node, its renderer and its parenting data, and enters the line in the store. Local
// creations and received ones both end here, so the values are checked here rather than in the
// callers.
void VRDrawManager::_store(int playerId, int lineId, Vec3 position, float startWidth, float endWidth, Color color) {
    const bool mine = playerId == LocalPlayerId();
    if (!IsFinite(position) || !std::isfinite(startWidth) || !std::isfinite(endWidth) ||
        !std::isfinite(color.r + color.g + color.b + color.a)) {
        if (mine) _isCreatingNewLine = false;
        return Log::Warning("Dropped line {}, whose start, width or colour is not finite", lineId);
    }
    if (LineStorageDict.contains(lineId)) {
        Log::Warning("Something went wrong, line with ID {} already exists", lineId);
        // Our own creation, come back after another line took its id: the store is free for the next one.
        if (mine) _isCreatingNewLine = false;
        return;
    }
    const scene::Template prefab = scene::FindTemplate(VrLinePrefab);
    if (!prefab) return Log::Error("The line template {} is missing", VrLinePrefab);
    Node& node = scene::Instantiate(prefab, {.parent = _lineContainer, .pose = Pose{position, {}}});
    node.name = fmt::format("VRLine_{}", lineId);
    const int layer = scene::LayerByName("Lines");
    node.SetLayerOfTree(layer < 0 ? scene::layer::kDefault : layer);

    const Ref<VRLine> line = node.Get<VRLine>();
    if (!line || !line->line) {
        // The node was already placed in the container, so it is removed at once rather than left
        // there without an entry in the store.
        node.DestroyNow();
        return Log::Error("The line template {} has no line", VrLinePrefab);
    }
    line->manager = this;
    line->playerId = playerId;
    line->lineId = lineId;
    graphics::LineRenderer& renderer = *line->line;
    renderer.widthMultiplier = startWidth;
    // Points are held in the node's own space, so moving the node or hanging it under another
    // carries the whole stroke along.
    renderer.useWorldSpace = false;
    renderer.SetMaterial(MaterialUtils::CreateMaterial(color, fmt::format("Material_Line_{}", lineId), kLineShader));
    renderer.capVertices = kCapVertices;
    renderer.points.assign(1, node.PointToLocal(position));
    line->AddPoint({}, true);
    if (line->parentContainer) {
        room::VRParentContainer& container = *line->parentContainer;
        container.baseParent = _lineContainer;
        container.SetNetworkInterface(VRParentSyncInterface);
        // Type and id together name this line in parenting orders. DelegateParseParenting uses the
        // same pair to find it again.
        container.myChildType = model::VRParentObjectType::Line;
        container.myChildId = lineId;
    }
    // The entry is made before OnLineCreated is raised, so a listener can already find the line by
    // its id.
    LineStorageDict[lineId] = line;
    _isCreatingNewLine = false;
    if (mine) OnLineCreated(*line);
}

// Sends the point to the segment that is now growing, splits that segment when it is full, and
// adds the point here, over the network or both. Without sendOverNetwork there is no splitting,
// counting or queueing.
void VRDrawManager::UpdateLine(int lineId, Vec3 position, bool lastPoint, bool isLocalPoint, bool sendOverNetwork) {
    int id = lineId;
    if (_activeLineId != -1 && _activeGroupRootLineId != -1) {
        const Ref<VRLine> named = FindLine(lineId);
        // After a split the caller may still name the old id. If 27 was split into 28, a point for
        // 27, or for another segment of that group, goes to 28.
        if (lineId == _activeGroupRootLineId || (named && named->groupRootLineId == _activeGroupRootLineId)) {
            id = _activeLineId;
        }
    }
    if (!sendOverNetwork) return _parseUpdateLine(id, position, lastPoint, isLocalPoint);

    // The split comes before the point is added. With a limit of 2000 the count starts at 1 and
    // reaches 2000 after 1999 updates, and the next point opens a new segment.
    if (id == _activeLineId && _activeSegmentPointCount >= maxNetworkPointCount) id = _splitCurrentSegment(id);

    const bool online = VRDrawSyncInterface && VRDrawSyncInterface->IsOnline();
    if (!online) {
        _parseUpdateLine(id, position, lastPoint, isLocalPoint);
    } else if (VRDrawSyncInterface->ExecuteLocal()) {
        const Ref<VRLine> line = FindLine(id);
        // Read before the point is added: a line that holds 5 points gives 5, the zero-based place
        // of the new one. Read afterwards, it would name the place behind it.
        const int index = line ? line->PointCount() : 0;
        _parseUpdateLine(id, position, lastPoint, isLocalPoint);
        EnqueueForSending(id, position, lastPoint, index);
    } else {
        VRDrawSyncInterface->Send_UpdateLine(id, position, lastPoint, isLocalPoint, Targets::All);
    }
    if (id == _activeLineId) ++_activeSegmentPointCount;
    // The end of the stroke clears the tracking, so later calls go by the id they name.
    if (lastPoint) {
        _activeLineId = -1;
        _activeGroupRootLineId = -1;
        _activeSegmentPointCount = 0;
    }
}

void VRDrawManager::_parseUpdateLine(int lineId, Vec3 position, bool lastPoint, bool isLocalPoint) {
    const Ref<VRLine> line = FindLine(lineId);
    if (!line) {
        if (App::Current().Options().isDebugBuild) Log::Warning("We have no line with ID {}", lineId);
        return;
    }
    // A single NaN would spread into the line's bounds and distances, so the point is dropped
    // before it reaches the line.
    if (!IsFinite(position)) return Log::Warning("Dropped a point of line {} that is not finite", lineId);
    line->AddPoint(position, isLocalPoint);
    if (lastPoint) _finish(*line);
}

void VRDrawManager::_finish(VRLine& line) {
    // Listeners of OnLineFinished may delete the line, so it is held by a reference that is tested
    // again before the finishing task is started.
    const Ref<VRLine> kept = line;
    if (line.playerId == LocalPlayerId()) OnLineFinished(line);
    if (kept) kept->Run(kept->FinishLine());
}

// Ends the full segment and opens another at its last point, with the same width and colour, so
// that the stroke looks unbroken. It gives the id to draw on in, which is the current one when no
// new line could be had.
int VRDrawManager::_splitCurrentSegment(int currentId) {
    const Ref<VRLine> current = FindLine(currentId);
    if (!current || !current->line) return currentId;
    const graphics::LineRenderer& renderer = *current->line;
    const Vec3 last = renderer.points.empty() ? current->GetNode().Position()
                                              : current->GetNode().PointToWorld(renderer.points.back());
    // The renderer holds one width, which serves as both the start and the end width of the next
    // segment.
    const float startWidth = renderer.widthMultiplier, endWidth = renderer.widthMultiplier;
    const Color color = renderer.SharedMaterial() ? renderer.SharedMaterial()->MainColor() : kWhite;

    int root = _activeGroupRootLineId;
    // The first split makes the current line the root of its own group; later splits keep that
    // root. A stroke cut into 27, 28 and 29 has 27 as the root of all three.
    if (root == -1) {
        root = currentId;
        current->groupRootLineId = currentId;
    }
    // FinishLine is run directly rather than through _finish, so OnLineFinished is not raised for
    // a stroke that is still going on.
    current->Run(current->FinishLine());
    const bool online = VRDrawSyncInterface && VRDrawSyncInterface->IsOnline();
    if (online && VRDrawSyncInterface->ExecuteLocal()) {
        // The segment's end goes last in the batch, after the points still waiting in it, or the others would draw a
        // jump back. It is a point of its own there, after the segment's last here.
        EnqueueForSending(currentId, last, true, current->PointCount());
    } else if (online) {
        VRDrawSyncInterface->Send_UpdateLine(currentId, last, true, false, Targets::Others);
    }

    // Saved now, because AddNewLine resets the tracking to a fresh stroke with a count of 1 and no
    // root. For the same reason the code below sets the active fields again on both outcomes.
    const int rootPoints = _activeSegmentPointCount;
    const int newId = AddNewLine(last, startWidth, endWidth, color, 0, 0, true);
    const Ref<VRLine> next = newId < 0 ? nullptr : FindLine(newId);
    if (!next) {
        // Drawing goes on in the current segment, which then grows past the limit.
        _activeLineId = currentId;
        _activeGroupRootLineId = root == currentId && current->groupRootLineId == currentId ? root : -1;
        _activeSegmentPointCount = rootPoints;
        return currentId;
    }
    next->groupRootLineId = root;
    const Ref<VRLine> rootLine = FindLine(root);
    // Each segment hangs directly under the root, not under the one before it, so moving the root
    // moves the whole stroke.
    if (next->parentContainer && rootLine) next->parentContainer->AddParent(rootLine->GetNode());
    _activeGroupRootLineId = root;
    _activeSegmentPointCount = 1;
    _activeLineId = newId;
    OnLineSegmentSplit(currentId, newId);
    return newId;
}

// Collects points and sends them when the packet is full or the stroke ends. With a packet size of
// 20, a stroke of 45 queued points goes out as 20, 20 and 5, the last point never waiting for
// more.
void VRDrawManager::EnqueueForSending(int lineId, Vec3 position, bool lastPoint, int index) {
    _pointUpdateQueue.push_back({lineId, position, lastPoint, index});
    if (lastPoint || int(_pointUpdateQueue.size()) == pointPaketSize) _flushQueue();
}

void VRDrawManager::_flushQueue() {
    if (_pointUpdateQueue.empty()) return;
    _chunkIds.clear();
    _chunkPositions.clear();
    _chunkLastPoints.clear();
    // The three arrays run in parallel and are kept as members, so their memory is reused from
    // packet to packet.
    for (const LineUpdateData& point : _pointUpdateQueue) {
        _chunkIds.push_back(point.LineId);
        _chunkPositions.push_back(point.Position);
        _chunkLastPoints.push_back(point.LastPoint);
    }
    // Each point's place follows the ids, so that one who has the line from the master too puts it where it belongs.
    for (const LineUpdateData& point : _pointUpdateQueue) _chunkIds.push_back(point.Index);
    const int count = int(_pointUpdateQueue.size());
    _pointUpdateQueue.clear();
    if (VRDrawSyncInterface) {
        VRDrawSyncInterface->Send_UpdateLineChunk(_chunkIds, _chunkPositions, _chunkLastPoints, count, Targets::Others);
    }
}

void VRDrawManager::DeleteLine(int lineId) {
    const bool online = VRDrawSyncInterface && VRDrawSyncInterface->IsOnline();
    if (!online) return _parseDeleteLine(lineId);
    if (VRDrawSyncInterface->ExecuteLocal()) {
        _parseDeleteLine(lineId);
        VRDrawSyncInterface->Send_DeleteLine(lineId, Targets::Others);
    } else {
        VRDrawSyncInterface->Send_DeleteLine(lineId, Targets::All);
    }
}

void VRDrawManager::DeleteLineLocal(int lineId) {
    // Sends nothing even when online, but still takes the whole group of segments, as any deletion
    // through this handler does.
    _parseDeleteLine(lineId);
}

void VRDrawManager::DeleteAllLines() {
    const bool online = VRDrawSyncInterface && VRDrawSyncInterface->IsOnline();
    if (!online) return _parseDeleteAllLines();
    if (VRDrawSyncInterface->ExecuteLocal()) {
        _parseDeleteAllLines();
        VRDrawSyncInterface->Send_DeleteAllLines(Targets::Others);
    } else {
        VRDrawSyncInterface->Send_DeleteAllLines(Targets::All);
    }
}

// Removes what the store keeps under an id but leaves the node alone, so the caller must hold a
// reference if it still has to destroy it.
void VRDrawManager::_forget(int lineId) {
    LineStorageDict.erase(lineId);
    _heldPoints.erase(lineId);
    _takenAsTheyCome.erase(lineId);
    // Deleting the stroke in progress, or its root, also ends its tracking. Otherwise UpdateLine
    // would go on redirecting points to an id that no longer exists.
    if (lineId == _activeLineId || lineId == _activeGroupRootLineId) {
        _activeLineId = -1;
        _activeGroupRootLineId = -1;
        _activeSegmentPointCount = 0;
    }
}

void VRDrawManager::_parseDeleteLine(int lineId) {
    const Ref<VRLine> line = FindLine(lineId);
    if (!line) {
        // An entry whose node is gone goes with it.
        LineStorageDict.erase(lineId);
        return;
    }
    const int root = line->groupRootLineId;
    // A segment passes the deletion to its root, so erasing 28 of the group 27, 28, 29 removes all
    // three. The call goes no deeper, because a root names itself as its root. If the root is
    // already gone, the segment is deleted by itself.
    if (root != -1 && root != lineId && FindLine(root)) {
        OnLineDeleted(*line);
        return _parseDeleteLine(root);
    }
    // Gathered first and removed afterwards, because _forget erases from the map that this loop
    // walks through.
    std::vector<Ref<VRLine>> members;
    for (const auto& [id, each] : LineStorageDict) {
        if (id != lineId && each && each->groupRootLineId == lineId) members.push_back(each);
    }
    // The line leaves the store before its event and its destruction, so a listener that looks up
    // the id finds nothing.
    _forget(lineId);
    for (const Ref<VRLine>& member : members) {
        _forget(member->lineId);
        // A segment whose hanging under the root has not come yet would otherwise stay, out of the store.
        if (member) member->GetNode().Destroy();
    }
    if (line) {
        OnLineDeleted(*line);
        // Tested again because a listener of OnLineDeleted may have destroyed the node already.
        if (line) line->GetNode().Destroy();
    }
}

// Copies the ids first, since the deletion runs over several frames while lines may be added to
// and removed from the map.
void VRDrawManager::_parseDeleteAllLines() {
    std::vector<int> ids;
    ids.reserve(LineStorageDict.size());
    for (const auto& [id, line] : LineStorageDict) ids.push_back(id);
    Run(_deleteAllLines(std::move(ids)));
}

Task<> VRDrawManager::_deleteAllLines(std::vector<int> ids) {
    // Only the lines there were at the start: one drawn meanwhile stays, and can still be erased and saved.
    int deleted = 0;
    for (int id : ids) {
        // Ids that went with their group in an earlier step are skipped and do not count towards
        // the frame's share.
        if (!LineStorageDict.contains(id)) continue;
        _parseDeleteLine(id);
        LineStorageDict.erase(id);
        // With 21 per frame, 300 single lines take 14 waits and so 15 frames. The setting is a
        // divisor here and must not be zero.
        if (++deleted % deletionsPerFrame == 0) co_await EndOfFrame();
    }
}

bool VRDrawManager::IsLimitReached() {
    // The same comparison as in AddNewLine, so a true result means that a creation would be
    // refused for the same reason.
    if (int(LineStorageDict.size()) <= maxLineCount) return false;
    core::Signals::Dispatch(model::PLAY_SYSTEM_SOUND, model::SystemSoundsEnum::LimitReached);
    Log::Warning("No Line created, maximum lines reached. Please buy more lines");
    return true;
}

void VRDrawManager::ActivateLineCollidersInRadius(Vec3 position, float sphereRadius) {
    std::vector<int> gone;
    // Positive infinity in x alone marks the request to switch everything off; the loop then stops
    // at DisableCollider for each line.
    const bool allOff = std::isinf(position.x) && position.x > 0;
    const float squared = sphereRadius * sphereRadius;
    for (const auto& [id, line] : LineStorageDict) {
        if (!line) {
            gone.push_back(id);
            continue;
        }
        line->DisableCollider();
        if (allOff) continue;
        if (line->PointCount() > 2) {
            const Node& node = line->GetNode();
            Bounds bounds = line->LocalPointBounds().Transformed(node.WorldMatrix());
            // A cheap test that spares distant lines the walk through their points. The size
            // covers both sides: a radius of 0.05 and a width of 0.01 add 0.11 to each axis.
            bounds.size += Vec3(2 * sphereRadius + line->line->widthMultiplier);
            if (!bounds.Contains(position)) continue;
            // The position is brought into the line's space once, instead of taking every point
            // into the world. The distance is therefore measured in the line's own units.
            const Vec3 local = node.PointToLocal(position);
            bool near = false;
            for (Vec3 point : line->line->points) {
                const Vec3 d = point - local;
                // Compares squares to avoid a root: a radius of 0.05 becomes 0.0025. One point
                // within reach is enough, so the search stops there.
                if (glm::dot(d, d) <= squared) {
                    near = true;
                    break;
                }
            }
            if (!near) continue;
        }
        line->EnableCollider();
    }
    // Entries without a node are erased after the loop, because erasing one during it would
    // invalidate the iterator in use.
    for (int id : gone) LineStorageDict.erase(id);
}

// Gives a separate list, so the caller can delete lines while walking through it without
// disturbing the store.
std::vector<Ref<VRLine>> VRDrawManager::GetAllLines() const {
    std::vector<Ref<VRLine>> lines;
    lines.reserve(LineStorageDict.size());
    for (const auto& [id, line] : LineStorageDict) {
        if (line) lines.push_back(line);
    }
    return lines;
}

void VRDrawManager::DelegateParseParenting(const room::ParentOrder& order) {
    // Orders for other kinds of children come through the same event and are passed over here.
    if (order.childType != model::VRParentObjectType::Line) return;
    const Ref<VRLine> line = FindLine(order.childId);
    if (!line) return Log::Error("line with ID {} not found in dict, parenting not possible", order.childId);
    if (order.isParent && order.parentType == model::VRParentObjectType::Line) {
        // A segment hung under the line it continues: both learn the group, so that erasing any segment takes the
        // whole line here too, and a save keeps them together.
        if (const Ref<VRLine> parent = FindLine(order.parentId)) {
            // Segments are hung directly under the root, so the parent's id is the group's root
            // id. The parent is marked with its own id, which is what ends the climb in
            // _parseDeleteLine.
            parent->groupRootLineId = order.parentId;
            line->groupRootLineId = order.parentId;
        }
    }
    // The group is noted before the order is carried out, and orders that concern no group, such
    // as leaving a parent, also go on to the container.
    if (line->parentContainer) line->parentContainer->ParseParenting(order);
}

}  // namespace atrium::drawing

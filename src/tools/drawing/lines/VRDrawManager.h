#pragma once

#include <deque>
#include <map>
#include <set>

#include "platform/base/Color.h"
#include "world/room/sync/PhotonBaseToolSync.h"
#include "world/tooling/save/SaveContributors.h"

namespace atrium::room {
class IVRParentSync;
struct ParentOrder;
}  // namespace atrium::room

namespace atrium::drawing {

class IVRDrawSync;
class VRLine;
struct NetworkVRLine;

/// A point drawn here that waits to be sent with others.
struct LineUpdateData {
    int LineId = 0;
    Vec3 Position;
    bool LastPoint = false;
    /// Its place in its line, as the line stood here when it was drawn.
    int Index = 0;
};

/// The room's store of lines drawn in space. It creates, grows, finishes and deletes them, keeps to the room's line
/// limit, cuts long lines into grouped segments that the transport can carry, and hands every change to the line
/// transport on its node: executed here first and sent to the others, or sent to all and executed when it comes back.
class VRDrawManager : public scene::Component, public tooling::ILineStore {
public:
    using Targets = room::Targets;
    static constexpr int kRefused = -2;

    Ref<IVRDrawSync> VRDrawSyncInterface;
    Ref<room::IVRParentSync> VRParentSyncInterface;
    std::map<int, Ref<VRLine>> LineStorageDict;
    int pointPaketSize = 20;
    int maxLineCount = 300;
    int maxNetworkPointCount = 2000;
    /// Where a debugging export of all lines goes and an import comes from; nothing of the running app uses them.
    std::string jsonFileOutputPath, jsonFileInputPath;
    /// The template of one line.
    std::string VrLinePrefab = "Drawing/VRLine";
    /// Deletions of all lines, per frame.
    int deletionsPerFrame = 21;
    /// Lines rebuilt from a save, per frame.
    int restoresPerFrame = 11;
    /// Lines prepared for a newcomer, per frame.
    int transfersPerFrame = 10;
    /// The main thread's processor time for rebuilding transferred lines in a frame, so that a newcomer's frames stay
    /// short while hundreds of lines arrive. A frame rebuilds one line at least.
    float rebuildSecondsPerFrame = 0.004f;

    /// A line of this client's player was stored.
    Event<VRLine&> OnLineCreated;
    /// A line of this client's player received its last point.
    Event<VRLine&> OnLineFinished;
    /// A line left the store.
    Event<VRLine&> OnLineDeleted;
    /// The line drawn here goes on in a new segment: old id, new id.
    Event<int, int> OnLineSegmentSplit;

    /// The scene's store, or an empty reference.
    static Ref<VRDrawManager> Find();

    /// Creates a line whose first point is `position` (in the world) and gives its id, or `kRefused`. A player id of
    /// 0 is the local player, and a line id of 0 asks for a new one.
    int AddNewLine(Vec3 position, float startWidth, float endWidth, Color color, int externalPlayerId,
                   int externalLineId, bool sendOverNetwork);
    /// `isLocalPoint`: the position is in the line's own space already.
    void UpdateLine(int lineId, Vec3 position, bool lastPoint, bool isLocalPoint, bool sendOverNetwork);
    /// Everywhere.
    void DeleteLine(int lineId);
    /// Here alone.
    void DeleteLineLocal(int lineId);
    void DeleteAllLines();
    /// Whether the store holds more lines than the limit; then it plays the limit sound.
    bool IsLimitReached();
    /// Switches on the colliders of the lines near a position, and off all others. Infinity switches all off.
    void ActivateLineCollidersInRadius(Vec3 position, float sphereRadius);
    /// Every stored line whose node still exists, in the store's order.
    std::vector<Ref<VRLine>> GetAllLines() const;
    Ref<VRLine> FindLine(int lineId) const;
    bool IsStored(const VRLine& line) const;
    int LocalPlayerId() const;

    // Newcomers.
    void ReceiveNetworkLines(std::vector<NetworkVRLine> lines);
    /// The same for records as they travel, each read only when its turn comes; a bad one costs only itself.
    void ReceiveNetworkLines(Value::Array records);
    /// One long line, sent alone.
    void ReceiveFullLine(const NetworkVRLine& line);
    /// The lines of the older array form: each its player, id, position, widths, colour and points.
    void ReceiveLinesAsArray(const Value& data);
    /// Whether a line that came with a transfer is already here, drawn or received live meanwhile. An id is its
    /// player's number and count, so the same id of the same player is the same line, wherever it has been moved.
    bool IsAlreadyStored(int lineId, int playerId) const;
    /// Back in a room that the others kept while this client's link was lost: the lines here wait for the master's,
    /// and those that it lacks go, whether they were drawn here where nobody heard or taken away meanwhile.
    void AwaitRoomsLines();
    /// Just come into a room, which the master's lines follow: the points of a line still being drawn are kept until
    /// its copy comes, and each then goes to its place.
    void AwaitTransfer();
    /// The points that wait for their place in their lines.
    int HeldPointCount() const;

    // The saved form.
    model::LineInformationList GetLines(const std::vector<Ref<VRLine>>& lines) const;
    std::string GetLinesAsJson() const;
    std::string GetSingleLineAsJson(const VRLine& line) const;
    void ReadLines(model::LineInformationList lines, bool sendOverNetwork);
    void ReadJsonString(std::string jsonString, bool sendOverNetwork);
    void ReadJsonArray(const std::vector<std::string>& linesAsJson, bool sendOverNetwork);
    static std::string TrimAfterCanvasItem(std::string_view input);

    // The room's save.
    int LineCount() const override { return int(LineStorageDict.size()); }
    model::LineInformationList GetLines() const override { return GetLines(GetAllLines()); }
    void ReadLines(const model::LineInformationList& lines) override { ReadLines(lines, false); }
    bool IsReadingLines() const override { return _rebuildsRunning > 0; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void _store(int playerId, int lineId, Vec3 position, float startWidth, float endWidth, Color color);
    void _parseAddNewLine(int playerId, int lineId, Vec3 position, float startWidth, float endWidth, Color color);
    void _parseUpdateLine(int lineId, Vec3 position, bool lastPoint, bool isLocalPoint);
    void _parseUpdateLineAt(int lineId, int index, Vec3 position, bool lastPoint);
    /// A line of another, or of this client's player, received its last point.
    void _finish(VRLine& line);
    void _onLineAsked(int lineId, int actor);
    void _parseDeleteLine(int lineId);
    void _parseDeleteAllLines();
    void _onPlayerJoinedNetworkLine(int actor);
    void _onBecameMaster();
    void DelegateParseParenting(const room::ParentOrder& order);
    int _splitCurrentSegment(int currentId);
    void EnqueueForSending(int lineId, Vec3 position, bool lastPoint, int index);
    void _flushQueue();
    void _forget(int lineId);
    void _rebuildOne(const NetworkVRLine& line);
    /// Gives a line that came whole, from a peer or a save, the points of its record.
    void _takePoints(VRLine& line, const std::vector<Vec3>& points);
    /// The master's record of a line that is here already.
    void _takeRoomsCopy(const NetworkVRLine& line);
    /// Whether this frame's time for rebuilding, which began then, has gone.
    bool _isRebuildTimeUp(double started) const;
    void _hold(int lineId, int index, Vec3 position, bool lastPoint);
    /// Adds the held points of a line that have come to their turn, drops those that it has, and asks for what is
    /// missing before the others.
    void _releaseHeld(int lineId);
    bool _isAwaitingTransfer();
    void _endTransferWait();
    Task<> _askForMissing(int lineId);
    /// Takes the held points of a line as they come, after its last.
    void _goOnFromLastPoint(int lineId);

    Task<> _deleteAllLines(std::vector<int> ids);
    Task<> _transferTo(int actor);
    Task<> _receiveLines(std::vector<NetworkVRLine> lines);
    Task<> _receiveRecords(Value::Array records);
    void _takeBackWhatTheRoomLacks(const std::set<int>& roomsLines);
    Task<> _sendLongLines(int actor, std::vector<Ref<VRLine>> lines);
    Task<> _parseLineInformation(model::LineInformationList lines, bool sendOverNetwork);
    Task<> JsonToLines(std::string json, bool sendOverNetwork);

    int _currentHighestLineId = 0;
    std::vector<LineUpdateData> _pointUpdateQueue;
    std::vector<int> _chunkIds;
    std::vector<Vec3> _chunkPositions;
    std::vector<bool> _chunkLastPoints;
    Ref<scene::Node> _lineContainer;
    bool _isCreatingNewLine = false;
    double _creatingSince = 0;
    int _activeGroupRootLineId = -1;
    int _activeSegmentPointCount = 0;
    int _activeLineId = -1;
    bool _subscribed = false;
    bool _isBeingDestroyed = false;
    int _rebuildsRunning = 0;
    /// The lines that were here when this client came back, until the master's come.
    std::set<int> _awaitingRoomsLines;
    /// Those of them that become the master's copies: all but the stroke drawn here then.
    std::set<int> _toTakeFromRoom;
    struct HeldPoint {
        Vec3 position;
        bool lastPoint = false;
    };
    /// By line id, then place: points that came before the master's copy of their line, or after a gap.
    std::map<int, std::map<int, HeldPoint>> _heldPoints;
    /// The lines whose missing points are being asked for.
    std::set<int> _asking;
    /// Lines whose missing points never came: the points that follow are added as they come, whatever their place.
    std::set<int> _takenAsTheyCome;
    /// When this client came into the room, until the master's lines have come; negative when none are awaited.
    double _transferAwaitedSince = -1;
};

}  // namespace atrium::drawing

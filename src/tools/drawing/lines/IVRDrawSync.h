#pragma once

#include <vector>

#include "platform/base/Color.h"
#include "world/room/sync/PhotonBaseToolSync.h"

namespace atrium::drawing {

class VRDrawManager;
struct NetworkVRLine;

using Targets = room::Targets;

/// What carries the changes of the room's line store between the clients. The player-joined news is the base's
/// `OnPlayerJoined`.
class IVRDrawSync : public virtual room::IBaseSync {
public:
    Event<int, int, Vec3, float, float, Color> On_AddNewLine_Received;
    Event<int, Vec3, bool, bool> On_UpdateLine_Received;
    /// A drawn point with its place in its line (line id, place, position in the world, last point), so that one who
    /// has the line from elsewhere too, the master's copy, knows which points it has already and which it lacks.
    Event<int, int, Vec3, bool> On_UpdateLineAt_Received;
    Event<int> On_DeleteLine_Received;
    Event<> On_DeleteAllLines_Received;
    /// This client has become the room's master.
    Event<> OnBecameMaster;
    /// A player who lacks points of a line asks the master for it (line id, the player).
    Event<int, int> On_LineAsked;

    /// The base's news of each player who enters, under the name this interface has always had.
    Event<int>& On_Player_Joined() { return OnPlayerJoined; }

    /// The store that receives the bulk transfers.
    virtual void RegisterManager(VRDrawManager& manager) = 0;

    virtual void Send_AddNewLine(int playerId, int lineId, Vec3 position, float startWidth, float endWidth, Color color,
                                 Targets targets) = 0;
    virtual void Send_UpdateLine(int lineId, Vec3 position, bool lastPoint, bool isLocalPoint, Targets targets) = 0;
    /// After its `dataCount` ids, `lineIds` may hold each point's place in its line, as `On_UpdateLineAt_Received`
    /// gives it: a peer that reads only the ids takes the points as before.
    virtual void Send_UpdateLineChunk(const std::vector<int>& lineIds, const std::vector<Vec3>& positions,
                                      const std::vector<bool>& lastPoints, int dataCount, Targets targets) = 0;
    /// Asks the master for the whole line, which comes as `Send_FullLineUpdate` does.
    virtual void Send_AskForLine(int lineId) = 0;
    /// One line longer than a record carries, to one player.
    virtual void Send_FullLineUpdate(int playerId, int lineId, Vec3 position, float startWidth, float endWidth,
                                     Color color, const std::vector<Vec3>& points, int targetPlayer) = 0;
    virtual void Send_NetworkLines(const std::vector<NetworkVRLine>& networkVrLines, int targetPlayer) = 0;
    /// The older forms of a transfer, which this system accepts but no longer sends: parallel arrays, and the texts
    /// of the saved form.
    virtual void Send_ArrayLineUpdate(const std::vector<NetworkVRLine>& lines, int targetPlayer) = 0;
    virtual void Send_LinesAsJson(const std::vector<std::string>& linesAsJson, int targetPlayer) = 0;
    virtual void Send_DeleteLine(int lineId, Targets targets) = 0;
    virtual void Send_DeleteAllLines(Targets targets) = 0;
};

}  // namespace atrium::drawing

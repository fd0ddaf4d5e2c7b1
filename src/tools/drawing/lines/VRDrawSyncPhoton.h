#pragma once

#include <set>

#include "tools/drawing/lines/IVRDrawSync.h"

namespace atrium::drawing {

/// Carries the line store's changes as remote calls on its node's view, and the bulk transfers to a newcomer as
/// raised events. Transfers are taken only from the master, or from a client that has been master since this one
/// joined.
class VRDrawSyncPhoton : public room::PhotonBaseToolSync, public IVRDrawSync {
public:
    VRDrawSyncPhoton() { LocalFirst = false; }

    void RegisterManager(VRDrawManager& manager) override;

    void Send_AddNewLine(int playerId, int lineId, Vec3 position, float startWidth, float endWidth, Color color,
                         Targets targets) override;
    void Send_UpdateLine(int lineId, Vec3 position, bool lastPoint, bool isLocalPoint, Targets targets) override;
    void Send_UpdateLineChunk(const std::vector<int>& lineIds, const std::vector<Vec3>& positions,
                              const std::vector<bool>& lastPoints, int dataCount, Targets targets) override;
    void Send_AskForLine(int lineId) override;
    void Send_FullLineUpdate(int playerId, int lineId, Vec3 position, float startWidth, float endWidth, Color color,
                             const std::vector<Vec3>& points, int targetPlayer) override;
    void Send_NetworkLines(const std::vector<NetworkVRLine>& networkVrLines, int targetPlayer) override;
    void Send_ArrayLineUpdate(const std::vector<NetworkVRLine>& lines, int targetPlayer) override;
    void Send_LinesAsJson(const std::vector<std::string>& linesAsJson, int targetPlayer) override;
    void Send_DeleteLine(int lineId, Targets targets) override;
    void Send_DeleteAllLines(Targets targets) override;

    void Receive_AddNewLine(int playerId, int lineId, Vec3 position, float startWidth, float endWidth, Bytes color);
    void Receive_UpdateLine(int lineId, Vec3 position, bool lastPoint, bool isLocalPoint);
    /// After its `dataCount` ids, `lineIds` may hold as many places, one for each point.
    void Receive_UpdateLineChunk(std::vector<int> lineIds, std::vector<Vec3> positions, std::vector<bool> lastPoints,
                                 int dataCount);
    void Receive_AskForLine(int lineId, relay::MessageInfo info);
    void Receive_DeleteLine(int lineId);
    void Receive_DeleteAllLines();

    /// Whether bulk transfers from that actor are taken.
    bool IsTrustedSender(int actor) const;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnJoinedRoom() override;
    void OnMasterClientSwitched(relay::Player& master) override;
    void OnEvent(const relay::RoomEvent& event) override;
    void _noteMaster();

    Ref<VRDrawManager> _drawManager;
    /// The actors who have been master while this client was in the room.
    std::set<int> _mastersSinceJoin;
};

}  // namespace atrium::drawing

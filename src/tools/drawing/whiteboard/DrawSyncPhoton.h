#pragma once

#include "tools/drawing/whiteboard/IDrawSync.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::drawing {

/// The point blocks of a pen tip, as one remote call of its view, "Receive_AddNewPoints", carrying the GZip block.
/// A block that is damaged, or unpacks to more than its pen's block size, is dropped with a warning.
class DrawSyncPhoton final : public room::RoomBehaviour, public IDrawSync {
public:
    /// Set on the template: false sends every block through the server to all, the sender included.
    bool LocalFirst = false;
    /// Not used by the transport.
    bool TakeOwnership = true;

    bool ExecuteLocal() const override { return LocalFirst; }
    bool IsOnline() const override;
    int GetPlayerId() const override;
    void Send_AddNewPoints(std::span<const HitDataPoint> points, DrawTargets targets) override;
    void Receive_AddNewPoints(Bytes data) override;

    /// Gives the view an id once this client is the master. For scenes and templates that want it.
    void SetNetworkId() { Run(AllocateViewIdAsMaster()); }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
};

}  // namespace atrium::drawing

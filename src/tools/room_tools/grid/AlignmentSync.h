#pragma once

#include "tools/room_tools/grid/AlignmentCoordinate.h"
#include "world/room/sync/PhotonBaseToolSync.h"

namespace atrium::room_tools {

class Alignable;

/// Carries an alignable's alignments between the clients of a room. It only transports: the alignable handles what
/// it raises.
class IVRAlignmentSync : public virtual room::IBaseSync {
public:
    Ref<Alignable> MyAlignable;
    Event<AlignmentCoordinate, int> OnAlignReceived;
    /// A newcomer's record of an alignment, after the delay.
    Event<AlignmentCoordinate, int> OnUpdateAlignmentReceived;
    Event<> OnUnAlignReceived;

    virtual void Send_Align(const AlignmentCoordinate& coordinate, int providerId, room::Targets target) = 0;
    virtual void Send_UnAlign(room::Targets target) = 0;
    /// To one player: where an aligned object is, and to which grid.
    virtual void Send_AlignmentUpdate(int alignableViewId, const AlignmentCoordinate& coordinate, int providerId,
                                      int playerId) = 0;
    virtual void Receive_Align(AlignmentCoordinate coordinate, int providerId) = 0;
    virtual void Receive_UnAlign() = 0;
};

/// Over the relay: remote calls for align and unalign, and event 185 from the master to a newcomer.
class VRAlignmentSyncPhoton : public room::PhotonBaseToolSync, public IVRAlignmentSync {
public:
    static constexpr float kUpdateDelay = 0.6f;

    bool ExecuteLocal() const override { return LocalFirst; }
    bool IsOnline() const override { return PhotonBaseToolSync::IsOnline(); }
    int GetPlayerId() const override { return PhotonBaseToolSync::GetPlayerId(); }

    void Send_Align(const AlignmentCoordinate& coordinate, int providerId, room::Targets target) override;
    void Send_UnAlign(room::Targets target) override;
    void Send_AlignmentUpdate(int alignableViewId, const AlignmentCoordinate& coordinate, int providerId,
                              int playerId) override;
    void Receive_Align(AlignmentCoordinate coordinate, int providerId) override;
    void Receive_UnAlign() override { OnUnAlignReceived(); }

private:
    void OnCreate() override;
    void OnEvent(const relay::RoomEvent& event) override;
    void _receiveAlign(AlignmentCoordinate coordinate, int providerId, relay::MessageInfo info);
    void _raiseUpdate(AlignmentCoordinate coordinate, int providerId);
};

/// Whether a peer's coordinate can be used at all.
bool IsFinite(const AlignmentCoordinate& coordinate);

}  // namespace atrium::room_tools

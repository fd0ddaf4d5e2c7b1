#pragma once

#include "world/room/sync/RoomBehaviour.h"
#include "world/room/views/ITransformSync.h"

namespace atrium::room {

/// Streams a node's pose from the client that controls its view, and follows it smoothly on all others.
/// It has its view observe it. All clients must have the same switches.
class PhotonTransformView : public RoomBehaviour, public relay::IObserved, public ITransformSync {
public:
    bool localSpace = false;
    /// When above 0, a follower that is turned further than this from its target jumps there.
    float snapRotateThreshold = -1;
    /// When above 0, a follower that is more than 0.3 m away jumps.
    float snapMoveThreshold = -1;
    float interpolationSmoothing = 20;
    bool m_SynchronizePosition = true;
    bool m_SynchronizeRotation = true;
    bool m_SynchronizeScale = false;

    /// Keeps another node in step than its own.
    void SetTransform(scene::Node& node);

    bool IsSyncEnabled() const override { return IsEnabled(); }
    void SetSyncEnabled(bool enabled) override { SetEnabled(enabled); }
    void UpdateState() override;
    /// For a master alone in the room, about to pause: its pose kept in the room's buffer for whoever comes, in place
    /// of what it kept there before; or, without `send`, only the old one taken away.
    void SendInitBuffered(bool send = true);

    void WriteStream(relay::StreamWriter& stream) override;
    void ReadStream(relay::StreamReader& stream, const relay::MessageInfo& info) override;
    bool IsStill() const override;
    bool StirsItsView() const override { return true; }
    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnJoinedRoom() override { WantUpdates(true); }
    void OnLeftRoom() override { WantUpdates(true); }
    void OnPlayerEnteredRoom(relay::Player& player) override;
    void OnPlayerLeftRoom(relay::Player&) override { WantUpdates(true); }
    void OnMasterClientSwitched(relay::Player& master) override;
    void OnOwnershipTransfered(Ref<relay::Player> previousOwner) override;
    void OnOwnershipTransferFailed(relay::Player&) override { WantUpdates(true); }
    void OnMoved() noexcept override {
        _hasMoved = true;
        _stir();
    }

    void _stir() noexcept {
        if (relay::View* view = _observer.Get()) view->Stir();
    }
    bool _isStreaming() const;
    Pose _pose() const;
    void _place(const Pose& pose);
    bool _isTooFarToFollow(const Pose& pose) const;
    void _sendInit(relay::Address to);
    Task<> _syncInit(Vec3 position, Quat rotation, Vec3 scale, relay::MessageInfo info);

    Ref<scene::Node> _transform;
    /// The view that it has observe it.
    Ref<relay::View> _observer;
    Pose _target;
    Vec3 m_networkedScale{1};
    Vec3 m_StoredPosition;
    /// The travel since its previous update that the last one told of; the smoothing does not use it.
    Vec3 m_Direction;
    /// No pose has arrived since it was enabled.
    bool m_firstTake = true;
    bool _isMine = true;
    /// Its node moved since the last write, which read where it went.
    bool _hasMoved = true;
    /// What the last write held: the switches, and whether it told of no travel.
    struct Written {
        bool position = false, rotation = false, scale = false, still = false;
        bool operator==(const Written&) const = default;
    } _written;
};

/// For builders: a view that anybody may take over, unless the node has one, and a transform view for it.
PhotonTransformView& AddTransformView(scene::Node& node);

}  // namespace atrium::room

#pragma once

#include <optional>

#include "world/objects/snapping/ISnapSync.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::relay {
struct MessageInfo;
}

namespace atrium::objects {

/// The snap messages of one object, as remote calls of its view. Updates, unsnaps and poses are taken only from the
/// view's owner or the master; a requester must name itself; a call with an axis out of range or a number that is
/// not finite is dropped. Nothing is buffered: a newcomer asks the owner, and so does everyone when the master that
/// controls the object changes, or when the master that owned it is replaced, as the next takes it over. Only the one
/// who controls the object answers, and a question whose addressee leaves, hands the object on or is replaced as master
/// before it answers is asked again of whoever controls the object then.
class SnapSyncPhoton final : public room::RoomBehaviour, public ISnapSync {
public:
    Ref<relay::View> PhotonView() const override { return GetView(); }
    /// Connected, in a room, and the view has an id.
    bool IsConnectionValid() const;

    void Send_SnappingUpdate(int hitToolInstanceID, model::AxisEnum axis, Vec3 hitPoint, int playerId,
                             SnapTargets targets) override;
    void Send_CanvasSnappingUpdate(const std::string& canvasItemName, model::AxisEnum axis, Vec3 hitPoint, int playerId,
                                   SnapTargets targets) override;
    void Send_Unsnap(SnapTargets targets) override;
    void Send_UnsnapToPlayer(int playerId) override;
    void Send_RequestSnappingUpdateToOwner() override;
    void Send_RequestLatestTransformToOwner() override;
    void Send_LatestTransform(int playerId) override;
    void Send_InitialRotationAndRelativeScaleToPlayer(Quat initialRotation, Vec3 relativeScale, int playerId) override;

private:
    void OnCreate() override;
    void OnJoinedRoom() override;
    void OnMasterClientSwitched(relay::Player& master) override;
    void OnPlayerLeftRoom(relay::Player& player) override;
    void OnOwnershipTransfered(Ref<relay::Player> previousOwner) override;
    void OnOwnershipTransferFailed(relay::Player& asker) override;
    bool _fromOwnerOrMaster(const relay::MessageInfo& info) const;
    /// Asks the controller again, unless this client controls the object by now.
    void _askAgain();
    void _askForThePoseAgain();
    /// After this client gave the object up, or was refused it.
    void _tellIfLostToMaster();

    void _receiveSnappingUpdate(int toolInstanceID, int axis, Vec3 hitPoint, const relay::MessageInfo& info);
    void _receiveCanvasSnappingUpdate(std::string canvasItemName, int axis, Vec3 hitPoint,
                                      const relay::MessageInfo& info);
    void _receiveUnsnap(const relay::MessageInfo& info);
    void _receiveRequestSnappingUpdate(int actorNumber, const relay::MessageInfo& info);
    void _receiveRequestLatestTransform(int playerId, const relay::MessageInfo& info);
    void _receiveLatestTransform(Vec3 position, Quat rotation, Vec3 scale, const relay::MessageInfo& info);
    void _receiveInitialRotationAndRelativeScale(Quat initialRotation, Vec3 relativeScale,
                                                 const relay::MessageInfo& info);

    /// Whom this client asked how the object stands, until the state comes, and whom it asked for its pose, until the
    /// pose comes.
    std::optional<int> _asked, _askedPose;
    /// The master, as this client last heard.
    int _master = relay::kNoActor;
};

}  // namespace atrium::objects

#pragma once

#include <string>

#include "foundation/model/wire/AxisEnum.h"
#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/base/Ref.h"

namespace atrium::relay {
class View;
}

namespace atrium::objects {

/// Who a snap message goes to.
enum class SnapTargets { All, AllBuffered, Others, OthersBuffered, Master, Specific };

/// The snap messages of one object's network view. A player id of -1 means no particular player.
class ISnapSync {
public:
    virtual ~ISnapSync() = default;

    Event<> OnUnsnapReceived;
    /// The requester's actor number.
    Event<int> OnPlayerRequestReceived;
    Event<Quat, Vec3> OnRotationAndRelativeScaleReceived;
    /// Tool instance id (-2 for none), axis, hit point in the target's frame.
    Event<int, model::AxisEnum, Vec3> OnSnappingUpdate;
    /// Canvas item name, axis, hit point in the item's frame.
    Event<std::string, model::AxisEnum, Vec3> OnCanvasSnappingUpdate;
    /// World position, world rotation, local scale.
    Event<Vec3, Quat, Vec3> OnLatestTransformReceived;
    /// The view changed hands, to this client or another, or its owner left and the master controls it.
    Event<> OnOwnershipChanged;
    /// The room refused a hand-over of the view that this actor asked for: the view stays with whoever had it.
    Event<int> OnOwnershipRefused;
    /// The view was this client's, here at least, and the master has it now, as when a new master takes over what the
    /// one that it replaced owned: the master's copy is how the object stands for the room, and it may not have heard
    /// what this client did to it.
    Event<> OnLostToMaster;
    /// This client came into the room, afresh or again: what it did to the object before counts for nobody there, and
    /// what it heard of it may be out of date.
    Event<> OnRoomJoined;

    virtual Ref<relay::View> PhotonView() const = 0;
    virtual void Send_SnappingUpdate(int hitToolInstanceID, model::AxisEnum axis, Vec3 hitPoint, int playerId,
                                     SnapTargets targets) = 0;
    virtual void Send_CanvasSnappingUpdate(const std::string& canvasItemName, model::AxisEnum axis, Vec3 hitPoint,
                                           int playerId, SnapTargets targets) = 0;
    virtual void Send_Unsnap(SnapTargets targets) = 0;
    /// To one player, who asked how the object stands.
    virtual void Send_UnsnapToPlayer(int playerId) = 0;
    virtual void Send_RequestSnappingUpdateToOwner() = 0;
    virtual void Send_RequestLatestTransformToOwner() = 0;
    virtual void Send_LatestTransform(int playerId) = 0;
    virtual void Send_InitialRotationAndRelativeScaleToPlayer(Quat initialRotation, Vec3 relativeScale,
                                                              int playerId) = 0;
};

}  // namespace atrium::objects

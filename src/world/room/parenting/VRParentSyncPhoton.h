#pragma once

#include "foundation/model/wire/VRParentObjectType.h"
#include "world/room/sync/PhotonBaseToolSync.h"

namespace atrium::room {

/// An order to attach an object or to detach it. On the wire it is nine values, in this order.
struct ParentOrder {
    int childId = 0;
    int parentId = 0;
    /// "/Room/Board/Surface".
    std::string parentPath;
    /// False detaches.
    bool isParent = false;
    /// Under the parent, with the rotation in Euler angles. When detaching, the scale is the one to keep.
    Vec3 localPosition, localRotation, localScale;
    model::VRParentObjectType childType = model::VRParentObjectType::Default;
    model::VRParentObjectType parentType = model::VRParentObjectType::Default;
};

/// What carries a `VRParentContainer`'s orders.
class IVRParentSync : public virtual IBaseSync {
public:
    Event<const ParentOrder&> OnParentReceived;

    virtual void Send_Parent(const ParentOrder& order, Targets targets) = 0;
    /// These two bring a newcomer up to date: on one object, and on many.
    virtual void Send_FullParentUpdate(const ParentOrder& order, int targetActor) = 0;
    virtual void Send_ArrayParentUpdate(const std::vector<ParentOrder>& orders, int targetActor) = 0;
};

class VRParentSyncPhoton : public PhotonBaseToolSync, public IVRParentSync {
public:
    void Send_Parent(const ParentOrder& order, Targets targets) override;
    void Send_FullParentUpdate(const ParentOrder& order, int targetActor) override;
    void Send_ArrayParentUpdate(const std::vector<ParentOrder>& orders, int targetActor) override;
    void Receive_Parent(int childId, int parentId, std::string parentPath, bool isParent, Vec3 position, Vec3 rotation,
                        Vec3 scale, model::VRParentObjectType childType, model::VRParentObjectType parentType);

private:
    void OnCreate() override;
    void OnEvent(const relay::RoomEvent& event) override;
    /// 0 while it is not known yet.
    int _childId() const;
    Task<> _deliverOwn(ParentOrder order);
    Task<> _deliver(std::vector<ParentOrder> orders);
};

}  // namespace atrium::room

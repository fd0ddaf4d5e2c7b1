#pragma once

#include "foundation/model/wire/AxisEnum.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::objects {

/// Tells the other clients which axes of a dynamic snappable object the objects on it block. A lock or an unlock is
/// taken from the object's owner or the master, or from the owner of the object that it names; an axis outside the
/// seven is dropped. Nothing is buffered: a newcomer gets the locks from the owner.
class DynamicSnapSyncPhoton final : public room::RoomBehaviour {
public:
    /// (tool instance id, axis).
    Event<int, model::AxisEnum> OnDynamicAxisBlockReceived;
    Event<int> OnDynamicAxisUnlockReceived;

    /// To all other clients with a player id of -1, else to that player alone.
    void Send_LockAxis(int toolInstanceID, model::AxisEnum axis, int playerID);
    void Send_UnlockAxis(int toolInstanceID);

private:
    void OnCreate() override;

    bool _mayChangeLockOf(int toolInstanceID, const relay::MessageInfo& info) const;
    void _receiveLockAxis(int toolInstanceID, int axis, const relay::MessageInfo& info);
    void _receiveUnlockAxis(int toolInstanceID, const relay::MessageInfo& info);
};

}  // namespace atrium::objects

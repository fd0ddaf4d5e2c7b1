#pragma once

#include "world/room/sync/RoomBehaviour.h"

namespace atrium::room {

/// What a control asks of a sync layer whose state only the owner writes.
class IOwnerSync {
public:
    virtual ~IOwnerSync() = default;

    /// On the owner, with the actor who asks, unless the view can simply be taken over. The subscriber decides.
    Event<int> OnRequestOwnership;

    virtual bool ExecuteLocal() const = 0;
    virtual bool IsOnline() const = 0;
    virtual bool IsOwner() const = 0;
    /// Owned by nobody.
    virtual bool IsSceneObject() const = 0;
    virtual bool GetNeedsOwnership() const = 0;
    /// Does nothing outside a room, and while an earlier request is open.
    virtual void RequestOwnership() = 0;
    /// Gives the view back to the room.
    virtual void RevokeOwnership() = 0;
    /// For an object made without a view id: allocates one once this client is the master.
    virtual void SetNetworkId() = 0;
};

/// The base of sync layers whose state is written by the owner of their view.
class PhotonSyncBase : public RoomBehaviour, public virtual IOwnerSync {
public:
    /// Changes are applied here at once, and sent only to the others.
    bool LocalFirst = false;
    bool TakeOwnership = true;

    bool ExecuteLocal() const override { return LocalFirst; }
    bool IsOnline() const override;
    bool IsOwner() const override;
    bool IsSceneObject() const override;
    bool GetNeedsOwnership() const override { return TakeOwnership; }
    void RequestOwnership() override;
    void RevokeOwnership() override;
    void SetNetworkId() override { AllocateViewIdAsMaster(); }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(LocalFirst, TakeOwnership); }

protected:
    void OnOwnershipRequest(relay::Player& requester) override;
    void OnOwnershipTransfered(Ref<relay::Player> previousOwner) override;
    void OnOwnershipTransferFailed(relay::Player& sender) override;

private:
    bool _isOwnerShipInRequest = false;
    double _requestedAt = 0;
};

}  // namespace atrium::room

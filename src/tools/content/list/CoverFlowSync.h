#pragma once

#include "world/room/sync/RoomBehaviour.h"

namespace atrium::core {
class FlowList;
}

namespace atrium::content {

class CoverFlowBook;

/// Keeps a cover-flow list in step for the room. Its view's owner scrolls it and loads its previews; whoever wants to
/// work it asks for the ownership first.
class CoverFlowSync : public room::RoomBehaviour {
public:
    /// The last scroll value sent or received, from 0 to 1.
    float SyncedPosition = 0;
    /// Whether this client owns the list after a change.
    Event<bool> onOwnerChanged;

    bool IsOwner() const;
    void RequestOwnerShip();
    /// Opens or closes the book for everybody.
    void SendOpenState(bool open);

protected:
    void OnCreate() override;
    void OnPlayerEnteredRoom(relay::Player& player) override;
    void OnOwnershipRequest(relay::Player& requester) override;
    void OnOwnershipTransfered(Ref<relay::Player> previousOwner) override;
    void OnOwnershipTransferFailed(relay::Player& sender) override;

private:
    void _onScrollValueChangedOwner(float value);
    void _updateSlaveScrollValue(float value);
    void _receiveOpenState(bool open, bool instant, float position);
    Task<> _catchUp(int actor);

    Ref<core::FlowList> _flowList;
    Ref<CoverFlowBook> _coverFlowBook;
    /// While a received value is applied, it is not sent back.
    bool _isApplying = false;
};

}  // namespace atrium::content

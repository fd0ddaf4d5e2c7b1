#pragma once

#include "platform/relay/RelayEvents.h"
#include "platform/relay/View.h"

namespace atrium::room {

/// A component that knows its network view and, while it is enabled, hears the room's news.
/// Whoever overrides `OnEnable` or `OnDisable` calls this class's too.
class RoomBehaviour : public scene::Component {
public:
    /// The view on this node, or else the nearest above it; empty when there is none.
    Ref<relay::View> GetView() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

    virtual void OnJoinedRoom() {}
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEnteredRoom(relay::Player& player) {}
    virtual void OnPlayerLeftRoom(relay::Player& player) {}
    virtual void OnMasterClientSwitched(relay::Player& master) {}
    /// Every raised event. A `ValueError` drops it with a warning. A component that does not override it stops
    /// hearing them at the first, so that a room full of things at rest does not pass each event to all of them.
    virtual void OnEvent(const relay::RoomEvent& event) { _hearsEvents = false; }

    // Only for this component's own view.
    virtual void OnOwnershipRequest(relay::Player& requester) {}
    virtual void OnOwnershipTransfered(Ref<relay::Player> previousOwner) {}
    virtual void OnOwnershipTransferFailed(relay::Player& sender) {}

    /// Gives the view an id as soon as this client is the master.
    Task<> AllocateViewIdAsMaster();

private:
    void _onEvent(const relay::RoomEvent& event);
    void _onRequested(relay::View& view, relay::Player& requester);
    void _onTransferred(relay::View& view, Ref<relay::Player> previousOwner);
    void _onFailed(relay::View& view, relay::Player& sender);

    mutable Ref<relay::View> _view;
    bool _hearsEvents = true;
};

}  // namespace atrium::room

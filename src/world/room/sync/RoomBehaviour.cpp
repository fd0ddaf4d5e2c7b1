/*
 * Connects a component to the relay's news while it is enabled and passes that on to the virtual
 * handlers. Room and player news go straight to them, raised events pass through a catch for
 * malformed data, and ownership news must concern the component's own view.
 */
#include "world/room/sync/RoomBehaviour.h"

#include "platform/relay/Client.h"

namespace atrium::room {

Ref<relay::View> RoomBehaviour::GetView() const {
    // Looked up on first use and then kept. An empty result is looked up again next time, so a
    // view added later is still found.
    if (!_view) _view = relay::View::Of(*this);
    return _view;
}

void RoomBehaviour::OnEnable() {
    auto& news = relay::RelayEvents::Current();
    news.OnJoinedRoom.Add(this, &RoomBehaviour::OnJoinedRoom);
    news.OnLeftRoom.Add(this, &RoomBehaviour::OnLeftRoom);
    news.OnPlayerEntered.Add(this, &RoomBehaviour::OnPlayerEnteredRoom);
    news.OnPlayerLeft.Add(this, &RoomBehaviour::OnPlayerLeftRoom);
    news.OnMasterSwitched.Add(this, &RoomBehaviour::OnMasterClientSwitched);
    // Once the base `OnEvent` has cleared the flag, enabling the component again does not bring
    // the events back.
    if (_hearsEvents) news.OnEvent.Add(this, &RoomBehaviour::_onEvent);
    news.OnOwnershipRequested.Add(this, &RoomBehaviour::_onRequested);
    news.OnOwnershipTransferred.Add(this, &RoomBehaviour::_onTransferred);
    news.OnOwnershipFailed.Add(this, &RoomBehaviour::_onFailed);
}

void RoomBehaviour::OnDisable() {
    relay::RelayEvents::Current().RemoveAll(this);
}

Task<> RoomBehaviour::AllocateViewIdAsMaster() {
    co_await Until([] { return relay::Client::Current().IsMaster(); });
    if (Ref<relay::View> view = GetView()) view->AllocateId();
}

void RoomBehaviour::_onEvent(const relay::RoomEvent& event) {
    try {
        OnEvent(event);
    } catch (const ValueError& error) {
        Log::Warning("Dropped event {} from actor {}: {}", event.code, event.info.senderActor, error.what());
    }
    // The flag is tested after the call because the base `OnEvent` clears it during the call.
    if (!_hearsEvents) relay::RelayEvents::Current().OnEvent.Remove(this, &RoomBehaviour::_onEvent);
}

void RoomBehaviour::_onRequested(relay::View& view, relay::Player& requester) {
    if (GetView() == &view) OnOwnershipRequest(requester);
}

void RoomBehaviour::_onTransferred(relay::View& view, Ref<relay::Player> previousOwner) {
    if (GetView() == &view) OnOwnershipTransfered(std::move(previousOwner));
}

void RoomBehaviour::_onFailed(relay::View& view, relay::Player& sender) {
    if (GetView() == &view) OnOwnershipTransferFailed(sender);
}

}  // namespace atrium::room

/*
 * Provides the current set of relay events and can drop an owner's subscriptions from all of them
 * in one call.
 */
#include "platform/relay/RelayEvents.h"

#include "platform/base/Slot.h"

namespace atrium::relay {

RelayEvents& RelayEvents::Current() {
    return Slot<RelayEvents>();
}

void RelayEvents::RemoveAll(const Object* owner) {
    auto removeFrom = [&](auto&... events) { (events.RemoveAll(owner), ...); };
    // An event missing from this list would keep its subscriptions after `RemoveAll`, and go on
    // calling their owner.
    removeFrom(OnConnected, OnConnectedToMaster, OnDisconnected, OnJoinedLobby, OnLeftLobby, OnRoomList, OnCreatedRoom,
               OnJoinedRoom, OnJoinFailed, OnLeftRoom, OnPlayerEntered, OnPlayerLeft, OnMasterSwitched,
               OnRoomPropertiesChanged, OnPlayerPropertiesChanged, OnEvent, OnOwnershipRequested,
               OnOwnershipTransferred, OnOwnershipFailed);
}

}  // namespace atrium::relay

/*
 * Turns a tool's choice of receivers into the relay's own and opens fixed views to takeover as the
 * component is enabled. Connection state and actor number are read from the current relay client
 * at each call.
 */
#include "world/room/sync/PhotonBaseToolSync.h"

#include "platform/relay/Client.h"

namespace atrium::room {

bool PhotonBaseToolSync::IsOnline() const {
    return relay::Client::Current().IsConnected();
}

int PhotonBaseToolSync::GetPlayerId() const {
    return relay::Client::Current().Me().ActorNumber();
}

relay::Target PhotonBaseToolSync::_getTarget(Targets targets) {
    switch (targets) {
        case Targets::AllBuffered: return relay::Target::AllBufferedViaServer;
        case Targets::Others: return relay::Target::Others;
        case Targets::OthersBuffered: return relay::Target::OthersBuffered;
        case Targets::Specific: return relay::Target::All;
        default: return relay::Target::AllViaServer;
    }
}

void PhotonBaseToolSync::OnEnable() {
    RoomBehaviour::OnEnable();
    Ref<relay::View> view = Get<relay::View>();
    // Only `Fixed` is changed: a view set to `Request` keeps asking its owner.
    if (TakeOwnership && view && view->ownership == relay::Ownership::Fixed) {
        view->ownership = relay::Ownership::TakeOver;
    }
}

}  // namespace atrium::room

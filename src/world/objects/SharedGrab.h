#pragma once

#include "world/room/sync/RoomBehaviour.h"
#include "world/room/views/PhotonTransformView.h"

namespace atrium::objects {

/// Gives a thing's view to whoever grabs it, and takes the thing out of the hand of whoever had it before.
class SharedGrab : public room::RoomBehaviour {
    void OnCreate() override;
    void OnOwnershipTransfered(Ref<relay::Player> previousOwner) override;
};

/// Makes a template's root a thing that anybody can carry, and that stays where it is let go.
room::PhotonTransformView& AddSharedGrab(scene::Node& root);

}  // namespace atrium::objects

#pragma once

#include "world/room/sync/RoomBehaviour.h"

namespace atrium::room {

/// Puts the views at and below its node into an interest group, so that only that group's clients share them.
class PhotonViewGroupSetter : public RoomBehaviour {
public:
    void SetSyncAll() { SetGroup(0); }
    /// A group of the local player's own.
    void SetSyncIndividual();
    void SetGroup(int id);

private:
    void OnMasterClientSwitched(relay::Player& master) override;
};

}  // namespace atrium::room

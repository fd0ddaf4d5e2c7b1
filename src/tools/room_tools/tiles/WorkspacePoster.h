#pragma once

#include "tools/room_tools/tiles/WorkspaceCard.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::room_tools {

/// Shows, inside the room, what the workspace is about and how many are in it.
class WorkspacePoster : public room::RoomBehaviour {
    void OnStart() override { _fill(); }
    void OnPlayerEnteredRoom(relay::Player&) override { _updatePlayerCount(); }
    void OnPlayerLeftRoom(relay::Player&) override { _updatePlayerCount(); }

    Task<> _fill();
    void _updatePlayerCount();
};

/// A board of 1.8 by 1.2 m, centred on the position.
void AddWorkspacePoster(scene::Node& parent, Vec3 position, float yaw);

}  // namespace atrium::room_tools

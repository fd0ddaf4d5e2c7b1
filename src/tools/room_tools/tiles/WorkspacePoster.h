#pragma once

#include "tools/room_tools/tiles/WorkspaceCard.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::room_tools {

/// Shows, inside the room, what the workspace is about and how many are in it.
class WorkspacePoster : public room::RoomBehaviour {
public:
    WorkspaceCard::FillModeEnum textureFitMode = WorkspaceCard::FillModeEnum::OuterFit;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(textureFitMode); }

private:
    void OnStart() override;
    void OnPlayerEnteredRoom(relay::Player&) override { _updatePlayerCount(); }
    void OnPlayerLeftRoom(relay::Player&) override { _updatePlayerCount(); }

    /// Inside a placeholder's frame, as large as the frame holds.
    void _fitFrame();
    Task<> _fill();
    void _updatePlayerCount();
};

/// A board of 1.8 by 1.2 m, centred on the position.
void AddWorkspacePoster(scene::Node& parent, Vec3 position, float yaw);
/// The same in a frame of millimetres, "BackDrop", that its placeholder sizes.
void BuildWorkspacePosterTool(scene::Node& root);

}  // namespace atrium::room_tools

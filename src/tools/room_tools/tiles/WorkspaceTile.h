#pragma once

#include "foundation/model/workspace/Listing.h"
#include "tools/room_tools/tiles/JoinTile.h"

namespace atrium::room_tools {

/// One slot of a team in the lobby's listing.
class WorkspaceTile : public JoinTile {
public:
    /// The tile that shows a workspace, if there is one.
    static Ref<WorkspaceTile> Find(const std::string& workspaceId);

    /// Once, for the slot that the tile is made for: builds its parts and shows the slot.
    void Init(const model::Team& team, const model::Team::Slot& slot, bool isWhitelist);
    /// On each new listing.
    void UpdateWorkspaceItem(const model::Team& team, const model::Team::Slot& slot);
    /// Empty for a free slot.
    const model::Workspace& Workspace() const { return _workspace; }

private:
    void BeginJoin() override;

    model::Workspace _workspace;
};

}  // namespace atrium::room_tools

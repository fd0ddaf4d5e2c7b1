#pragma once

#include "foundation/model/workspace/Listing.h"
#include "platform/scene/Component.h"

namespace atrium::room_tools {
class TeamItemInfo;
class WorkspaceTile;
}  // namespace atrium::room_tools

namespace atrium::lobby {

/// One team of the listing: its header, and a tile for each of its slots in columns, from the top down and then to the
/// right. It stands in the team's container, which holds the tiles too.
class TeamItem : public scene::Component {
public:
    Ref<room_tools::TeamItemInfo> teamInfo;
    Ref<scene::Node> teamImage;
    bool ShowEmptySlots = true, ShowUnConfiguredWorkspaces = false;

    void Init(const model::Team& team, Vec2 tileSize, float tileSpacing, int columnCount);
    void UpdateTeamItem(const model::Team& team, Vec2 tileSize, float tileSpacing, int columnCount);
    /// The tiles on show.
    int SlotCount() const;
    const model::Team& Team() const { return _team; }
    /// Of `count` tiles in columns of `perColumn`: never narrower than one column.
    static float GetWidth(int count, int perColumn, float size, float spacing);

private:
    void _createSlot(const model::Team& team, const model::Team::Slot& slot);
    void _updateSlot(const model::Team& team, const model::Team::Slot& slot);
    void _setVisibility(room_tools::WorkspaceTile& tile, const model::Team::Slot& slot) const;
    void _calcSlotPositions();
    void _setTeamImage(const model::FileItem& logo);
    Task<> _loadTeamImage(model::FileItem logo);

    Vec2 _tileSize{0.45f, 0.3f};
    float _tileSpacing = 0.1f;
    int _columnCount = 2;
    /// In the order they were made.
    std::vector<std::pair<std::string, Ref<room_tools::WorkspaceTile>>> _slotDict;
    model::Team _team;
    Task<> _imageLoading;
};

/// The copy of the team template that the listing makes for a team, in a container of its own.
TeamItem& AddTeamItem(scene::Node& container);

}  // namespace atrium::lobby

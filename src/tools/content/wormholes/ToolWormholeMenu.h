#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace atrium::room_tools {
class WorkspaceCard;
}
namespace atrium::widgets {
class MenuView;
class MenuViewItem;
}  // namespace atrium::widgets

namespace atrium::content {

class ToolWormhole;
class ToolWormholeEditor;

/// The port's menu, for administrators: the wormhole on or off, the way it may be travelled, the area's size and
/// outline, who travels, and moving the port. Each choice is saved by the editor; the menu shows the record as it
/// comes back.
class ToolWormholeMenuController : public scene::Component {
public:
    static constexpr float kUpdateDelay = 0.1f;

    Ref<widgets::MenuViewItem> active, areaVisibility, move;
    /// One per `AreaSizeEnum` value, then one per `TravelDirectionEnum` value, in the enumerations' order.
    std::vector<Ref<widgets::MenuViewItem>> areaSizeItems, travelDirections;
    /// Each user alone; the group without a host.
    std::vector<Ref<widgets::MenuViewItem>> travelModes;
    Ref<widgets::MenuViewItem> travelAttended;
    /// Opens the menu; shown to administrators only.
    Ref<scene::Node> openButton;

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void _findParts();
    void _onOpen();
    void _scheduleUpdate();
    void _updateMenuState();
    void _showItem(const Ref<widgets::MenuViewItem>& item, bool state);
    void _showGroup(const std::vector<Ref<widgets::MenuViewItem>>& items, int chosen);

    Ref<ToolWormholeEditor> _editor;
    Ref<ToolWormhole> _toolWormhole;
    Ref<widgets::MenuView> _rootMenu;
};

/// Shows, on the port, the workspace that it leads to.
class ToolWormholeTile : public scene::Component {
public:
    Ref<room_tools::WorkspaceCard> card;

    void UpdateTile(const std::string& workspaceId);
    const std::string& ShownWorkspace() const { return _shown; }

    void ListFields(Fields& fields) override;

private:
    Task<> _update(std::string workspaceId);

    std::string _shown;
};

}  // namespace atrium::content

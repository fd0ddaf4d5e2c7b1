/*
 * Builds the grid tool, the alignable block and the demonstration table from nodes and components,
 * and registers all of it with the app. The builders work from the root outwards: tool instance
 * and shared grab first, then the shapes, then a menu whose buttons are wired to the grid or the
 * alignable. Later steps look up what earlier ones put on the root, so their order matters.
 * Registration makes the same builders available to saved rooms and tool boxes, and hooks the
 * grids into saving and into the timers.
 */
#include "tools/room_tools/grid/GridTool.h"

#include "foundation/view/camera/LookAtCamera.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "platform/scene/Resources.h"
#include "platform/toolkit/grab/Hold.h"
#include "platform/toolkit/grab/Interactable.h"
#include "tools/room_tools/grid/Alignable.h"
#include "tools/room_tools/grid/AlignmentManager.h"
#include "tools/room_tools/grid/AlignmentSync.h"
#include "tools/room_tools/grid/GridVisualizers.h"
#include "tools/room_tools/grid/SpaceGrid.h"
#include "tools/room_tools/grid/SpaceGridControl.h"
#include "tools/timers/tool/TimerToolTemplate.h"
#include "world/interaction/buttons/Button.h"
#include "world/objects/SharedGrab.h"
#include "world/objects/bounds/DynamicBounds.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/ToolKinds.h"
#include "world/tooling/save/SaveContributors.h"
#include "world/widgets/menu/MenuBuilder.h"

namespace atrium::room_tools {

namespace theme = graphics::theme;
namespace shapes = graphics::shapes;
using scene::Node;

namespace {

// Width, thickness and depth in the tool root's axes, with y up. The grid node uses the same
// numbers with y and z swapped.
constexpr Vec3 kTraySize{0.8f, 0.03f, 0.6f};
constexpr float kBlockSize = 0.12f;
constexpr Vec3 kTableSize{1.5f, 0.72f, 0.9f};

/// Marks a grid tool that a user brought, which the room saves.
class SavedGridTool final : public scene::Component {};
class SavedAlignableBlock final : public scene::Component {};

/// A menu above the root that stays upright and turns to whoever looks at it.
widgets::MenuView& AddUprightMenu(Node& root, float height, int perLine, Vec3 pivotAt = {}) {
    // The pivot does the turning and the menu hangs `height` above it, so the menu stays over the
    // same spot while it faces the viewer.
    Node& pivot = root.AddChild("MenuPivot", pivotAt);
    auto& facing = pivot.Add<view::LookAtCamera>();
    // With x and z switched off, only the turn about the vertical axis is left, which keeps the
    // menu upright.
    facing.X = facing.Z = false;
    facing.Flip = true;
    widgets::MenuView& menu = widgets::AddMenu(pivot, "Menu", {0, height, 0}, 0.07f, perLine);
    menu.showItemsOnStart = true;
    return menu;
}

/// A finger on a menu takes nothing along.
void KeepMenuOutOfGrabs(Node& root, Node& menu) {
    // Handles the colliders that exist at this moment, so call it once the menu has all its items,
    // and after the root has its interactable. Without an interactable the colliders still become
    // triggers, but nothing is told to ignore them.
    const Ref<toolkit::Interactable> thing = root.Get<toolkit::Interactable>();
    for (const Ref<physics::Collider>& collider : menu.GetAllInChildren<physics::Collider>(scene::Search::All)) {
        collider->SetTrigger();
        if (thing) thing->ignoredColliders.push_back(collider);
    }
}

// The points visualiser overwrites this root's scale with the size it works out, so the sphere's
// own size multiplies `pointSize`.
void BuildGridPoint(Node& root) {
    theme::AddShape(root, "Point", shapes::Sphere(0.5f), theme::Flat(theme::kBrightTeal)).castsShadows = false;
}

// Must stay one unit along each side: the bounding box visualiser sets the root's scale to the
// object's full size.
void BuildUnitBox(Node& root) {
    theme::AddShape(root, "Box", shapes::Box(), theme::Translucent(Color::Rgb(0x45CFC4, 0.35f))).castsShadows = false;
}

// `Instance` creates the manager if there is none yet, so saving works in a room where nobody has
// touched a grid.
void SaveProviders(model::ToolConfig& config) {
    config.alignmentConfigs = AlignmentManager::Instance().GetProviderInformationList();
}

/// A slot's record keeps the grid that its tool carries.
void SaveSlotGrid(model::ToolConfigItem& record, Node& tool) {
    // A tool without a grid leaves the record's grid settings as they were.
    if (const Ref<SpaceGrid> grid = tool.GetInChildren<SpaceGrid>(scene::Search::All))
        record.spaceGridConfig = grid->Serialize();
}

}  // namespace

// Returns the toggle's node rather than its button; `MakeAlignable` looks for the button below it.
// The toggle is added before its colliders are gathered, so a finger on it does not grab the tool.
Node& AddAlignmentToggle(Node& root, Node& parent, Vec3 position, float size) {
    widgets::MenuView& menu = widgets::AddMenu(parent, "Alignment Menu", position, size, 1);
    menu.showItemsOnStart = true;
    auto& toggle = widgets::AddMenuToggle(menu, "Align", {.icon = "grid", .caption = "Align"});
    KeepMenuOutOfGrabs(root, menu.GetNode());
    return toggle.GetNode();
}

void MakeAlignable(Node& root, Node* toggleButton) {
    // A second call changes nothing, not even the toggle button, so the first caller decides which
    // button is used.
    if (root.Get<VRTKAlignable>()) return;
    root.Add<VRTKAlignable>([&](VRTKAlignable& alignable) {
        // Read once, here: custom bounds have to be on the root before this call.
        alignable.dynamicBounds = root.Get<objects::DynamicBounds>();
        if (toggleButton) alignable.toggleButton = toggleButton->GetInChildren<interaction::Button>();
    });
}

void BuildSpaceGridTool(Node& root) {
    root.Add<room::ToolInstance>().toolType = room::ToolInstance::ToolTypeEnum::SpaceGrid;
    objects::AddSharedGrab(root);
    // The tray is the grid's own node, whose origin measures its size from the renderer there. Its z stands up out
    // of the tray, so that plane snapping lays objects on the tray.
    Node& grid = root.AddChild("Grid", {}, Euler(-90, 0, 0));
    // The grid node is turned a quarter about x, so the tray's 0.8 x 0.03 x 0.6 becomes 0.8 x 0.6
    // x 0.03 in its own axes, with the thickness along z.
    const Vec3 tray{kTraySize.x, kTraySize.z, kTraySize.y};
    graphics::AddMesh(grid, shapes::RoundedBox(tray, 0.008f), theme::Matte(theme::kCharcoal));
    physics::AddBoxCollider(grid, tray);
    // The lines' centres lie 0.016 m from the tray's centre. Being 0.002 m thick, they rest
    // exactly on its face at 0.015 m.
    Node& lines = grid.AddChild("Lines", {0, 0, tray.z / 2 + 0.001f});
    // A line every 0.1 m: every other cell at the grid's first size.
    for (int i = -2; i <= 2; ++i) {
        // Five lines at y from -0.2 to 0.2, each 0.74 m long, which leaves 3 cm free at either
        // end.
        theme::AddBlock(lines, "Across", {tray.x - 0.06f, 0.004f, 0.002f}, theme::Flat(theme::kBrightTeal),
                        {0, 0.1f * float(i), 0})
            .castsShadows = false;
    }
    for (int i = -3; i <= 3; ++i) {
        // Seven lines at x from -0.3 to 0.3, each 0.54 m long. A change to the tray's size alters
        // the lengths here, but the number of lines has to be changed by hand.
        theme::AddBlock(lines, "Along", {0.004f, tray.y - 0.06f, 0.002f}, theme::Flat(theme::kBrightTeal),
                        {0.1f * float(i), 0, 0})
            .castsShadows = false;
    }
    grid.Add<SpaceGrid>();
    // Has to exist before the menu is wired below, where `SpaceGridMenu` fetches it from this
    // node.
    grid.Add<SpaceGridControl>();

    // Beyond the tray's far edge, out of the way of a hand that reaches over the tray.
    widgets::MenuView& menu = AddUprightMenu(root, 0.1f, 5, {0, 0, kTraySize.z / 2 + 0.05f});
    // A menu item's button is searched for from the item's node downwards, so callers need not
    // know how the item is built.
    const auto button = [](Node& item) { return item.GetInChildren<interaction::Button>(); };
    auto& activate = widgets::AddMenuToggle(menu, "Activate", {.icon = "grid", .caption = "Grid"});
    auto& rotation = widgets::AddMenuToggle(menu, "Rotation", {.icon = "rotate-right", .caption = "Turn"});
    auto& minus = widgets::AddMenuButton(menu, "Minus", {.icon = "minus", .caption = "Smaller"});
    auto& plus = widgets::AddMenuButton(menu, "Plus", {.icon = "plus", .caption = "Larger"});
    auto& plane = widgets::AddMenuToggle(menu, "Plane", {.icon = "layers", .caption = "Plane"});
    menu.GetNode().Add<SpaceGridMenu>([&](SpaceGridMenu& gridMenu) {
        gridMenu.toggleActivationButton = button(activate.GetNode());
        gridMenu.toggleRotationButton = button(rotation.GetNode());
        gridMenu.minusSnapDistanceButton = button(minus.GetNode());
        gridMenu.plusSnapDistanceButton = button(plus.GetNode());
        gridMenu.togglePlaneSnapping = button(plane.GetNode());
        gridMenu.control = grid.Get<SpaceGridControl>();
    });
    // Comes last because the colliders of all five items must be there to be collected. It finds
    // the pivot by the name that `AddUprightMenu` gives it.
    KeepMenuOutOfGrabs(root, *root.Find("MenuPivot"));
}

void BuildAlignableBlock(Node& root) {
    root.Add<room::ToolInstance>();
    objects::AddSharedGrab(root);
    Node& model = root.AddChild("Block");
    // Raised by half its height, so that the root's origin is at the foot and placing the root at
    // a table's top stands the block on it.
    theme::AddShape(model, "Look", shapes::RoundedBox(Vec3(kBlockSize), 0.01f), theme::Wood(), {0, kBlockSize / 2, 0});
    physics::AddBoxCollider(model, Vec3(kBlockSize), {0, kBlockSize / 2, 0});
    // The block alone, not its menu: its pivot is its foot, below its centre.
    root.Add<objects::DynamicBounds>([](objects::DynamicBounds& bounds) {
        bounds.dynamicBoundsData.overrideBounds = true;
        bounds.dynamicBoundsData.bounds = {{0, kBlockSize / 2, 0}, Vec3(kBlockSize)};
    });
    widgets::MenuView& menu = AddUprightMenu(root, kBlockSize + 0.1f, 1);
    auto& toggle = widgets::AddMenuToggle(menu, "Align", {.icon = "grid", .caption = "Align"});
    KeepMenuOutOfGrabs(root, *root.Find("MenuPivot"));
    // Follows the bounds and the toggle, since it picks up both.
    MakeAlignable(root, &toggle.GetNode());
    if (const Ref<toolkit::Interactable> thing = root.Get<toolkit::Interactable>()) thing->GetHold().setsDown = true;
}

void AddGridCorner(Node& root, int firstViewId, int firstToolId, Vec3 position, float yaw) {
    // Positions below are given relative to the table; `corner * local` turns them by the yaw and
    // then moves them to the corner.
    const Pose corner{position, Euler(0, yaw, 0)};
    Node& table = theme::AddTable(root.AddChild("Grid Table", position, corner.rotation), {}, 0, kTableSize);
    physics::AddBoxCollider(table, kTableSize, {0, kTableSize.y / 2, 0});
    // A sign at the table's back corner, out of the way of whoever works at it, high enough to be seen over the
    // screens that stand between it and the hall, and turned to whoever comes.
    theme::AddSign(root, "Grid Sign", "Grid", "grid",
                   corner * Vec3(-kTableSize.x / 2 - 0.12f, 0, kTableSize.z / 2 - 0.1f), yaw);

    // Four tools are placed, so the caller must keep four consecutive view ids and four tool ids
    // free. From a first view id of 10, the grid tool gets 10 and the blocks 11 to 13. Changing
    // the order of the calls changes which object has which id.
    int view = firstViewId, tool = firstToolId;
    const auto place = [&](const char* name, void (*build)(Node&), Vec3 local, float turn = 0) -> Node& {
        Node& node = root.AddChild(name, corner * local, corner.rotation * Euler(0, turn, 0));
        build(node);
        // Relies on the builder having put a view and a tool instance on the root.
        node.Get<relay::View>()->sceneId = view++;
        node.Get<room::ToolInstance>()->toolInstanceId = tool++;
        return node;
    };
    const float top = kTableSize.y;
    // The tray's origin is its centre, so it is lifted by half its thickness, to 0.735 m. The
    // blocks have theirs at the foot and stand at 0.72 m.
    place("Space Grid Tool", BuildSpaceGridTool, {-0.25f, top + kTraySize.y / 2, 0.05f});
    place("Grid Block", BuildAlignableBlock, {0.5f, top, -0.25f}, 17);
    place("Grid Block", BuildAlignableBlock, {0.55f, top, 0.05f}, -28);
    place("Grid Block", BuildAlignableBlock, {0.45f, top, 0.3f}, 40);
}

void RegisterGrids() {
    using scene::RegisterComponent;
    RegisterComponent<AlignmentManager>("AlignmentManager");
    RegisterComponent<SpaceGrid>("SpaceGrid");
    RegisterComponent<SpaceGridOrigin>("SpaceGridOrigin");
    RegisterComponent<SpaceGridControl>("SpaceGridControl");
    RegisterComponent<SpaceGridMenu>("SpaceGridMenu");
    RegisterComponent<VRConfigSyncPhoton>("VRConfigSyncPhoton");
    RegisterComponent<VRTKAlignable>("VRTKAlignable");
    RegisterComponent<XRToolkitAlignable>("XRToolkitAlignable");
    RegisterComponent<VRAlignmentSyncPhoton>("VRAlignmentSyncPhoton");
    RegisterComponent<GridPointsVisualizer>("GridPointsVisualizer");
    RegisterComponent<GridBoundingBoxVisualizer>("GridBoundingBoxVisualizer");

    scene::RegisterTemplate(kGridPointTemplate, BuildGridPoint);
    scene::RegisterTemplate(kUnitBoxTemplate, BuildUnitBox);
    scene::RegisterResource<GridPointsVisualizerSettings>(GridPointsVisualizerSettings::kResource, [] {
        auto settings = std::make_shared<GridPointsVisualizerSettings>();
        settings->gridPointPrefab = scene::FindTemplate(kGridPointTemplate);
        // The number of points grows with the cube of this: 2 steps make 125 points, 3 would make
        // 343.
        settings->numberOfSnapSteps = 2;
        settings->highlightColor = theme::kAmber;
        settings->pointSize = 0.03f;
        return settings;
    });

    tooling::ToolKinds& kinds = tooling::ToolKinds::Current();
    kinds.AddSaved<SavedGridTool>(kSpaceGridToolTemplate, [](Node& root) {
        BuildSpaceGridTool(root);
        // The marker goes on after the build, and both this route and the tool box below add it,
        // so a tool from either counts as saved.
        root.Add<SavedGridTool>();
    });
    // Tool boxes hand out grid tools too: a new one at each grab, which the room keeps.
    kinds.AddHandTool({.name = kSpaceGridToolTemplate, .label = "Grid", .icon = "grid", .order = 60}, [](Node& root) {
        BuildSpaceGridTool(root);
        root.Add<SavedGridTool>();
    });
    kinds.AddSaved<SavedAlignableBlock>(kAlignableBlockTemplate, [](Node& root) {
        BuildAlignableBlock(root);
        root.Add<SavedAlignableBlock>();
    });
    // The timers that users carry line up on a grid too; their own module knows nothing of grids.
    timers::TimerToolAdditions::Current().additions.push_back([](Node& root, Node& place) {
        // The check is needed although `MakeAlignable` has its own: the argument is evaluated
        // first, so a tool that is alignable already would otherwise gain a second menu.
        if (!root.Get<VRTKAlignable>()) MakeAlignable(root, &AddAlignmentToggle(root, place, {}, 0.045f));
    });
    tooling::SaveContributors::Current().OnToolConfig.Add(SaveProviders);
    tooling::SaveContributors::Current().OnSlot.Add(SaveSlotGrid);
}

}  // namespace atrium::room_tools

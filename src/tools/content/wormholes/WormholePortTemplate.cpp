// The port object: a door-sized frame whose backdrop shows the other side, a travel button beside it and the travel
// area on the floor in front of it.

#include "foundation/rendering/frames/RoundedPlaneMesh.h"
#include "foundation/rendering/materials/UvScroller.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "platform/toolkit/grab/Interactable.h"
#include "tools/content/wormholes/ToolWormhole.h"
#include "tools/content/wormholes/ToolWormholeEditor.h"
#include "tools/content/wormholes/ToolWormholeMenu.h"
#include "tools/room_tools/tiles/WorkspaceCard.h"
#include "world/interaction/buttons/Build.h"
#include "world/tooling/slots/ToolGroup.h"
#include "world/widgets/menu/MenuBuilder.h"

namespace atrium::content {

using namespace graphics;
using scene::Node;

namespace {

// The poster keeps the picture's proportions, 864 by 2048.
constexpr float kPosterWidth = 0.81f, kPosterHeight = 1.92f, kFrame = 0.06f, kLift = 0.04f;

// The frame's origin is the poster's centre. It sits at 0.04 + 0.96 + 0.06 = 1.06, and with an
// outer height of 2.04 the lower edge ends 0.04 above the floor, which is `kLift`.
Node& AddFrame(Node& visual) {
    Node& frame = visual.AddChild("Frame", {0, kLift + kPosterHeight / 2 + kFrame, 0});
    const auto wood = theme::Matte(theme::kCharcoal);
    const float outerWidth = kPosterWidth + 2 * kFrame, outerHeight = kPosterHeight + 2 * kFrame;
    // Each bar is moved inwards by half its thickness, so its inner edge meets the poster's: the
    // top bar's centre is at 1.02 - 0.03 = 0.99 and it covers 0.96 to 1.02. The side bars run the
    // full outer height, so the corners overlap and leave no notch.
    theme::AddBlock(frame, "Top", {outerWidth, kFrame, 0.08f}, wood, {0, outerHeight / 2 - kFrame / 2, 0});
    theme::AddBlock(frame, "Bottom", {outerWidth, kFrame, 0.08f}, wood, {0, -outerHeight / 2 + kFrame / 2, 0});
    theme::AddBlock(frame, "Left", {kFrame, outerHeight, 0.08f}, wood, {outerWidth / 2 - kFrame / 2, 0, 0});
    theme::AddBlock(frame, "Right", {kFrame, outerHeight, 0.08f}, wood, {-outerWidth / 2 + kFrame / 2, 0, 0});
    return frame;
}

}  // namespace

// Components that concern the whole object go on `root`, and the shapes go under "Visual". The
// parts are made first and then handed by reference to the menu controller, the area controller,
// the port and the editor, so a part has to exist before the line that wires it.
void BuildWormholePort(Node& root) {
    root.Add<relay::View>();
    auto& wormhole = root.Add<ToolWormhole>();
    Node& visual = root.AddChild("Visual");
    Node& frame = AddFrame(visual);

    // The glow behind the poster: its line colour lights up while somebody joins.
    auto backdropMaterial = theme::Translucent(theme::kBrightTeal.WithAlpha(0));
    // Base colour and line colour both start at alpha 0, so the glow is there but can't be seen
    // until the line colour is raised.
    backdropMaterial->Set("_LineColorG", theme::kBrightTeal.WithAlpha(0));
    // The quad is 0.02 larger than the poster on each side. That margin lies within the depth of
    // the frame's bars, so no gap opens at the edge, and 0.015 between the two planes keeps them
    // from flickering into each other.
    MeshRenderer& backdrop =
        theme::AddShape(frame, "Backdrop", shapes::Quad({kPosterWidth + 0.04f, kPosterHeight + 0.04f}),
                        backdropMaterial, {0, 0, -0.01f});
    // The collider has the poster's size, without the margin that is hidden in the bars.
    physics::AddBoxCollider(backdrop.GetNode(), {kPosterWidth, kPosterHeight, 0.02f});

    // No mesh is passed here, because the poster's shape is described by the `RoundedPlaneMesh`
    // added to the same node.
    MeshRenderer& poster = theme::AddShape(frame, "Poster", nullptr, theme::Flat(theme::kWell), {0, 0, 0.005f});
    auto& plane = poster.GetNode().Add<rendering::RoundedPlaneMesh>();
    plane.width = kPosterWidth;
    plane.height = kPosterHeight;
    plane.cornerRadius = 0.03f;

    // Cards face -z: the stand turns to those who come to the port.
    Node& stand = visual.AddChild("Stand", {kPosterWidth / 2 + 0.3f, 0, 0.1f}, Euler(0, 180, 0));
    // A block is placed by its centre, so 0.525 stands the 1.05 stem on the floor. The card covers
    // 1.04 to 1.20 and so overlaps the stem's top by 0.01.
    theme::AddBlock(stand, "Stem", {0.05f, 1.05f, 0.05f}, theme::Matte(theme::kSteel), {0, 0.525f, 0});
    Node& card = theme::AddCard(stand, "Card", {0.26f, 0.16f}, {0, 1.12f, 0}).GetNode();
    auto& travel = interaction::AddButton(
        card, "Travel", {.label = "Travel", .icon = "login", .size = {0.2f, 0.07f}, .color = theme::kTeal}, {0, 0, 0});
    Node& status = stand.AddChild("StatusAnchor", {0, 1.78f, 0.1f});

    // Above it, the workspace that the port leads to.
    Node& tileNode = stand.AddChild("Tile", {0, 1.43f, 0});
    // The scale is on the tile's node, so the card is built at its usual size and shrinks as a
    // whole.
    tileNode.SetLocalScale(Vec3(0.58f));
    auto& tile = tileNode.Add<ToolWormholeTile>();
    tile.card = room_tools::WorkspaceCard::Build(tileNode);

    // Below it, for administrators, the menu that changes the wormhole.
    Node& menuRoot = stand.AddChild("PortMenu", {0, 0, 0});
    auto& menu = widgets::AddMenu(menuRoot, "Menu", {0, 1.68f, -0.04f}, 0.06f, 4);
    using widgets::MenuViewItemGroup;
    // Returns the entry as a `Ref`, which the controller's fields and lists can keep.
    const auto toggle = [&](const char* name, const char* icon, const char* caption, MenuViewItemGroup group) {
        return Ref<widgets::MenuViewItem>(
            widgets::AddMenuToggle(menu, name, {.icon = icon, .caption = caption, .group = group}));
    };
    auto& menuController = menuRoot.Add<ToolWormholeMenuController>();
    menuController.active = toggle("Active", "power", "On", MenuViewItemGroup::GroupA);
    menuController.areaVisibility = toggle("Outline", "vector-square", "Outline", MenuViewItemGroup::GroupA);
    menuController.move = toggle("Move", "cursor-move", "Move", MenuViewItemGroup::GroupA);
    // The order counts: the icon swap below picks "A to B" and "B to A" by their indices 1 and 2.
    menuController.travelDirections = {toggle("Both", "swap-horizontal", "Both ways", MenuViewItemGroup::GroupB),
                                       toggle("AToB", "arrow-right", "A to B", MenuViewItemGroup::GroupB),
                                       toggle("BToA", "arrow-left", "B to A", MenuViewItemGroup::GroupB)};
    // On the B side the arrows point the other way: "A to B" comes towards this port.
    auto& iconSwap = menuRoot.Add<tooling::AlternativeStateIconManager>();
    // Each direction gets the other one's arrow as its alternative. "Both ways" is left out, since
    // its icon reads the same from either side.
    for (const auto& [item, icon] : {std::pair(menuController.travelDirections[1], "arrow-left"),
                                     std::pair(menuController.travelDirections[2], "arrow-right")}) {
        auto& icons = item->GetNode().Add<tooling::AlternativeStateIcons>();
        icons.alternativeIconDefault = widgets::MenuIcon(icon);
        iconSwap.icons.emplace_back(icons);
    }
    menuController.areaSizeItems = {toggle("S", "minus", "Small", MenuViewItemGroup::GroupC),
                                    toggle("M", "crop-free", "Medium", MenuViewItemGroup::GroupC),
                                    toggle("L", "arrow-expand", "Large", MenuViewItemGroup::GroupC),
                                    toggle("All", "arrow-expand-all", "Room", MenuViewItemGroup::GroupC)};
    menuController.travelModes = {toggle("Alone", "account", "Alone", MenuViewItemGroup::GroupD),
                                  toggle("Group", "account-multiple", "Group", MenuViewItemGroup::GroupD)};
    // This shares group D with the travel modes but has a field of its own, so code that walks
    // `travelModes` doesn't meet it.
    menuController.travelAttended = toggle("Hosted", "account-plus", "With host", MenuViewItemGroup::GroupD);
    auto& options = interaction::AddButton(
        menuRoot, "Options", {.icon = "settings", .size = {0.05f, 0.05f}, .round = true}, {0, 0.99f, -0.01f});
    // The handler holds `menu` by reference and must not run after the menu is gone; button and
    // menu both hang under `menuRoot`.
    options.OnPressCallback.Add(&menu, [&menu] { menu.ToggleMenu(false, {}, {}); });
    // Hidden from the start, and the controller receives the node as `openButton`, since nothing
    // here shows it again.
    options.GetNode().SetActive(false);
    menuController.openButton = options.GetNode();

    Node& area = visual.AddChild("Area");
    auto& controller = area.Add<AreaController>();
    auto& line = area.AddChild("Outline").Add<LineRenderer>();
    line.SetMaterial(theme::Flat(theme::kBrightTeal));
    line.loop = true;
    line.SetWidth(0.03f);
    controller.line = line;
    Node& gate = area.AddChild("Gate");
    gate.SetLayer(scene::layer::kIgnoreRaycast);
    // With its centre at (0, 1.1, 1) the box covers -1 to 1 across, 0 to 2.2 in height and 0 to 2
    // in depth, so it begins at the port's plane and stands on the floor. As a trigger it lets
    // bodies in, and its layer keeps the unseen box from catching rays.
    auto& trigger = physics::AddBoxCollider(gate, {2, 2.2f, 2}, {0, 1.1f, 1});
    trigger.SetTrigger();
    controller.gateTrigger = trigger;
    gate.Add<ToolWormholePortTrigger>();

    auto& port = root.Add<ToolWormholePort>();
    port.activator = travel;
    port.statusAnchor = status;
    port.wormHoleBackdrop = backdrop;
    // Status anchor, tile and menu are under `stand` and follow it. The eye is under "Visual" but
    // not listed, so hiding these nodes leaves it alone.
    wormhole.visibilityObjects = {frame, stand, area};
    // The glow flows while somebody joins.
    backdrop.GetNode().Add<rendering::UvScroller>().SetEnabled(false);

    // The view out of the port, which the other side shows as its poster; taken only when the port has moved.
    Node& eye = visual.AddChild("Eye", {0, 1.6f, 0.1f});
    auto& camera = eye.Add<Camera>();
    // An enabled camera would render every frame; this one is kept for the capture component
    // alone. Its node is 0.1 in front of the port, clear of the bars, which end at 0.04.
    camera.SetEnabled(false);
    auto& capture = root.Add<ToolWormholePreviewCapture>();
    capture.captureCamera = camera;
    root.Add<toolkit::Interactable>().isGrabbable = false;
    // What a hand takes hold of while the port may be moved.
    Node& handle = frame.AddChild("GrabHandle");
    // As a child of the frame the box is centred on it and covers its whole outline, 0.93 by 2.04.
    // It is 0.1 deep against the bars' 0.08, so it stands out a little on both sides.
    physics::AddBoxCollider(handle, {kPosterWidth + 2 * kFrame, kPosterHeight + 2 * kFrame, 0.1f});
    root.Add<ToolWormholeEditor>().grabTrigger = handle;
}

}  // namespace atrium::content

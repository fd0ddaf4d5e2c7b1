/*
 * Builds five props of a room as node trees: a standing table, a door, a paint canvas, a task desk
 * and an exit sign. Each builder puts a root under the given parent, adds shapes and colliders,
 * attaches the component that runs the prop along with the nodes it needs, and returns the root.
 * The table and the door start from a shared root that keeps their moving part in the same place
 * for everybody. The canvas and the desk carry a plain relay view, and the sign has none.
 */
#include "tools/room_tools/props/SmallToolTemplates.h"

#include "people/voice/zones/VoiceZones.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "platform/toolkit/controls/Controls.h"
#include "tools/room_tools/props/SmallTools.h"
#include "world/interaction/buttons/Build.h"
#include "world/interaction/buttons/NetworkedControllable.h"
#include "world/room/sync/PhotonSyncFloatObservable.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/save/KeptWithRoom.h"

namespace atrium::room_tools {

namespace theme = graphics::theme;
namespace shapes = graphics::shapes;
using scene::Node;

namespace {

// The lowest height of the table's top and how far it rises from there: 0.92 up to 1.27.
constexpr float kTableHeight = 0.92f, kTableLift = 0.35f;
// The free opening between the posts, width by height; posts, lintel and leaf are all measured
// from it.
constexpr Vec2 kDoorway{0.9f, 2.05f};
// In degrees, to either side. The hinge, the stops and ToolDoor all take this one value, so the
// leaf ends where the stops stand.
constexpr float kDoorLimit = 125;

/// A networked object whose lever, slider or door below it everybody sees in the same place.
Node& AddSharedControlRoot(Node& parent, const std::string& name, int viewId, Vec3 position, float yaw) {
    Node& root = parent.AddChild(name, position, Euler(0, yaw, 0));
    root.Add<relay::View>().sceneId = viewId;
    root.Add<room::PhotonSyncFloatObservable>();
    root.Add<interaction::NetworkedControllable>();
    return root;
}

/// The user's side of a part: a handle to grab, sticking out towards -z.
void AddHandle(Node& parent, Vec3 position, Vec3 size) {
    theme::AddBlock(parent, "Handle", size, theme::Metal(), position);
    // The collider is larger than the visible bar by 0.02 on each axis, 0.01 on every side, which
    // makes a thin handle easier to catch. It belongs to the parent, the part that moves.
    physics::AddBoxCollider(parent, size + Vec3(0.02f), position);
}

void AddTableVariants(Node& root, toolkit::LinearControl& lift) {
    auto& table = root.Add<ToolTable>();
    // Makes one variant as a child of the root and adds it to the table's list, so the order of
    // the calls is the order of the variants. The collider is a box for every shape; the round
    // top's 0.84 is twice its radius of 0.42.
    const auto top = [&](const char* name, std::shared_ptr<graphics::Mesh> mesh, Vec3 size) {
        Node& variant = root.AddChild(name);
        Node& surface = variant.AddChild("Top", {0, kTableHeight, 0});
        theme::AddShape(surface, "Look", std::move(mesh), theme::Wood());
        physics::AddBoxCollider(surface, size);
        table.tableVariants.push_back(variant);
        return &variant;
    };
    top("Square", shapes::RoundedBox({0.8f, 0.04f, 0.8f}, 0.01f), {0.8f, 0.04f, 0.8f});
    // The square top stays active and this one is switched off, so the table starts with a single
    // top.
    top("Round", shapes::Cylinder(0.42f, 0.04f, 0.01f), {0.84f, 0.04f, 0.84f})->SetActive(false);
    // The crank goes up with the top: it is the part that the hand moves.
    AddHandle(lift.GetNode(), {0, kTableHeight - 0.06f, -0.42f}, {0.16f, 0.03f, 0.04f});
}

}  // namespace

Node& AddStandingTable(Node& parent, int viewId, int toolInstanceId, Vec3 position, float yaw) {
    Node& root = AddSharedControlRoot(parent, "Standing Table", viewId, position, yaw);
    root.Add<room::ToolInstance>().toolInstanceId = toolInstanceId;
    theme::AddShape(root, "Base", shapes::Cylinder(0.3f, 0.04f, 0.01f), theme::Metal(theme::kCharcoal), {0, 0.02f, 0});
    theme::AddShape(root, "Column", shapes::Cylinder(0.045f, kTableHeight, 0.005f), theme::Metal(),
                    {0, kTableHeight / 2, 0});
    theme::AddContactShadow(root, {0.9f, 0.9f});
    // Its height: the slider's value, from the lowest top up.
    Node& lift = root.AddChild("Lift");
    auto& slider = lift.Add<toolkit::LinearControl>([](toolkit::LinearControl& control) {
        control.maximum = kTableLift;
        control.step = 0.01f;
    });
    // Until the table has taken its top onto it.
    slider.SetEnabled(false);
    // The slider has to exist by now, since the handle is attached to its node.
    AddTableVariants(root, slider);
    root.Add<tooling::KeptWithRoom>();
    return root;
}

Node& AddDoor(Node& parent, int viewId, Vec3 position, float yaw, Node& roomZone, Node& doorZone) {
    Node& root = AddSharedControlRoot(parent, "Door", viewId, position, yaw);
    const float post = 0.08f, half = kDoorway.x / 2;
    for (const float side : {-1.f, 1.f}) {
        // Half the opening plus half a post puts the centres at x = -0.49 and 0.49, so the inner
        // faces stand exactly at the edges of the doorway.
        const Vec3 at{side * (half + post / 2), (kDoorway.y + post) / 2, 0};
        theme::AddBlock(root, "Post", {post, kDoorway.y + post, 0.12f}, theme::Wood(theme::kDarkWood), at);
        physics::AddBoxCollider(root, {post, kDoorway.y + post, 0.12f}, at);
    }
    // Spans both posts, 0.9 + 0.16 = 1.06, with its underside at the top of the opening.
    theme::AddBlock(root, "Lintel", {kDoorway.x + 2 * post, post, 0.12f}, theme::Wood(theme::kDarkWood),
                    {0, kDoorway.y + post / 2, 0});

    // The leaf turns about its hinge on the right; opened, it swings away from the user.
    Node& leaf = root.AddChild("Leaf", {half - 0.01f, 0, 0});
    leaf.Add<toolkit::RotaryControl>([](toolkit::RotaryControl& hinge) {
        hinge.minimum = -kDoorLimit;
        hinge.maximum = kDoorLimit;
    });
    // The panel is 0.88 wide and hangs from the hinge towards -x. From the hinge at 0.44 it
    // reaches to -0.44, which leaves 0.01 to the post on each side.
    const Vec3 panel{kDoorway.x - 0.02f, kDoorway.y - 0.01f, 0.04f};
    theme::AddShape(leaf, "Panel", shapes::RoundedBox(panel, 0.006f), theme::Wood(), {-panel.x / 2, panel.y / 2, 0});
    physics::AddBoxCollider(leaf, panel, {-panel.x / 2, panel.y / 2, 0});
    // Placed 0.1 from the free edge, far from the hinge, and in front of the panel's face at z =
    // -0.02.
    AddHandle(leaf, {-panel.x + 0.1f, 1.0f, -0.05f}, {0.12f, 0.025f, 0.03f});

    // Rubber stops on the floor where the leaf comes to rest at its limit, on either side.
    const auto stopper = [&](const char* name, float angle) -> Node& {
        // The closed leaf points along -x from the hinge, and turning that direction about y gives
        // (-cos, 0, sin). At 125 degrees this is about (0.57, 0, 0.82), so the stop, 0.78 from the
        // hinge, stands near x = 0.89, z = 0.64; at -125 degrees z changes sign.
        const float radians = glm::radians(angle);
        const Vec3 along{-std::cos(radians), 0, std::sin(radians)};
        Node& stop = root.AddChild(name, leaf.LocalPosition() + along * (panel.x - 0.1f));
        theme::AddShape(stop, "Rubber", shapes::Cylinder(0.03f, 0.04f, 0.008f), theme::Matte(theme::kCharcoal),
                        {0, 0.02f, 0});
        return stop;
    };
    Node& left = stopper("StopperLeft", -kDoorLimit);
    Node& right = stopper("StopperRight", kDoorLimit);
    root.Add<ToolDoor>([&](ToolDoor& door) {
        door.openDirection = ToolDoor::Direction::Right;
        door.rotationLimit = kDoorLimit;
        door.stopperLeft = left;
        door.stopperRight = right;
        // The handlers belong to zones that the caller has made, so both zones need theirs before
        // the door is built.
        door.roomHandler = roomZone.Get<voice::RoomStateHandler>();
        door.doorHandler = doorZone.Get<voice::RoomStateHandler>();
    });
    return root;
}

Node& AddPaintCanvas(Node& parent, int viewId, Vec3 position, float yaw) {
    Node& root = parent.AddChild("Paint Canvas", position, Euler(0, yaw, 0));
    root.Add<relay::View>().sceneId = viewId;
    const auto wood = theme::Wood(theme::kDarkWood);
    // The front legs lean in towards their tops, where the back leg meets them from behind.
    for (const float side : {-1.f, 1.f}) {
        // A turn of 6 degrees moves each end by about 0.09: the feet stand near 0.47 from the
        // middle and the tops near 0.29.
        theme::AddBlock(root, "Leg", {0.035f, 1.75f, 0.035f}, wood, {side * 0.38f, 0.85f, 0.05f},
                        Euler(0, 0, side * 6));
    }
    // Leaning by -14 degrees brings the top forward from z = 0.3 to about 0.09, while the foot
    // goes back to about 0.51.
    theme::AddBlock(root, "Back Leg", {0.035f, 1.7f, 0.035f}, wood, {0, 0.82f, 0.3f}, Euler(-14, 0, 0));
    theme::AddBlock(root, "Ledge", {0.9f, 0.03f, 0.1f}, wood, {0, 0.78f, -0.03f});
    physics::AddBoxCollider(root, {0.9f, 1.7f, 0.12f}, {0, 0.85f, 0.04f});

    // Before the legs, standing on the ledge and leaning back on them.
    Node& board = root.AddChild("Board", {0, 1.1f, 0}, Euler(8, 0, 0));
    // The painting and its cover are separate children of the board, so one can be shown while the
    // other is hidden and both keep the board's lean.
    Node& painting = board.AddChild("Painting");
    theme::AddCard(painting, "Canvas", {0.8f, 0.62f}, {}, theme::kPaper);
    // Broad strokes of the palette: a sea, a hill and a sun.
    theme::AddBlock(painting, "Sea", {0.74f, 0.16f, 0.002f}, theme::Matte(theme::kBrightTeal), {0, -0.2f, -0.002f});
    // Lies 0.001 nearer the viewer than the sea, which it overlaps, so the two faces don't share a
    // plane.
    theme::AddBlock(painting, "Hill", {0.4f, 0.12f, 0.002f}, theme::Matte(theme::kLeaf), {-0.15f, -0.07f, -0.003f},
                    Euler(0, 0, 8));
    theme::AddShape(painting, "Sun", shapes::Cylinder(0.07f, 0.002f, 0.001f), theme::Matte(theme::kAmber),
                    {0.2f, 0.14f, -0.003f}, Euler(90, 0, 0));
    Node& cover = board.AddChild("Cover");
    theme::AddShape(cover, "Cloth", shapes::RoundedBox({0.84f, 0.66f, 0.02f}, 0.008f), theme::Fabric(theme::kLinen),
                    {0, 0, -0.012f});
    // The canvas starts covered; the callbacks below swap the two nodes.
    painting.SetActive(false);

    auto& canvas = root.Add<ToolPaintCanvas>();
    // The callbacks run long after this function has returned, so they keep their own Refs to the
    // nodes.
    const Ref<Node> shown = painting, hidden = cover;
    canvas.OnActivate.Add(&canvas, [shown, hidden] {
        shown->SetActive(true);
        hidden->SetActive(false);
    });
    canvas.OnDeactivate.Add(&canvas, [shown, hidden] {
        shown->SetActive(false);
        hidden->SetActive(true);
    });
    // A click asks for the opposite of what the painting shows now: while it is hidden,
    // TogglePaintCanvas gets true. The button does not touch the nodes itself; that is left to
    // OnActivate and OnDeactivate.
    interaction::AddButton(root, "Uncover", {.label = "Paint", .icon = "palette", .size = {0.14f, 0.05f}},
                           {0.3f, 0.83f, -0.07f})
        .OnClick.Add(&canvas, [&canvas, shown] { canvas.TogglePaintCanvas(!shown->IsActiveSelf()); });
    return root;
}

Node& AddTaskDesk(Node& parent, int viewId, Vec3 position, float yaw) {
    constexpr Vec3 kDesk{1.4f, 0.74f, 0.7f};
    Node& root = parent.AddChild("Task Desk", position, Euler(0, yaw, 0));
    root.Add<relay::View>().sceneId = viewId;
    Node& desk = theme::AddTable(root, {}, 0, kDesk);
    physics::AddBoxCollider(desk, kDesk, {0, kDesk.y / 2, 0});

    // The flow graph: four steps on a board behind the desk, joined left to right.
    Node& flow = root.AddChild("Flow Graph", {0, 1.45f, kDesk.z / 2 - 0.05f});
    theme::AddCard(flow, "Board", {1.3f, 0.5f});
    const char* steps[] = {"Idea", "Plan", "Build", "Review"};
    for (int i = 0; i < 4; ++i) {
        // The steps stand at x = -0.45, -0.15, 0.15 and 0.45, by turns 0.06 above and below the
        // middle.
        const float x = -0.45f + 0.3f * float(i), y = i % 2 ? -0.06f : 0.06f;
        Node& step = flow.AddChild(steps[i], {x, y, -theme::kLift});
        theme::AddCard(step, "Card", {0.22f, 0.1f}, {}, i == 3 ? theme::kAmber : theme::kTeal);
        theme::AddLabel(step, "Name", steps[i], {0, 0, -theme::kLift}, {.size = theme::kHeadingSize});
        if (i < 3) {
            // Each link sits midway between two steps. Cards 0.22 wide at a pitch of 0.3 leave a
            // gap of 0.08, which a bar 0.1 long at 38 degrees spans with about 0.079. After an
            // even step the line goes down, after an odd one up, hence the change of sign.
            theme::AddBlock(flow, "Link", {0.1f, 0.008f, 0.002f}, theme::Flat(theme::kBrightTeal),
                            {x + 0.15f, 0, -theme::kLift}, Euler(0, 0, i % 2 ? 38 : -38));
        }
    }
    // The platform before the desk's right end, where a group gathers round what the desk brings up.
    Node& platform = root.AddChild("Platform", {0.9f, 0, -0.9f});
    theme::AddShape(platform, "Disc", shapes::Cylinder(0.45f, 0.05f, 0.012f), theme::Matte(theme::kStone),
                    {0, 0.025f, 0});
    theme::AddShape(platform, "Glow", shapes::Torus(0.41f, 0.012f), theme::Flat(theme::kBrightTeal), {0, 0.052f, 0})
        .castsShadows = false;
    // Starts hidden, whereas the flow graph starts shown; the desk component receives both nodes.
    platform.SetActive(false);
    // Made before the menu, which needs a reference to it.
    auto& taskDesk = root.Add<ToolTaskDesk>([&](ToolTaskDesk& made) {
        made.flowGraph = flow;
        made.platform = platform;
    });

    // The menu leans back on the desk's front edge.
    Node& menuNode = root.AddChild("Menu", {0, kDesk.y + 0.06f, -kDesk.z / 2 + 0.12f}, Euler(55, 0, 0));
    // Set 0.002 behind the menu's plane, while the buttons stand in front of it.
    theme::AddCard(menuNode, "Card", {0.7f, 0.12f}, {0, 0, 0.002f});
    // Buttons 0.155 wide at a pitch of about 0.167 leave roughly 0.012 between them, so a longer
    // label or a fifth button needs a new layout.
    const auto button = [&](const char* name, const char* label, const char* icon, float x) {
        return Ref<interaction::ButtonBase>(&interaction::AddButton(
            menuNode, name, {.label = label, .icon = icon, .size = {0.155f, 0.06f}}, {x, 0, -theme::kLift}));
    };
    menuNode.Add<TaskDeskMenu>([&](TaskDeskMenu& menu) {
        menu.desk = taskDesk;
        menu.buttonFlow = button("Flow", "Flow", "sitemap", -0.25f);
        menu.buttonPlatform = button("Platform", "Stage", "target", -0.083f);
        menu.buttonsPrimitives = button("Shapes", "Shapes", "shape-plus", 0.083f);
        menu.buttonsIcons = button("Icons", "Icons", "emoticon", 0.25f);
        // Where the lists of shapes and icons open, once a cover flow is there to open them.
        menu.coverflowSpawner = root.AddChild("Lists", {0, 1.2f, -0.2f});
    });
    return root;
}

Node& AddExitSign(Node& parent, Vec3 position, float yaw) {
    Node& root = parent.AddChild("Exit", position, Euler(0, yaw, 0));
    theme::AddShape(root, "Post", shapes::Cylinder(0.03f, 1.1f, 0.005f), theme::Metal(), {0, 0.55f, 0});
    Node& face = root.AddChild("Face", {0, 1.25f, 0});
    theme::AddCard(face, "Card", {0.36f, 0.24f});
    theme::AddLabel(face, "Title", "Leave the room", {0, 0.06f, -theme::kLift}, {.size = theme::kHeadingSize});
    // The component comes first because the button's click is bound to it. No relay view is added
    // to this prop: a press calls Exit directly.
    auto& exit = root.Add<ToolExit>();
    interaction::AddButton(face, "Leave", {.label = "Leave", .icon = "exit-to-app", .size = {0.16f, 0.055f}},
                           {0, -0.04f, -theme::kLift})
        .OnClick.Add(&exit, &ToolExit::Exit);
    return root;
}

}  // namespace atrium::room_tools

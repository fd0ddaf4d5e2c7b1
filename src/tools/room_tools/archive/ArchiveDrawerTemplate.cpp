/*
 * Builds the archive drawer out of blocks, cards and labels under a given root, and registers it
 * as a template. The root carries the ToolArchiveDrawer, and the builder gives it references to
 * the parts that it works with: the sliding node, the press node, the labels and the spawner. The
 * nesting decides what moves together: the press node, the touch trigger and the spawner all hang
 * on the drawer node. Touches reach the tool through a small forwarding component on the trigger's
 * node.
 */
#include "platform/graphics/Shapes.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "platform/scene/Resources.h"
#include "tools/room_tools/archive/ToolArchiveDrawer.h"
#include "world/interaction/buttons/Build.h"
#include "world/tooling/factory/Spawners.h"

namespace atrium::room_tools {

using namespace graphics;
using scene::Node;

namespace {

// Width, height and depth of the case. The root lies at the middle of its underside, so y runs
// from 0 to 0.2 and z from -0.18 to 0.18.
constexpr Vec3 kSize{0.128f, 0.2f, 0.36f};

/// Hands the touches of the drawer's front, which moves with it, to the drawer.
class ArchiveDrawerFront : public scene::Component, public physics::ITriggerListener {
public:
    Ref<ToolArchiveDrawer> drawer;
    void OnTriggerEnter(physics::Collider& other) override {
        if (drawer) drawer->OnTriggerEnter(other);
    }
    void OnTriggerExit(physics::Collider& other) override {
        if (drawer) drawer->OnTriggerExit(other);
    }
};

}  // namespace

// `addSpawner` may be empty; the drawer then gets the list spawner with its button.
void BuildArchiveDrawer(Node& root, const std::function<void(Node&)>& addSpawner) {
    root.Add<relay::View>();
    auto& tool = root.Add<ToolArchiveDrawer>();
    // The case, open at its front (-z).
    const float wall = 0.008f;
    theme::AddBlock(root, "Top", {kSize.x, wall, kSize.z}, theme::Wood(), {0, kSize.y - wall / 2, 0});
    theme::AddBlock(root, "Bottom", {kSize.x, wall, kSize.z}, theme::Wood(), {0, wall / 2, 0});
    // The boards' centres lie at x = ±(0.128 - 0.008) / 2 = ±0.06, which puts their outer faces
    // flush with the case at ±0.064.
    for (const float side : {-1.f, 1.f}) {
        theme::AddBlock(root, "Side", {wall, kSize.y, kSize.z}, theme::Wood(),
                        {side * (kSize.x - wall) / 2, kSize.y / 2, 0});
    }
    theme::AddBlock(root, "Back", {kSize.x, kSize.y, wall}, theme::Wood(), {0, kSize.y / 2, kSize.z / 2 - wall / 2});
    // Has the size and place of the top board.
    physics::AddBoxCollider(root, {kSize.x, wall, kSize.z}, {0, kSize.y - wall / 2, 0});

    // The drawer slides along its own z, which points out of the front.
    Node& rails = root.AddChild("Rails", {}, Euler(0, 180, 0));
    // Under the half turn of the rails, a move of +0.1 along z brings the drawer 0.1 out of the
    // case's open side at -z. Positions below are in this turned frame, where the front lies at
    // +z.
    Node& drawer = rails.AddChild("Drawer");
    tool.drawerTransform = drawer;
    // Comes to 0.108 × 0.174 × 0.342: the case less its boards and some play, which is 0.002 on
    // either side in width.
    const Vec3 inner{kSize.x - 2 * wall - 0.004f, kSize.y - 2 * wall - 0.01f, kSize.z - wall - 0.01f};
    theme::AddBlock(drawer, "Tray", {inner.x, 0.006f, inner.z}, theme::Wood(theme::kDarkWood),
                    {0, wall + 0.003f, -0.005f});
    for (const float side : {-1.f, 1.f}) {
        // The walls take 0.6 of the inner height, and 0.3 is half of that, so they stand on the
        // level of the case's floor, at y = 0.008.
        theme::AddBlock(drawer, "Wall", {0.006f, inner.y * 0.6f, inner.z}, theme::Wood(theme::kDarkWood),
                        {side * (inner.x - 0.006f) / 2, wall + inner.y * 0.3f, -0.005f});
    }
    // The front gives way when touched: the press node moves, from 0, along the drawer's z.
    Node& press = drawer.AddChild("Press");
    // A node of its own, so the give of the front adds to the slide of the drawer and neither
    // overwrites the other. The card, the handle and the labels are its children and move with it.
    tool.drawerPressTransform = press;
    const float front = kSize.z / 2;
    // The card's half turn cancels that of the rails, so it faces the same way as the root.
    theme::AddCard(press, "Front", {kSize.x - 0.016f, kSize.y - 0.03f}, {0, kSize.y / 2, front + 0.002f}, theme::kTeal)
        .GetNode()
        .SetLocalRotation(Euler(0, 180, 0));
    theme::AddShape(press, "Handle", shapes::Cylinder(0.006f, 0.06f, 0.002f), theme::Metal(),
                    {0, kSize.y * 0.62f, front + 0.014f}, Euler(0, 0, 90));
    // Turned like the card, so -z on the plate points out of the drawer and the labels' -kLift
    // brings them in front of the paper.
    Node& plate = press.AddChild("Labels", {0, kSize.y * 0.35f, front + 0.004f}, Euler(0, 180, 0));
    theme::AddCard(plate, "Plate", {0.1f, 0.045f}, {}, theme::kPaper);
    // The order counts for whoever reads `labels` by index: the name is 0 and the kind, empty at
    // first, is 1.
    tool.labels.push_back(theme::AddLabel(plate, "Name", "Archive", {0, 0.008f, -theme::kLift},
                                          {.size = theme::kCaptionSize, .color = theme::kInk}));
    tool.labels.push_back(theme::AddLabel(plate, "Kind", "", {0, -0.01f, -theme::kLift},
                                          {.size = theme::kCaptionSize * 0.9f, .color = theme::kMutedText}));
    // The front's trigger, a little before it, goes with the drawer.
    Node& touch = drawer.AddChild("Touch", {0, kSize.y / 2, kSize.z / 2 - 0.02f});
    // Centred at z = 0.16 and 0.1 deep, it spans 0.11 to 0.21 and so reaches 0.03 beyond the front
    // at 0.18. It hangs on the drawer and not on the press node, so the give of the front does not
    // shift it.
    physics::AddBoxCollider(touch, {kSize.x, kSize.y, 0.1f}).SetTrigger();
    // The trigger lies on this child while the tool sits on the root, so the front needs the
    // reference to pass touches on; without it they are ignored.
    touch.Add<ArchiveDrawerFront>().drawer = tool;

    // Its spawner lies on the tray, and shows only while the drawer is open.
    Node& spawner = drawer.AddChild("Spawner", {0, wall + 0.006f, 0.02f});
    if (addSpawner) {
        addSpawner(spawner);
    } else {
        auto& list = spawner.Add<ArchiveListSpawner>();
        auto& button =
            interaction::AddButton(spawner, "Open", {.icon = "view-carousel", .size = {0.08f, 0.08f}}, {0, 0.004f, 0});
        // A quarter turn about x lays the upright button level with the tray.
        button.GetNode().SetLocalRotation(Euler(-90, 0, 0));
        button.OnPressCallback.Add(&list, [&list] { list.Press(); });
    }
    // Hidden from the start, to match a drawer that begins closed; the list entry below gives the
    // tool its hold on the node.
    spawner.SetActive(false);
    tool.drawerAssets.push_back(spawner);
}

void RegisterArchive() {
    scene::RegisterComponent<ToolArchiveDrawer>("ToolArchiveDrawer");
    scene::RegisterComponent<ArchiveListSpawner>("ArchiveListSpawner");
    // The template passes the root alone, so drawers made from it get the built-in list spawner.
    scene::RegisterTemplate(tooling::ArchiveSpawner::kDrawerTemplate, [](Node& root) { BuildArchiveDrawer(root); });
}

}  // namespace atrium::room_tools

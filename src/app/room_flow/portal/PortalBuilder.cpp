/*
 * Assembles a portal: a rim and a disc on the floor, a post with a "Travel" button, and a trigger
 * zone that tells the ToolPortal who is standing in it. The button only starts the journey; the
 * zone decides who goes along.
 */
#include "app/room_flow/portal/ToolPortal.h"
#include "platform/physics/Colliders.h"
#include "world/interaction/buttons/Build.h"

namespace atrium::room_flow {

using namespace graphics;
using scene::Node;

namespace {

constexpr float kRadius = 0.9f, kHeight = 2.2f;

void AddPost(Node& node, const std::string& title, ToolPortal& portal) {
    // At 0.9 * 0.75 = 0.675 from the centre, the post stands inside the zone, so its button can be
    // pressed from within.
    Node& post = node.AddChild("Post", {0, 0, kRadius * 0.75f});
    theme::AddBlock(post, "Stem", {0.05f, 1.1f, 0.05f}, theme::Wood(), {0, 0.55f, 0.04f});
    Node& card = theme::AddCard(post, "Card", {0.36f, 0.22f}, {0, 1.2f, 0}).GetNode();
    theme::AddLabel(card, "Title", title, {0, 0.05f, 0}, {.size = theme::kTitleSize, .weight = FontWeight::Medium});
    interaction::AddButton(card, "Travel",
                           {.label = "Travel", .icon = "login", .size = {0.18f, 0.06f}, .color = theme::kTeal},
                           {0, -0.04f, 0})
        .OnClick.Add(&portal, &ToolPortal::JoinViaPortal);
}

}  // namespace

ToolPortal& AddPortal(Node& parent, const std::string& title, const std::string& workspaceId, Vec3 position) {
    Node& node = parent.AddChild("Portal", position);
    // All branches get the same workspace, so TargetId is the same whichever one the app runs on.
    auto& portal = node.Add<ToolPortal>([&](ToolPortal& made) {
        made.workspaceIdExperimental = made.workspaceIdDevelopment = workspaceId;
        made.workspaceIdStaging = made.workspaceIdProduction = workspaceId;
    });
    theme::AddShape(node, "Rim", shapes::Cylinder(kRadius, 0.02f), theme::Matte(theme::kAmber), {0, 0.01f, 0});
    theme::AddShape(node, "Disc", shapes::Cylinder(kRadius - 0.04f, 0.03f), theme::Matte(theme::kTeal), {0, 0.015f, 0});
    AddPost(node, title, portal);

    // After the parts, which take their parent's layer: the teleport's ray must pass through the zone alone.
    node.SetLayer(scene::layer::kIgnoreRaycast);
    // The rounded ends are added to the height: 2.2 + 1.8 = 4 in all, centred at 1.1, so the full
    // radius holds from the floor up to 2.2.
    physics::AddCapsuleCollider(node, kRadius, kHeight + 2 * kRadius, physics::Axis::Y, {0, kHeight / 2, 0})
        .SetTrigger();
    return portal;
}

}  // namespace atrium::room_flow

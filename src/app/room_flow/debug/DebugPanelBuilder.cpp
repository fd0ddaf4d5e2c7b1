/*
 * Builds the diagnostics board in code: a stand, a tilted card with a grid of controls, a second
 * card for the client list, and a switch that opens and closes it. The controls call the panel's
 * public operations, so the way to the other clients stays inside DebugPanel. A Grid shared by the
 * helpers hands out the next free cell, which makes the order of the calls the order on the board.
 * RegisterDebugPanel makes the component types and the double-sided shader known by name.
 */
#include "app/room_flow/debug/DebugPanel.h"
#include "platform/graphics/Shader.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "platform/scene/Resources.h"
#include "world/interaction/buttons/Build.h"
#include "world/interaction/buttons/Toggle.h"

namespace atrium::room_flow {

using namespace graphics;
using scene::Node;

namespace {

// In scene units. Four columns reach 0.4375 to either side of the centre, within the board's half
// width of 0.48.
constexpr Vec2 kBoard{0.96f, 0.74f}, kCell{0.2f, 0.05f};
constexpr int kColumns = 4;

// Passed by reference to the helpers, so that one counter serves the whole board. A copy would put
// later controls on top of earlier ones.
struct Grid {
    Node& card;
    int next = 0;

    // Takes the next cell, from left to right and then down, so call it once for each control.
    // Cell 0 lies at x = -1.5 * 0.225 = -0.3375, y = 0.2; cell 5 is column 1 of row 1, at x =
    // -0.1125, y = 0.132. Nothing limits the rows: the ninth still fits on the board, and a tenth
    // would hang below its edge.
    Vec3 Place() {
        const int column = next % kColumns, row = next / kColumns;
        ++next;
        // The 2.f keeps the half: with whole numbers 3 / 2 would be 1, and the grid would sit off
        // centre. The negative z lifts the control off the card's front.
        return {(float(column) - (kColumns - 1) / 2.f) * (kCell.x + 0.025f), 0.2f - float(row) * (kCell.y + 0.018f),
                -theme::kLift};
    }
};

/// A toggle that hides something for the room while it is on.
void AddHider(Grid& grid, DebugPanel& panel, const char* label, void (DebugPanel::*toggle)(bool)) {
    interaction::Toggle& button = interaction::AddToggle(
        grid.card, label, {.label = label, .size = kCell, .color = theme::kControl}, grid.Place());
    // The state is turned round: the button on means hidden, so it sends false, and off sends
    // true. The member pointer is copied into the lambda, and the panel is held by reference.
    button.OnActivateCallback.Add(&panel, [&panel, toggle] { (panel.*toggle)(false); });
    button.OnDeactivateCallback.Add(&panel, [&panel, toggle] { (panel.*toggle)(true); });
}

void AddAction(Grid& grid, DebugPanel& panel, const char* label, Action<> action, Color color = theme::kControl) {
    interaction::AddButton(grid.card, label, {.label = label, .size = kCell, .color = color}, grid.Place())
        .OnPressCallback.Add(std::move(action));
}

}  // namespace

DebugPanel& AddDebugPanel(Node& parent, int sceneViewId, Vec3 position, float yaw) {
    Node& stand = parent.AddChild("DebugPanel Stand", position, Euler(0, yaw, 0));
    theme::AddShape(stand, "Foot", shapes::Cylinder(0.22f, 0.03f, 0.01f), theme::Matte(theme::kCharcoal),
                    {0, 0.015f, 0});
    theme::AddShape(stand, "Post", shapes::Cylinder(0.025f, 1.0f, 0.005f), theme::Metal(), {0, 0.5f, 0.04f});
    theme::AddContactShadow(stand, {0.5f, 0.5f});

    // The board is a child of the stand and leans by 10 degrees, while the foot, the post and the
    // opening switch stay upright.
    Node& node = stand.AddChild("DebugPanel", {0, 1.45f, 0}, Euler(10, 0, 0));
    // Added before the panel, because the panel's OnCreate binds its handlers on this view.
    auto& view = node.Add<relay::View>();
    view.sceneId = sceneViewId;
    // The flag is handed over with Add because OnCreate already reads it. Here the debug colours
    // wait for the "Debug shading" button.
    auto& panel = node.Add<DebugPanel>([](DebugPanel& each) { each.autoSwitchShader = false; });
    Node& card = theme::AddCard(node, "Card", kBoard).GetNode();
    physics::AddBoxCollider(card, {kBoard.x, kBoard.y, 0.02f});
    theme::AddLabel(card, "Title", "Room diagnostics", {-kBoard.x / 2 + 0.04f, kBoard.y / 2 - 0.05f, -theme::kLift},
                    {.size = theme::kHeadingSize, .align = Align::Left, .weight = FontWeight::Medium});
    // The panel writes to this label and the next one through these fields. The dashes stand until
    // the first refresh or the first change of players.
    panel.fpsText = theme::AddLabel(card, "Fps", "--", {kBoard.x / 2 - 0.04f, kBoard.y / 2 - 0.05f, -theme::kLift},
                                    {.color = theme::kBrightTeal, .align = Align::Right});
    panel.playersText = theme::AddLabel(card, "Players", "Players a/t: -/-",
                                        {kBoard.x / 2 - 0.16f, kBoard.y / 2 - 0.05f, -theme::kLift},
                                        {.color = theme::kMutedText, .align = Align::Right});
    Grid grid{card};
    AddHider(grid, panel, "Notes", &DebugPanel::ToggleStickies);
    AddHider(grid, panel, "Lines", &DebugPanel::ToggleStrokes);
    AddHider(grid, panel, "Texts", &DebugPanel::ToggleTexts);
    AddHider(grid, panel, "Panels", &DebugPanel::ToggleCanvasses);
    AddHider(grid, panel, "Plants", &DebugPanel::TogglePlantsA);
    AddHider(grid, panel, "Water", &DebugPanel::ToggleWater);
    AddHider(grid, panel, "Pond", &DebugPanel::ToggleWaterPuddle);
    AddHider(grid, panel, "Glass", &DebugPanel::ToggleTransparent);
    AddHider(grid, panel, "Task desks", &DebugPanel::ToggleTaskDesks);
    AddHider(grid, panel, "World maps", &DebugPanel::ToggleLargeObjects);
    AddHider(grid, panel, "Small things", &DebugPanel::ToggleSmallObjects);
    AddHider(grid, panel, "Shadows", &DebugPanel::ToggleShadows);
    AddHider(grid, panel, "Culling", &DebugPanel::ToggleCulling);
    // Not an AddHider, since the sense is direct: on sends true and mutes, off sends false.
    interaction::Toggle& mute = interaction::AddToggle(
        card, "Mute others", {.label = "Mute others", .size = kCell, .color = theme::kControl}, grid.Place());
    mute.OnActivateCallback.Add(&panel, [&panel] { panel.ToggleMute(true); });
    mute.OnDeactivateCallback.Add(&panel, [&panel] { panel.ToggleMute(false); });
    AddAction(grid, panel, "Clear notes", {&panel, &DebugPanel::ClearStickies});
    AddAction(grid, panel, "Clear media", {&panel, &DebugPanel::ClearMedias});
    AddAction(grid, panel, "Clear shapes", {&panel, &DebugPanel::ClearGeos});
    AddAction(grid, panel, "Clear lines", {&panel, &DebugPanel::ClearStrokes});
    // Bound through lambdas from here on where an operation needs an argument, because the press
    // callback carries none.
    AddAction(grid, panel, "Debug shading", {&panel, [&panel] { panel.ToggleShaders(true); }});
    AddAction(grid, panel, "Quality low", {&panel, [&panel] { panel.SetQuality("Low"); }});
    AddAction(grid, panel, "Quality high", {&panel, [&panel] { panel.SetQuality("High"); }});
    AddAction(grid, panel, "Scale 0.7", {&panel, [&panel] { panel.ToggleSubsample(0.7f); }});
    AddAction(grid, panel, "Scale 1", {&panel, [&panel] { panel.ToggleSubsample(1); }});
    AddAction(grid, panel, "Physics 50 Hz", {&panel, [&panel] { panel.SetTimestep(0.02f); }});
    // One ninetieth of a second, about 0.011, lies inside the range to which _rpc_SetTimestep
    // clamps. The f makes it a float division; 1 / 90 in whole numbers would be 0.
    AddAction(grid, panel, "Physics 90 Hz", {&panel, [&panel] { panel.SetTimestep(1 / 90.f); }});
    AddAction(grid, panel, "Disconnect all", {&panel, &DebugPanel::DisconnectAll}, theme::kDanger);

    // The clients, on a card of their own to the right.
    Node& clients = theme::AddCard(node, "Clients", {0.62f, kBoard.y}, {kBoard.x / 2 + 0.33f, 0, 0.03f}).GetNode();
    auto& list = clients.Add<DebugPanelClientList>();
    list._clientListText = theme::AddLabel(clients, "Text", "", {0, 0, -theme::kLift},
                                           {.size = 0.016f,
                                            .color = theme::kText,
                                            .align = Align::Left,
                                            .box = {0.56f, kBoard.y - 0.12f},
                                            .verticalAlign = VerticalAlign::Top});
    // The list is rendered when this button is pressed; nothing here renders it beforehand, so the
    // text starts empty.
    interaction::AddButton(clients, "Refresh", {.label = "Clients", .icon = "refresh", .size = {0.16f, 0.045f}},
                           {0.2f, kBoard.y / 2 - 0.045f, -theme::kLift})
        .OnPressCallback.Add(&list, &DebugPanelClientList::RenderClientList);

    // Outside the panel, so that it works while the panel is hidden.
    interaction::Toggle& opener = interaction::AddToggle(
        stand, "Open", {.label = "Diagnostics", .icon = "bug", .size = {0.2f, 0.05f}, .color = theme::kTeal},
        {0, 1.0f, -0.03f});
    // These act on the board on this client alone. Neither Show nor Hide is sent to the room,
    // unlike the operations on the grid.
    opener.OnActivateCallback.Add(&panel, &DebugPanel::Show);
    opener.OnDeactivateCallback.Add(&panel, &DebugPanel::Hide);
    return panel;
}

void RegisterDebugPanel() {
    scene::RegisterComponent<DebugPanel>("DebugPanel");
    scene::RegisterComponent<DebugPanelClientList>("DebugPanelClientList");
    // The name must equal kDoubleSidedShader in DebugPanel.cpp. If the lookup there fails,
    // _rpc_ToggleShaders leaves the diffuse materials unchanged.
    RegisterShader({.name = "Unlit DoubleSided", .isLit = false});
}

}  // namespace atrium::room_flow

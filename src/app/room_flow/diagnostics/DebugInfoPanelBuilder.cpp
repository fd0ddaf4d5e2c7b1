#include "app/room_flow/diagnostics/DebugInfoPanel.h"
#include "world/interaction/buttons/Build.h"

namespace atrium::room_flow {

using namespace graphics;
using scene::Node;

namespace {

constexpr Vec2 kSize{0.42f, 0.33f};
constexpr float kEdge = kSize.x / 2 - 0.022f;
constexpr float kFirstLine = 0.085f, kLineHeight = 0.029f;

DebugInfoPanelItem& AddLine(Node& card, const std::string& label, int row) {
    Node& node = card.AddChild(label, {0, kFirstLine - kLineHeight * float(row), 0});
    auto& line = node.Add<DebugInfoPanelItem>();
    line.image = theme::AddIcon(node, "Icon", "help-circle", 0.02f, {0.01f - kEdge, 0, 0}, theme::kMutedText);
    theme::AddLabel(node, "Label", label, {0.03f - kEdge, 0, 0}, {.align = Align::Left});
    line.stateString =
        theme::AddLabel(node, "State", "Unknown", {kEdge, 0, 0}, {.color = theme::kMutedText, .align = Align::Right});
    return line;
}

}  // namespace

DebugInfoPanel& AddDebugInfoPanel(Node& parent) {
    auto& panel = parent.AddChild("ConnectionPanel").Add<DebugInfoPanel>();
    Node& card = theme::AddCard(panel.GetNode(), "Card", kSize).GetNode();
    theme::AddLabel(card, "Title", "Connection", {-kEdge, 0.13f, 0},
                    {.size = theme::kHeadingSize, .align = Align::Left, .weight = FontWeight::Medium});
    interaction::AddButton(card, "Close", {.icon = "close", .size = {0.036f, 0.036f}, .round = true},
                           {kEdge - 0.018f, 0.13f, 0})
        .OnEndClick.Add(&panel, &DebugInfoPanel::Hide);

    panel.wifi = AddLine(card, "Wi-Fi", 0);
    panel.internet = AddLine(card, "Internet", 1);
    panel.photonServerConnection = AddLine(card, "Room service", 2);
    panel.authServer = AddLine(card, "Back end", 3);

    Node& well = theme::AddCard(card, "Details", {2 * kEdge, 0.115f}, {0, -0.087f, -0.002f}, theme::kWell).GetNode();
    panel.photonDetails =
        theme::AddLabel(well, "Text", "", {}, {.align = Align::Left, .box = {2 * kEdge - 0.024f, 0.11f}});
    panel.card = card;
    panel.Hide();
    return panel;
}

}  // namespace atrium::room_flow

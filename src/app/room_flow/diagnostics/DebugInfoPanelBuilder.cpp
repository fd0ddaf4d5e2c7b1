/*
 * Builds the connection panel in code: a card with a title and a close button, four status lines,
 * and a well with the details and two scroll buttons. Each part is stored in the panel's fields as
 * it is made, since the panel's methods use them without checking. The panel is returned hidden.
 */
#include <tuple>

#include "app/room_flow/diagnostics/DebugInfoPanel.h"
#include "world/interaction/buttons/Build.h"

namespace atrium::room_flow {

using namespace graphics;
using scene::Node;

namespace {

constexpr Vec2 kSize{0.42f, 0.33f};
// Half the width less the margin: 0.21 - 0.022 = 0.188, used to the left as -kEdge and to the
// right as kEdge.
constexpr float kEdge = kSize.x / 2 - 0.022f;
constexpr float kFirstLine = 0.085f, kLineHeight = 0.029f;
constexpr float kScrollButton = 0.03f;

// Rows count down from 0: row 3 lies at 0.085 - 3 * 0.029 = -0.002. The icon and "Unknown" stay
// until the first UpdateState.
DebugInfoPanelItem& AddLine(Node& card, const std::string& label, int row) {
    Node& node = card.AddChild(label, {0, kFirstLine - kLineHeight * float(row), 0});
    auto& line = node.Add<DebugInfoPanelItem>();
    line.image = theme::AddIcon(node, "Icon", "help-circle", 0.02f, {0.01f - kEdge, 0, 0}, theme::kMutedText);
    line.label = theme::AddLabel(node, "Label", label, {0.03f - kEdge, 0, 0}, {.align = Align::Left});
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
    auto& close = interaction::AddButton(card, "Close", {.icon = "close", .size = {0.036f, 0.036f}, .round = true},
                                         {kEdge - 0.018f, 0.13f, 0});
    close.OnEndClick.Add(&panel, &DebugInfoPanel::Hide);
    panel.closeButton = close.GetNode();

    panel.wifi = AddLine(card, "Wi-Fi", 0);
    panel.internet = AddLine(card, "Internet", 1);
    panel.photonServerConnection = AddLine(card, "Room service", 2);
    panel.authServer = AddLine(card, "Back end", 3);

    Node& well = theme::AddCard(card, "Details", {2 * kEdge, 0.115f}, {0, -0.087f, -0.002f}, theme::kWell).GetNode();
    // Moved left by half a button and narrowed by a whole one, which leaves the column on the
    // right free: the box is 0.376 - 0.03 - 0.03 = 0.316 wide.
    panel.photonDetails = theme::AddLabel(well, "Text", "", {-kScrollButton / 2, 0, 0},
                                          {.align = Align::Left,
                                           .box = {2 * kEdge - 0.03f - kScrollButton, 0.105f},
                                           .verticalAlign = VerticalAlign::Top});
    // What does not fit is reached with the buttons beside it.
    panel.photonDetails->style.overflow = Overflow::Truncate;
    const float column = kEdge - 0.012f - kScrollButton / 2;
    for (auto [name, icon, height, direction] :
         {std::tuple{"Up", "chevron-up", 0.028f, -1}, std::tuple{"Down", "chevron-down", -0.028f, 1}}) {
        auto& button = interaction::AddButton(
            well, name, {.icon = icon, .size = {kScrollButton, kScrollButton}, .round = true}, {column, height, 0});
        // The direction is copied because the loop's variable is gone by the time of a click; the
        // panel is held by reference.
        button.OnEndClick.Add(&panel, [&panel, direction] { panel.Scroll(direction); });
        (direction < 0 ? panel.upButton : panel.downButton) = button.GetNode();
    }
    panel.card = card;
    // Needs the card set on the line above, as Hide reaches through it.
    panel.Hide();
    return panel;
}

}  // namespace atrium::room_flow

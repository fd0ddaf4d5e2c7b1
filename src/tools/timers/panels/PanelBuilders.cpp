/*
 * Builds the node trees of the stopwatch page, the players page and the rows of their lists, and
 * gives each page's panel references to the parts it works with. A page is made inactive, filled
 * from top to bottom, wired to its panel and only then activated. The row builders do not run
 * here: they are registered or stored as templates, from which rows are made later. The order of
 * the cells in a row is a contract with the panels, since StopwatchPanel fills its labels by
 * position and not by node name.
 */
#include "tools/timers/panels/PanelBuilders.h"

#include "platform/canvas/Build.h"
#include "platform/scene/Resources.h"

namespace atrium::timers {

using namespace canvas;
using graphics::Align;
using graphics::FontWeight;
namespace theme = graphics::theme;
using scene::Node;

namespace {

constexpr float kRowHeight = 34;
constexpr TextLook kCell{.size = 15, .align = Align::Center};
constexpr TextLook kStatistic{.size = 14, .color = theme::kMutedText};

// Uses GetOrAdd, so a node that already has a layout element gets it changed, not a second one.
// Callers pass -1 for an axis on which they ask for no size of their own, and a `flexible` of 1
// for the part that should take the space left over.
void Fixed(Node& node, Vec2 size, float flexible = 0) {
    auto& element = node.GetOrAdd<LayoutElement>();
    element.preferredSize = size;
    element.flexible = flexible;
}

// The size goes into both the place and the layout element, so the two cannot disagree when the
// row lays out its cells.
Text& AddCell(Node& row, std::string name, std::string text, float width, const TextLook& look = kCell) {
    Text& cell = AddText(row, std::move(name), std::move(text), Place::Sized({width, kRowHeight}), look);
    Fixed(cell.GetNode(), {width, kRowHeight});
    return cell;
}

// The height of 28 is less than the 40 of a player row, which leaves 6 above and below a centred
// button.
Button& AddSmallButton(Node& row, std::string name, std::string label, float width, Color color) {
    Button& button = AddButton(row, std::move(name), std::move(label), Place::Sized({width, 28}), color);
    Fixed(button.GetNode(), {width, 28});
    return button;
}

}  // namespace

// StopwatchPanel::_addEntry writes the lap number, lap time and total into the first three labels
// it finds, so a new label must come after these. The image must stay on the root, because the
// tint is looked up there and not in the children. The cells take 90 + 130 + 130 = 350 of the 380
// units, or 374 with the padding of 12 at both ends.
void BuildLapEntry(Node& root) {
    root.Add<RectTransform>().SetPlace(Place::Sized({380, kRowHeight}));
    // The entry's own image takes the tint of the fastest and the slowest lap.
    root.Add<Image>().color = theme::kControl.WithAlpha(0.35f);
    root.Get<Image>()->cornerRadius = 6;
    Fixed(root, {-1, kRowHeight});
    auto& row = root.Add<StackLayout>();
    row.direction = Direction::Row;
    row.padding = {12, 0, 12, 0};
    AddCell(root, "Lap", "Lap 1", 90, {.size = 15, .weight = FontWeight::Medium});
    AddCell(root, "LapTime", "00:00.00", 130);
    AddCell(root, "TotalTime", "00:00.00", 130, {.size = 15, .color = theme::kMutedText, .align = Align::Center});
}

// Keeps the order the players page expects of its template: name, time, then start or pause, reset
// and remove. The widths add up to 112 + 86 + 3 * 38 = 312, plus four gaps of 6 and the padding of
// 10 and 8, which makes 354 of the 380 units. Widening a cell by more than 26 would overfill the
// row.
void BuildPlayerEntry(Node& root) {
    root.Add<RectTransform>().SetPlace(Place::Sized({380, kRowHeight + 6}));
    root.Add<Image>().color = theme::kControl.WithAlpha(0.35f);
    root.Get<Image>()->cornerRadius = 6;
    Fixed(root, {-1, kRowHeight + 6});
    auto& row = root.Add<StackLayout>();
    row.direction = Direction::Row;
    row.spacing = 6;
    // Without stretching, the buttons keep their height of 28, and the alignment below centres
    // them in the row.
    row.stretch = false;
    row.alignment = {0, 0.5f};
    row.padding = {10, 0, 8, 0};
    AddCell(root, "Name", "Player", 112, {.size = 15, .weight = FontWeight::Medium});
    AddCell(root, "Time", "00:00", 86);
    AddSmallButton(root, "StartStop", "▶", 38, Color{0, 1, 0, 1});
    AddSmallButton(root, "Reset", graphics::Icon("refresh"), 38, theme::kControl);
    AddSmallButton(root, "Remove", graphics::Icon("close"), 38, theme::kDanger);
}

// Has to run before a page is built for that page to pick up the registered templates; the page
// builders have a fallback for when it did not.
void RegisterPanelTemplates() {
    scene::RegisterTemplate(std::string(kLapEntryTemplate), BuildLapEntry);
    scene::RegisterTemplate(std::string(kPlayerEntryTemplate), BuildPlayerEntry);
}

StopwatchPanel& AddStopwatchPanel(Node& parent, std::string name) {
    Node& page = AddRect(parent, std::move(name), Place::Fill()).GetNode();
    // StopwatchPanel::OnCreate warns when the list parent or the row template is missing, so the
    // page stays inactive until both are set.
    page.SetActive(false);
    auto& panel = page.Add<StopwatchPanel>();
    Node& column = AddColumn(page, "Column", Place::Fill(12), 8).GetNode();
    panel.currentLapTimeText =
        AddText(column, "CurrentLap", "Current: --:--", kRowPlace, {.size = 20, .weight = FontWeight::Medium});
    Fixed(panel.currentLapTimeText->GetNode(), {-1, 28});

    Node& statistics = AddGrid(column, "Statistics", {176, 20}, Place::Fill(), 4).GetNode();
    // Four cells in two rows of 20 with a gap of 4 need 20 + 4 + 20 = 44.
    Fixed(statistics, {-1, 44});
    panel.totalLapsText = AddText(statistics, "Laps", "Laps: 0", Place::Fill(), kStatistic);
    panel.averageLapText = AddText(statistics, "Average", "Avg: --:--", Place::Fill(), kStatistic);
    panel.bestLapText = AddText(statistics, "Best", "Best: --:--", Place::Fill(), kStatistic);
    panel.worstLapText = AddText(statistics, "Worst", "Worst: --:--", Place::Fill(), kStatistic);

    ScrollView& list = AddScrollView(column, "Laps", Place::Fill(), 4);
    // The only flexible part of the column, so the list takes the height that the fixed parts
    // leave.
    Fixed(list.GetNode(), {-1, -1}, 1);
    panel.lapScrollRect = list;
    // Rows belong under the scroll view's content, which is what moves; under the view itself they
    // would not scroll.
    panel.lapListParent = list.content->GetNode();
    panel.lapEntryPrefab = scene::FindTemplate(kLapEntryTemplate);
    // With no registered template, the panel gets one made on the spot from the same builder, so
    // its rows look the same either way.
    if (!panel.lapEntryPrefab) panel.lapEntryPrefab = {std::string(kLapEntryTemplate), BuildLapEntry};
    page.SetActive(true);
    return panel;
}

// Follows the same steps as the stopwatch page: inactive while it is filled, with the list as the
// flexible part at the bottom.
MultiPlayerPanel& AddMultiPlayerPanel(Node& parent, std::string name) {
    Node& page = AddRect(parent, std::move(name), Place::Fill()).GetNode();
    page.SetActive(false);
    auto& panel = page.Add<MultiPlayerPanel>();
    Node& column = AddColumn(page, "Column", Place::Fill(12), 8).GetNode();

    Node& adding = AddRow(column, "Adding", Place::Fill(), 8).GetNode();
    Fixed(adding, {-1, 34});
    panel.playerNameInput = AddTextInput(adding, "Name", "Player name", Place::Sized({230, 34}));
    // The field gives up its preferred width of 230 here and takes what the 80 wide add button
    // leaves of the row.
    Fixed(panel.playerNameInput->GetNode(), {-1, 34}, 1);
    panel.addPlayerButton = AddSmallButton(adding, "Add", "Add", 80, theme::kTeal);

    Node& controls = AddRow(column, "Controls", Place::Fill(), 6).GetNode();
    Fixed(controls, {-1, 30});
    panel.startAllButton = AddSmallButton(controls, "StartAll", "Start all", 86, theme::kControl);
    panel.stopAllButton = AddSmallButton(controls, "StopAll", "Stop all", 86, theme::kControl);
    panel.resetAllButton = AddSmallButton(controls, "ResetAll", "Reset all", 86, theme::kControl);
    panel.removeAllPlayersButton = AddSmallButton(controls, "RemoveAll", "Remove all", 96, theme::kControl);

    // The counts side by side, and each of the fastest and the slowest on a line of its own.
    Node& statistics = AddColumn(column, "Statistics", Place::Fill(), 2).GetNode();
    // Three lines of 18 with two gaps of 2 make 3 * 18 + 2 * 2 = 58; another line would need 20
    // more.
    Fixed(statistics, {-1, 58});
    Node& counts = AddGrid(statistics, "Counts", {176, 18}, Place::Fill(), 4).GetNode();
    Fixed(counts, {-1, 18});
    panel.totalPlayersText = AddText(counts, "Total", "Total: 0", Place::Fill(), kStatistic);
    panel.activePlayersText = AddText(counts, "Active", "Active: 0", Place::Fill(), kStatistic);
    panel.fastestPlayerText = AddText(statistics, "Fastest", "Fastest: --", Place::Fill(), kStatistic);
    Fixed(panel.fastestPlayerText->GetNode(), {-1, 18});
    panel.slowestPlayerText = AddText(statistics, "Slowest", "Slowest: --", Place::Fill(), kStatistic);
    Fixed(panel.slowestPlayerText->GetNode(), {-1, 18});

    ScrollView& list = AddScrollView(column, "Players", Place::Fill(), 4);
    Fixed(list.GetNode(), {-1, -1}, 1);
    panel.playerScrollRect = list;
    panel.playerListParent = list.content->GetNode();
    panel.playerEntryPrefab = scene::FindTemplate(kPlayerEntryTemplate);
    if (!panel.playerEntryPrefab) panel.playerEntryPrefab = {std::string(kPlayerEntryTemplate), BuildPlayerEntry};
    // Comes last, so that the panel wakes with its references in place.
    page.SetActive(true);
    return panel;
}

}  // namespace atrium::timers

#include "tools/timers/screens/ScreenBuilders.h"

#include "platform/canvas/Build.h"
#include "tools/timers/input/CountdownInputPanel.h"
#include "tools/timers/panels/PanelBuilders.h"
#include "tools/timers/ui/TabButton.h"

namespace atrium::timers {

using canvas::Place;
using graphics::theme::kControl;
using graphics::theme::kTeal;

namespace {

/// Builds the parts into a screen of either kind, which has fields of the same names.
template <class Screen>
Screen& BuildScreen(scene::Node& parent, std::string name, Vec3 position) {
    scene::Node& root = canvas::AddCanvas(parent, std::move(name), {420, 600}, position).GetNode();
    root.SetActive(false);
    scene::Node& card = canvas::AddCard(root).GetNode();
    auto& screen = root.Add<Screen>();

    const char* tabs[] = {"Countdown", "Count Up", "Player"};
    scene::Node& tabRow = canvas::AddRect(card, "Tabs", Place::At({0, 266}, {396, 40})).GetNode();
    for (int i = 0; i < 3; ++i) {
        auto& button = canvas::AddButton(tabRow, tabs[i], tabs[i], Place::At({-132 + float(i) * 132, 0}, {124, 36}));
        auto& tab = button.GetNode().Add<TabButton>();
        tab.button = button;
        tab.activeBackgroundColor = kTeal;
        tab.inactiveBackgroundColor = kControl;
        screen.modeTabs[size_t(i)] = tab;
    }
    screen.timeDisplay =
        canvas::AddText(card, "Time", "00:00", Place::At({0, 196}, {300, 80}),
                        {.size = 64, .align = graphics::Align::Center, .weight = graphics::FontWeight::Bold});
    screen.playButton = canvas::AddButton(card, "Play", "▶", Place::At({-110, 128}, {100, 40}));
    screen.resetButton = canvas::AddButton(card, "Reset", "Reset", Place::At({0, 128}, {100, 40}));
    screen.lapButton = canvas::AddButton(card, "Lap", "Lap", Place::At({110, 128}, {100, 40}));

    scene::Node& modes = canvas::AddRect(card, "Modes", Place::At({0, -96}, {396, 380})).GetNode();
    for (int i = 0; i < 3; ++i)
        screen.modeContainers[size_t(i)] = canvas::AddRect(modes, tabs[i], Place::Fill()).GetNode();
    screen.countdownPanel = AddCountdownInputPanel(*screen.modeContainers[0], "Input", Place::At({0, 30}, {360, 300}));
    screen.stopwatchPanel = AddStopwatchPanel(*screen.modeContainers[1]);
    screen.multiplayerPanel = AddMultiPlayerPanel(*screen.modeContainers[2]);
    root.SetActive(true);
    return screen;
}

}  // namespace

UnifiedTimerUI& BuildUnifiedTimerUI(scene::Node& parent, std::string name, Vec3 position) {
    return BuildScreen<UnifiedTimerUI>(parent, std::move(name), position);
}

UnifiedTimerUIRefactored& BuildUnifiedTimerUIRefactored(scene::Node& parent, std::string name, Vec3 position) {
    return BuildScreen<UnifiedTimerUIRefactored>(parent, std::move(name), position);
}

}  // namespace atrium::timers

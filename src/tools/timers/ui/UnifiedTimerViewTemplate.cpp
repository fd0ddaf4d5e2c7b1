#include "platform/canvas/Build.h"
#include "tools/timers/input/CountdownInputPanel.h"
#include "tools/timers/panels/PanelBuilders.h"
#include "tools/timers/ui/TabButton.h"
#include "tools/timers/ui/UnifiedTimerView.h"

namespace atrium::timers {

using canvas::Place;
using graphics::theme::kControl;
using graphics::theme::kTeal;

UnifiedTimerView& BuildUnifiedTimerView(scene::Node& parent, std::string name, Vec3 position) {
    scene::Node& root = canvas::AddCanvas(parent, std::move(name), {420, 600}, position).GetNode();
    // Its parts come before its first hook, on a live parent too.
    root.SetActive(false);
    scene::Node& card = canvas::AddCard(root).GetNode();
    auto& view = root.Add<UnifiedTimerView>();

    const char* tabs[] = {"Countdown", "Stopwatch", "Players"};
    scene::Node& tabRow = canvas::AddRect(card, "Tabs", Place::At({0, 266}, {396, 40})).GetNode();
    for (int i = 0; i < 3; ++i) {
        auto& button = canvas::AddButton(tabRow, tabs[i], tabs[i], Place::At({-132 + float(i) * 132, 0}, {124, 36}));
        auto& tab = button.GetNode().Add<TabButton>();
        tab.button = button;
        tab.activeBackgroundColor = kTeal;
        tab.inactiveBackgroundColor = kControl;
        view.modeTabs[size_t(i)] = tab;
    }

    view.timeDisplay =
        canvas::AddText(card, "Time", "00:00", Place::At({0, 196}, {300, 80}),
                        {.size = 64, .align = graphics::Align::Center, .weight = graphics::FontWeight::Bold});
    view.playButton = canvas::AddButton(card, "Play", "▶", Place::At({-110, 128}, {100, 40}));
    view.resetButton = canvas::AddButton(card, "Reset", graphics::Icon("refresh"), Place::At({0, 128}, {100, 40}));
    view.lapButton = canvas::AddButton(card, "Lap", graphics::Icon("timer-outline"), Place::At({110, 128}, {100, 40}));

    scene::Node& modes = canvas::AddRect(card, "Modes", Place::At({0, -76}, {396, 340})).GetNode();
    for (int i = 0; i < 3; ++i) {
        scene::Node& container = canvas::AddRect(modes, tabs[i], Place::Fill()).GetNode();
        view.modeContainers[size_t(i)] = container;
    }
    view.countdownPanel = AddCountdownInputPanel(*view.modeContainers[0], "Input", Place::At({0, 10}, {360, 300}));
    view.stopwatchPanel = AddStopwatchPanel(*view.modeContainers[1]);
    view.multiplayerPanel = AddMultiPlayerPanel(*view.modeContainers[2]);

    auto& notification = canvas::AddImage(card, "Notification", Place::At({0, -268}, {380, 40}), kControl, 10);
    view.notificationPanel = notification.GetNode();
    view.notificationBackground = notification;
    view.notificationText = canvas::AddText(notification.GetNode(), "Message", "", Place::Fill(8),
                                            {.size = 16, .align = graphics::Align::Center});
    notification.GetNode().SetActive(false);
    root.SetActive(true);
    return view;
}

}  // namespace atrium::timers

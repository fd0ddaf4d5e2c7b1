#pragma once

#include <array>

#include "platform/canvas/Build.h"
#include "tools/timers/input/CountdownInputPanel.h"
#include "tools/timers/panels/PanelBuilders.h"
#include "tools/timers/ui/TabButton.h"

// The three-mode timer screen on a canvas of its own, 420 by 600 units, for any screen with fields of the same names:
// "Tabs/<mode>", "Time", "Play", "Reset", "Lap", and "Modes/<mode>" with the countdown input, the stopwatch page and
// the players page.
namespace atrium::timers {

/// What the kinds of screen show differently.
struct TimerScreenLook {
    std::array<const char*, 3> tabs;
    std::string resetLabel, lapLabel;
    canvas::Place modes, input;
};

/// Builds the parts into the screen; `finish(card, screen)` adds what that kind has besides, before the screen's
/// first hook.
template <class Screen, class Finish>
Screen& BuildTimerScreen(scene::Node& parent, std::string name, Vec3 position, const TimerScreenLook& look,
                         Finish&& finish) {
    using canvas::Place;
    scene::Node& root = canvas::AddCanvas(parent, std::move(name), {420, 600}, position).GetNode();
    // Its parts come before its first hook, on a live parent too.
    root.SetActive(false);
    scene::Node& card = canvas::AddCard(root).GetNode();
    auto& screen = root.Add<Screen>();

    scene::Node& tabRow = canvas::AddRect(card, "Tabs", Place::At({0, 266}, {396, 40})).GetNode();
    for (int i = 0; i < 3; ++i) {
        const char* label = look.tabs[size_t(i)];
        auto& button = canvas::AddButton(tabRow, label, label, Place::At({-132 + float(i) * 132, 0}, {124, 36}));
        auto& tab = button.GetNode().Add<TabButton>();
        tab.button = button;
        tab.activeBackgroundColor = graphics::theme::kTeal;
        tab.inactiveBackgroundColor = graphics::theme::kControl;
        screen.modeTabs[size_t(i)] = tab;
    }
    screen.timeDisplay =
        canvas::AddText(card, "Time", "00:00", Place::At({0, 196}, {300, 80}),
                        {.size = 64, .align = graphics::Align::Center, .weight = graphics::FontWeight::Bold});
    screen.playButton = canvas::AddButton(card, "Play", "▶", Place::At({-110, 128}, {100, 40}));
    screen.resetButton = canvas::AddButton(card, "Reset", look.resetLabel, Place::At({0, 128}, {100, 40}));
    screen.lapButton = canvas::AddButton(card, "Lap", look.lapLabel, Place::At({110, 128}, {100, 40}));

    scene::Node& modes = canvas::AddRect(card, "Modes", look.modes).GetNode();
    for (int i = 0; i < 3; ++i)
        screen.modeContainers[size_t(i)] = canvas::AddRect(modes, look.tabs[size_t(i)], Place::Fill()).GetNode();
    screen.countdownPanel = AddCountdownInputPanel(*screen.modeContainers[0], "Input", look.input);
    screen.stopwatchPanel = AddStopwatchPanel(*screen.modeContainers[1]);
    screen.multiplayerPanel = AddMultiPlayerPanel(*screen.modeContainers[2]);
    finish(card, screen);
    root.SetActive(true);
    return screen;
}

}  // namespace atrium::timers

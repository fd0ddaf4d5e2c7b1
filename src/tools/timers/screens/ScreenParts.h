#pragma once

#include <vector>

#include "platform/canvas/Controls.h"
#include "tools/timers/core/Timer.h"

namespace atrium::timers {

class CountdownInputPanel;
class MultiPlayerPanel;
class StopwatchPanel;
class TabButton;

/// The parts of a three-mode timer screen, which each kind of screen draws into.
struct TimerScreenParts {
    /// Tab i selects mode i; exactly three are expected.
    std::vector<Ref<TabButton>> modeTabs = std::vector<Ref<TabButton>>(3);
    /// Container i holds the panel of mode i.
    std::vector<Ref<scene::Node>> modeContainers = std::vector<Ref<scene::Node>>(3);
    Ref<canvas::Text> timeDisplay;
    Ref<canvas::Button> playButton, resetButton, lapButton;
    /// Where the countdown's length comes from.
    Ref<CountdownInputPanel> countdownPanel;
    /// Shows the count-up timer's laps.
    Ref<StopwatchPanel> stopwatchPanel;
    Ref<MultiPlayerPanel> multiplayerPanel;
};

/// The play button of the older screens: ▶ in green to start, ⏸ in yellow to pause, 🔄 in blue to start over.
void ShowPlayState(canvas::Button& button, TimerState state);
/// The first text among a node's descendants, depth first.
Ref<canvas::Text> FirstText(const scene::Node& node);

}  // namespace atrium::timers

#pragma once

#include "platform/canvas/Controls.h"
#include "tools/timers/core/Timer.h"

namespace atrium::timers {

/// The play button of the older screens: ▶ in green to start, ⏸ in yellow to pause, 🔄 in blue to start over.
void ShowPlayState(canvas::Button& button, TimerState state);
/// The first text among a node's descendants, depth first.
Ref<canvas::Text> FirstText(const scene::Node& node);

}  // namespace atrium::timers

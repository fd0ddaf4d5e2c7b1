#pragma once

#include "tools/timers/screens/UnifiedTimerUI.h"
#include "tools/timers/screens/UnifiedTimerUIPresented.h"

// The older three-mode screens on a canvas of their own, 420 by 600 units: "Tabs/<mode>", "Time", "Play", "Reset",
// "Lap", and "Modes/<mode>" with the countdown input, the stopwatch page and the players page.
namespace atrium::timers {

UnifiedTimerUI& BuildUnifiedTimerUI(scene::Node& parent, std::string name = "UnifiedTimerUI", Vec3 position = {});
UnifiedTimerUIRefactored& BuildUnifiedTimerUIRefactored(scene::Node& parent,
                                                        std::string name = "UnifiedTimerUIRefactored",
                                                        Vec3 position = {});

}  // namespace atrium::timers

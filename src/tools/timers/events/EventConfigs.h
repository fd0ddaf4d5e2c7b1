#pragma once

// The settings that `BasicTimerEvents::ConfigureForMode` takes live with the timer UI's models.
#if __has_include("tools/timers/common/TimerUiModels.h")
#include "tools/timers/common/TimerUiModels.h"
#else
namespace atrium::timers {
struct CountdownEventConfig {
    float WarningThreshold = 10;
    bool EnableWarningRepeats = false;
    float WarningRepeatInterval = 5;
    bool EnableEvents = true;
};
struct StopwatchEventConfig {
    bool EnableLapEvents = true;
    bool EnableLifecycleEvents = true;
    float MinimumLapInterval = 0.1f;
};
}  // namespace atrium::timers
#endif

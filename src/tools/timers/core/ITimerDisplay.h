#pragma once

#include <string>

#include "tools/timers/core/Timer.h"

namespace atrium::timers {

/// What the older unified timer views show a timer on.
class ITimerDisplay {
public:
    virtual ~ITimerDisplay() = default;
    virtual void UpdateDisplay(const std::string& timeText) = 0;
    virtual void SetActive(bool active) = 0;
    virtual void SetTimerReference(Timer* timer) = 0;
    virtual void OnTimerStateChanged(TimerState state) = 0;
};

}  // namespace atrium::timers

#pragma once

#include <any>
#include <string>

#include "platform/base/Event.h"
#include "tools/timers/core/Timer.h"

namespace atrium::timers {

/// The events that a timer tool's scene reacts to, made from one watched timer's own notifications. Mode 0 is a
/// countdown, 1 a stopwatch; other modes get only the events that belong to no mode.
class ITimerEvents {
public:
    virtual ~ITimerEvents() = default;

    Event<> OnCountdownStarted;
    /// With the seconds left.
    Event<float> OnCountdownWarning;
    Event<> OnCountdownFinished;
    Event<> OnStopwatchStarted;
    /// The lap's number and its seconds.
    Event<int, float> OnLapRecorded;
    Event<> OnStopwatchStopped;
    Event<TimerState> OnTimerStateChanged;
    Event<Timer*> OnTimerReset;

    /// The timer to watch from now on, and its mode.
    virtual void OnTimerCreated(Timer* timer, int modeIndex) = 0;
    /// Once a frame, and after a remote state has been applied.
    virtual void OnTimerUpdate(Timer* timer, int modeIndex) = 0;
    virtual void OnTimerDestroyed() = 0;
    /// A `CountdownEventConfig` for mode 0 or a `StopwatchEventConfig` for mode 1; anything else changes nothing.
    virtual void ConfigureForMode(int modeIndex, const std::any& config) = 0;
    virtual void ResetState() = 0;
    virtual std::string GetDebugInfo() const = 0;

    virtual bool CountdownEventsEnabled() const = 0;
    virtual void SetCountdownEventsEnabled(bool enabled) = 0;
    virtual bool StopwatchEventsEnabled() const = 0;
    virtual void SetStopwatchEventsEnabled(bool enabled) = 0;
    virtual float CountdownWarningThreshold() const = 0;
    virtual void SetCountdownWarningThreshold(float seconds) = 0;
    virtual bool IsActive() const = 0;
};

}  // namespace atrium::timers

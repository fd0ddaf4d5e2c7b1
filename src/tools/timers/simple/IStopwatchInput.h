#pragma once

#include <string>

#include "platform/base/Event.h"
#include "tools/timers/core/TimeSpan.h"

namespace atrium::timers {

/// A stopwatch that scene controls drive: start, pause, stop, reset and laps, with its progress as events.
class IStopwatchInput {
public:
    virtual ~IStopwatchInput() = default;

    virtual void Start() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void Reset() = 0;
    virtual void Toggle() = 0;
    virtual void RecordLap() = 0;
    virtual void ClearLaps() = 0;
    virtual int LapCount() const = 0;
    virtual bool LapsEnabled() const = 0;
    virtual void SetLapsEnabled(bool enabled) = 0;
    virtual float ElapsedTime() const = 0;
    virtual float CurrentLapTime() const = 0;
    virtual TimeSpan ElapsedTimeSpan() const = 0;
    virtual bool IsRunning() const = 0;
    virtual bool IsPaused() const = 0;
    virtual bool IsStopped() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual float MaxTime() const = 0;
    virtual void SetMaxTime(float maxSeconds) = 0;
    virtual bool AutoStopAtMax() const = 0;

    Event<> OnStarted;
    Event<> OnPaused;
    Event<> OnStopped;
    Event<> OnReset;
    /// The lap's number and its seconds.
    Event<int, float> OnLapRecorded;
    /// The elapsed seconds, every `timeUpdateInterval`.
    Event<float> OnTimeUpdated;
    /// Whether it now runs.
    Event<bool> OnStateChanged;
    Event<> OnMaxTimeReached;

    virtual std::string GetFormattedTime(bool includeHours, bool includeMilliseconds) const = 0;
    virtual std::string GetFormattedLapTime() const = 0;
    virtual std::string GetDebugInfo() const = 0;
};

}  // namespace atrium::timers

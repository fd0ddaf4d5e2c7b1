#pragma once

#include <optional>
#include <vector>

#include "tools/timers/core/LapTimeData.h"
#include "tools/timers/core/Timer.h"

namespace atrium::timers {

/// Counts down from its configured time, and raises `OnAlarm` once when it gets there.
class CountdownTimer : public Timer {
public:
    explicit CountdownTimer(TimeSpan time);
    explicit CountdownTimer(float seconds);
    CountdownTimer(int minutes, int seconds);
    CountdownTimer(int hours, int minutes, int seconds);

    Event<> OnAlarm;

    float RemainingTime() const;
    TimeSpan RemainingTimeSpan() const;
    /// A zero target counts as expired.
    bool IsExpired() const;
    TimeSpan InitialTime() const { return _initialTime; }
    TimeSpan ConfiguredTime() const { return _configuredTime; }
    TimeSpan TargetTime() const { return _targetTime; }
    bool HasTriggeredAlarm() const { return _hasTriggeredAlarm; }
    /// Elapsed over target, not clamped; 1 without a target.
    float Progress() const;

    /// Sets the configured time and resets a countdown that is not stopped (or that a stop left part-way).
    void SetTime(TimeSpan time);
    void SetTime(float seconds);
    /// Only the configured time changes: what a reset returns to.
    void SyncConfiguredTime(float seconds);
    /// Moves the target so that the remaining time equals `remainingSeconds` at once; the state stays.
    void SetRemainingTime(float remainingSeconds);
    /// Ends at zero as a countdown whose time ran out elsewhere, without its alarm or a change of state to tell:
    /// what one who comes in after the end sees.
    void EndAsExpired();
    /// Stands paused with `remainingSeconds` left, whatever its state, as a countdown whose master paused it, even at
    /// its very end, where a start would be refused.
    void PauseAt(float remainingSeconds);
    void AddTime(TimeSpan time);
    void AddTime(float seconds);

    std::string FormatRemainingTime() const;
    std::string FormatRemainingTimeWithHours() const;
    std::string GetStatusInfo() const;
    std::string GetDebugInfo() const override;

    void Start() override;
    void Reset() override;

protected:
    void UpdateTimer() override;

private:
    TimeSpan _configuredTime;
    TimeSpan _initialTime;
    TimeSpan _targetTime;
    bool _hasTriggeredAlarm = false;
};

/// Counts up, and stops by itself at `MaxTime`.
class StopwatchTimer : public Timer {
public:
    static constexpr float MaxTime = 5999;

    /// An empty name keeps the class name.
    explicit StopwatchTimer(std::string name = {});

    float TotalTime() const { return ElapsedTime(); }
    bool IsRunning() const { return State() == TimerState::Running; }
    /// A running stopwatch continues from the new value.
    void SetElapsedTime(float seconds);

    std::string FormatElapsedTime() const;
    std::string FormatElapsedTimeWithHours() const;
    std::string GetStatusInfo() const;
    std::string GetDebugInfo() const override;

protected:
    StopwatchTimer(std::string name, std::string className);
    void UpdateTimer() override;
};

/// A stopwatch that records laps.
class LapTimer : public StopwatchTimer {
public:
    explicit LapTimer(std::string name = {});

    Event<const LapTimeData&> OnLapRecorded;

    int LapCount() const { return int(_lapTimes.size()); }
    bool HasLaps() const { return !_lapTimes.empty(); }
    TimeSpan LastLapTime() const { return _lastLapTime; }
    /// Seconds since the last lap.
    float CurrentLapTime() const;
    void RecordLap();
    std::vector<LapTimeData> GetLapTimes() const { return _lapTimes; }
    const std::vector<LapTimeData>& LapTimes() const { return _lapTimes; }
    std::optional<LapTimeData> GetLap(int lapNumber) const;
    std::optional<LapTimeData> GetFastestLap() const;
    std::optional<LapTimeData> GetSlowestLap() const;
    LapStatistics GetStatistics() const;
    float GetAverageLapTime() const;
    float GetFastestLapTime() const;
    float GetSlowestLapTime() const;

    std::string FormatCurrentLapTime() const;
    /// "" when there is no such lap.
    std::string FormatLapTime(int lapNumber) const;
    std::string GetStatusInfo() const;
    std::string GetDebugInfo() const override;
    void LogAllLaps() const;

    void Start() override;
    void Reset() override;

private:
    std::vector<LapTimeData> _lapTimes;
    TimeSpan _lastLapTime;
};

}  // namespace atrium::timers

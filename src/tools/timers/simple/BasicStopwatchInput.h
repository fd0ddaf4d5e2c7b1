#pragma once

#include <memory>
#include <vector>

#include "platform/base/DateTime.h"
#include "platform/scene/Component.h"
#include "tools/timers/core/TimerTypes.h"
#include "tools/timers/simple/IStopwatchInput.h"

namespace atrium::timers {

/// A stopwatch that stands on its own in a scene: it runs from its first frame, keeps its own laps with the fastest,
/// slowest and average, and can stop itself at a maximum time.
class BasicStopwatchInput : public scene::Component, public IStopwatchInput {
public:
    struct LapData {
        int LapNumber = 0;
        float LapTime = 0;
        /// The stopwatch's time at the end of the lap.
        float TotalTime = 0;
        DateTime Timestamp;
    };

    /// Also picks the kind of timer: a lap timer, or a plain stopwatch.
    bool enableLaps = true;
    /// 0 for none.
    float maxTime = 0;
    bool autoStopAtMax = false;
    float timeUpdateInterval = 0.1f;
    bool enableDebugLogging = false;

    void Start() override;
    void Pause() override;
    void Stop() override;
    void Reset() override;
    void Toggle() override;
    void RecordLap() override;
    void ClearLaps() override;
    int LapCount() const override { return int(_recordedLaps.size()); }
    bool LapsEnabled() const override { return enableLaps; }
    /// Makes a fresh timer of the other kind, stopped at zero; the laps stay.
    void SetLapsEnabled(bool enabled) override;
    float ElapsedTime() const override;
    float CurrentLapTime() const override { return ElapsedTime() - _lastLapTime; }
    TimeSpan ElapsedTimeSpan() const override;
    bool IsRunning() const override { return _is(TimerState::Running); }
    bool IsPaused() const override { return _is(TimerState::Paused); }
    bool IsStopped() const override { return _is(TimerState::Stopped); }
    bool IsInitialized() const override { return _isInitialized; }
    bool IsEnabled() const override { return IsActiveAndEnabled(); }
    float MaxTime() const override { return maxTime; }
    /// Negatives count as none.
    void SetMaxTime(float maxSeconds) override;
    bool AutoStopAtMax() const override { return autoStopAtMax; }
    void SetAutoStopAtMax(bool autoStop) { autoStopAtMax = autoStop; }

    std::vector<LapData> GetLaps() const { return _recordedLaps; }
    float GetFastestLapTime() const;
    float GetSlowestLapTime() const;
    float GetAverageLapTime() const;
    Timer* ActiveTimer() const { return _activeTimer; }

    std::string GetFormattedTime(bool includeHours = false, bool includeMilliseconds = true) const override;
    std::string GetFormattedLapTime() const override;
    std::string GetDebugInfo() const override;

    // For trying it by hand.
    void ContextMenuStart() { Start(); }
    void ContextMenuPause() { Pause(); }
    void ContextMenuStop() { Stop(); }
    void ContextMenuReset() { Reset(); }
    void ContextMenuToggle() { Toggle(); }
    void ContextMenuRecordLap() { RecordLap(); }
    void ContextMenuDebugInfo() const;
    void ContextMenuLogLaps() const;

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override { Start(); }
    void OnUpdate() override;
    void OnDestroy() override { _releaseTimer(); }

    template <class... Args>
    void _log(fmt::format_string<Args...> format, Args&&... args) const;
    template <class... Args>
    void _warn(fmt::format_string<Args...> format, Args&&... args) const;

    bool _is(TimerState state) const { return _activeTimer && _activeTimer->State() == state; }
    void _makeTimer();
    void _releaseTimer();
    void _addLap(int number, float lapTime, float totalTime);
    void _onLap(const LapTimeData& lap);
    void _onStateChanged(TimerState state);

    std::unique_ptr<StopwatchTimer> _stopwatchTimer;
    std::unique_ptr<LapTimer> _lapTimer;
    Timer* _activeTimer = nullptr;
    std::vector<LapData> _recordedLaps;
    float _lastLapTime = 0;
    bool _isInitialized = false;
    double _lastTimeUpdate = 0;
    // Set while the time is at or past the maximum, so that reaching it is told once.
    bool _maxTimeReached = false;
};

}  // namespace atrium::timers

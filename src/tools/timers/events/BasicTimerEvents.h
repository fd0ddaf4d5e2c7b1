#pragma once

#include "platform/scene/Component.h"
#include "tools/timers/core/TimerEvents.h"
#include "tools/timers/core/TimerTypes.h"
#include "tools/timers/events/ITimerEvents.h"

namespace atrium::timers {

/// Turns one timer's notifications into the events of a timer tool's scene: started, the warning at so many seconds
/// left, finished, laps, state changes, resets and the alarm. Each event is raised for code first (`OnAlarmTriggered`)
/// and then for the scene (`onAlarmTriggeredUnity`), whose listeners the tool's template wires.
class BasicTimerEvents : public scene::Component, public ITimerEvents {
public:
    /// The warning comes when the whole seconds left are at most this.
    float countdownWarningThreshold = 10;
    bool enableCountdownEvents = true;
    bool enableWarningRepeats = false;
    float warningRepeatInterval = 5;
    bool enableStopwatchEvents = true;
    /// Laps closer together than this raise nothing.
    float minimumLapInterval = 0.1f;
    bool enableDebugLogging = false;
    /// State, reset and alarm events.
    bool enableUniversalEvents = true;

    Event<> onCountdownStartedUnity;
    Event<float> onCountdownWarningUnity;
    Event<> onCountdownFinishedUnity;
    Event<> onStopwatchStartedUnity;
    Event<int, float> onLapRecordedUnity;
    Event<> onStopwatchStoppedUnity;
    /// With the state's number.
    Event<int> onTimerStateChangedUnity;
    Event<> onTimerPaused;
    Event<> onTimerResetUnity;
    Event<> onAlarmTriggeredUnity;
    Event<> onTimerModeSwitchedUnity;

    Event<Timer*> OnAlarmTriggered;
    Event<> OnTimerModeSwitched;

    Timer* currentTimer() const { return _currentTimer.Get(); }
    int currentMode() const { return _currentMode; }

    void OnTimerCreated(Timer* timer, int modeIndex) override;
    void OnTimerUpdate(Timer* timer, int modeIndex) override;
    void OnTimerDestroyed() override;
    void ConfigureForMode(int modeIndex, const std::any& config) override;
    void ResetState() override;
    std::string GetDebugInfo() const override;

    bool CountdownEventsEnabled() const override { return enableCountdownEvents; }
    void SetCountdownEventsEnabled(bool enabled) override { enableCountdownEvents = enabled; }
    bool StopwatchEventsEnabled() const override { return enableStopwatchEvents; }
    void SetStopwatchEventsEnabled(bool enabled) override { enableStopwatchEvents = enabled; }
    float CountdownWarningThreshold() const override { return countdownWarningThreshold; }
    void SetCountdownWarningThreshold(float seconds) override { countdownWarningThreshold = seconds; }
    bool IsActive() const override { return _isActive; }

    // For trying the scene's reactions by hand; they ignore the switches.
    void TestCountdownWarning();
    void TestLapEvent();
    void TestCountdownStarted();
    void TestCountdownFinished();
    void TestTimerStateChanged();
    void TestAlarmTriggered();
    void LogDebugInfo() const;

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnDestroy() override;

    template <class... Args>
    void _log(fmt::format_string<Args...> format, Args&&... args) const;

    void _subscribe(Timer& timer);
    void _unsubscribe();
    void _runReset();
    void _checkStarted(Timer& timer);
    void _checkWarning(Timer& timer);

    void _onStateChanged(TimerState state);
    void _onReset();
    void _onCountdownAlarm();
    void _onLap(const LapTimeData& lap);
    void _onSystemAlarm(const TimerEvent& event);

    void _raiseCountdownStarted();
    void _raiseWarning(float remaining);
    void _raiseCountdownFinished();
    void _raiseStopwatchStarted();
    void _raiseStopwatchStopped();
    void _raiseLap(int number, float seconds);
    void _raiseStateChanged(TimerState state);
    void _raiseReset();
    void _raiseAlarm(Timer* timer);
    void _raiseModeSwitched();

    Ref<Timer> _currentTimer;
    int _currentMode = -1;
    bool _isActive = false;
    bool _hasTriggeredCountdownWarning = false;
    float _lastWarningTime = -1;
    double _lastLapEventTime = -1;
    bool _hasTriggeredStartEvent = false;
    bool _hasTriggeredAlarmForExpired = false;
    // One expiry reaches here up to three ways (the alarm, the Expired state, the event system): each of its events
    // is raised once, by the first.
    bool _finishedThisExpiry = false;
    bool _alarmThisExpiry = false;
};

}  // namespace atrium::timers

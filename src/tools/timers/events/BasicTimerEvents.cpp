/*
 * Follows one timer at a time and turns what it reports into events for listeners. OnTimerCreated
 * drops the previous timer, clears the flags and hooks the handlers to the new one;
 * OnTimerDestroyed lets go of it. Most events start from the timer's own notifications, but the
 * countdown warning is found by polling in OnTimerUpdate, which also catches a start that no
 * notification announced. Mode 0 is treated as the countdown and mode 1 as the stopwatch. The
 * flags shared by the handlers and the polling keep a start or an expiry from being raised twice
 * when it arrives by several routes.
 */
#include "tools/timers/events/BasicTimerEvents.h"

#include <fmt/format.h>

#include "platform/base/EnumNames.h"
#include "tools/timers/common/TimerUiModels.h"
#include "tools/timers/display/Formats.h"

namespace atrium::timers {

namespace {

// The order of the tests decides the name: a timer that matches several of these types gets the
// first.
std::string ClassNameOf(const Timer& timer) {
    if (dynamic_cast<const LapTimer*>(&timer)) return "LapTimer";
    if (dynamic_cast<const StopwatchTimer*>(&timer)) return "StopwatchTimer";
    if (dynamic_cast<const CountdownTimer*>(&timer)) return "CountdownTimer";
    return "Timer";
}

}  // namespace

template <class... Args>
void BasicTimerEvents::_log(fmt::format_string<Args...> format, Args&&... args) const {
    // The switch saves only the formatting and the output. The arguments are evaluated by the
    // caller even when logging is off, so they must be valid to compute.
    if (enableDebugLogging) Log::Info("[BasicTimerEvents] {}", fmt::format(format, std::forward<Args>(args)...));
}

void BasicTimerEvents::OnCreate() {
    if (Ref<TimerEventSystem> events = TimerEventSystem::Instance()) {
        // This subscription lasts as long as the component, not as long as a timer; _onSystemAlarm
        // sorts out the alarms of other timers.
        events->Subscribe(TimerEventType::AlarmTriggered, {this, &BasicTimerEvents::_onSystemAlarm});
        _log("Subscribed to TimerEventSystem AlarmTriggered events");
    }
    _log("BasicTimerEvents initialized");
}

void BasicTimerEvents::OnDestroy() {
    _unsubscribe();
    if (Ref<TimerEventSystem> events = TimerEventSystem::Existing()) {
        events->Unsubscribe(TimerEventType::AlarmTriggered, {this, &BasicTimerEvents::_onSystemAlarm});
        _log("Unsubscribed from TimerEventSystem AlarmTriggered events");
    }
}

// A null timer changes nothing: the previous timer, if there is one, stays followed.
void BasicTimerEvents::OnTimerCreated(Timer* timer, int modeIndex) {
    if (!timer) {
        _log("OnTimerCreated called with null timer");
        return;
    }
    // Has to come before _currentTimer is replaced, since it removes the handlers from the timer
    // stored there. It also keeps a timer that is passed in twice from getting each handler twice.
    _unsubscribe();
    _currentTimer = timer;
    _currentMode = modeIndex;
    _isActive = true;
    ResetState();
    _subscribe(*timer);
    // Raised for every timer that is taken on, even if the mode is the same as before.
    _raiseModeSwitched();
    _log("Timer created: {} for mode {}", ClassNameOf(*timer), modeIndex);
}

void BasicTimerEvents::_subscribe(Timer& timer) {
    // The switches are read here, once: changing them later changes what is raised, not what is heard.
    if (enableUniversalEvents) {
        // If the switch is off at this point, turning it on later brings nothing from this timer
        // until OnTimerCreated runs again. The same holds for the countdown and lap handlers
        // below, so ConfigureForMode belongs before OnTimerCreated.
        timer.OnStateChanged.Add(this, &BasicTimerEvents::_onStateChanged);
        timer.OnReset.Add(this, &BasicTimerEvents::_onReset);
    }
    if (auto* countdown = dynamic_cast<CountdownTimer*>(&timer); countdown && enableCountdownEvents)
        countdown->OnAlarm.Add(this, &BasicTimerEvents::_onCountdownAlarm);
    if (auto* laps = dynamic_cast<LapTimer*>(&timer); laps && enableStopwatchEvents)
        laps->OnLapRecorded.Add(this, &BasicTimerEvents::_onLap);
    _log("Subscribed to events for {}", ClassNameOf(timer));
}

// Does not look at the switches, because one may have been turned off since _subscribe and its
// handler still has to go. It leaves _currentTimer set; the callers replace or clear it.
void BasicTimerEvents::_unsubscribe() {
    Timer* timer = _currentTimer.Get();
    if (!timer) return;
    timer->OnStateChanged.Remove(this, &BasicTimerEvents::_onStateChanged);
    timer->OnReset.Remove(this, &BasicTimerEvents::_onReset);
    if (auto* countdown = dynamic_cast<CountdownTimer*>(timer))
        countdown->OnAlarm.Remove(this, &BasicTimerEvents::_onCountdownAlarm);
    if (auto* laps = dynamic_cast<LapTimer*>(timer)) laps->OnLapRecorded.Remove(this, &BasicTimerEvents::_onLap);
    _log("Cleaned up timer event subscriptions");
}

void BasicTimerEvents::OnTimerUpdate(Timer* timer, int modeIndex) {
    // Updates for a timer or a mode other than the current one are dropped.
    if (!_isActive || !timer || timer != _currentTimer.Get() || modeIndex != _currentMode) return;
    _checkStarted(*timer);
    if (modeIndex == 0) _checkWarning(*timer);
}

void BasicTimerEvents::OnTimerDestroyed() {
    _log("Timer destroyed");
    // Needs _currentTimer, so it runs before that is cleared.
    _unsubscribe();
    ResetState();
    _currentTimer = nullptr;
    _isActive = false;
    _currentMode = -1;
}

void BasicTimerEvents::ResetState() {
    _hasTriggeredCountdownWarning = false;
    _hasTriggeredStartEvent = false;
    _hasTriggeredAlarmForExpired = false;
    _finishedThisExpiry = _alarmThisExpiry = false;
    _lastWarningTime = -1;
    // Negative means no lap has been raised yet, so the next one passes whatever the interval.
    _lastLapEventTime = -1;
    _log("Event state reset");
}

// Like ResetState but keeps _lastLapEventTime, so stopping or pausing does not lift the minimum
// interval between laps. As the warning flag is cleared, a countdown resumed below the threshold
// warns again.
void BasicTimerEvents::_runReset() {
    _hasTriggeredCountdownWarning = false;
    _hasTriggeredStartEvent = false;
    _hasTriggeredAlarmForExpired = false;
    _finishedThisExpiry = _alarmThisExpiry = false;
    _lastWarningTime = -1;
    _log("Warning state reset due to timer stop/pause");
}

void BasicTimerEvents::_checkStarted(Timer& timer) {
    if (timer.State() != TimerState::Running) {
        // Rearms the check, so that the next run found here counts as a new start.
        _hasTriggeredStartEvent = false;
        return;
    }
    if (_hasTriggeredStartEvent) return;
    // A timer that the network put into Running told nobody.
    _hasTriggeredStartEvent = true;
    // With enableUniversalEvents off, _onStateChanged raises nothing and the start events come
    // only from here, at the first update that finds the timer running. The flag is set even when
    // the mode's switch is off, so turning that on in mid-run raises no late start.
    if (_currentMode == 0 && enableCountdownEvents) {
        _raiseCountdownStarted();
        _log("Countdown started event fired (late sync)");
    } else if (_currentMode == 1 && enableStopwatchEvents) {
        _raiseStopwatchStarted();
        _log("Stopwatch started event fired (late sync)");
    }
}

void BasicTimerEvents::_checkWarning(Timer& timer) {
    auto* countdown = dynamic_cast<CountdownTimer*>(&timer);
    if (!enableCountdownEvents || !countdown) return;
    const float remaining = countdown->RemainingTime();
    // The floor makes the whole second count: with a threshold of 10 the warning comes from just
    // under 11 seconds, so 10.9 warns and 11.0 does not.
    if (timer.State() != TimerState::Running || std::floor(remaining) > countdownWarningThreshold || remaining <= 0)
        return;
    if (!_hasTriggeredCountdownWarning) {
        _hasTriggeredCountdownWarning = true;
        _raiseWarning(remaining);
    } else if (enableWarningRepeats && _lastWarningTime - remaining >= warningRepeatInterval) {
        _raiseWarning(remaining);
    }
}

void BasicTimerEvents::_raiseWarning(float remaining) {
    _lastWarningTime = remaining;
    OnCountdownWarning(remaining);
    onCountdownWarningUnity(remaining);
    _log("Countdown warning fired: {:.1f}s remaining", remaining);
}

void BasicTimerEvents::_onStateChanged(TimerState state) {
    // This switch also silences the started and stopped events below and the Expired route, not
    // just the general state event.
    if (!enableUniversalEvents) return;
    _raiseStateChanged(state);
    switch (state) {
        case TimerState::Stopped:
            if (_currentMode == 1 && enableStopwatchEvents) {
                _raiseStopwatchStopped();
                _log("Stopwatch stopped event fired");
            }
            // Comes after the stopped event and clears the start flag, so the next run is
            // announced again.
            _runReset();
            break;
        case TimerState::Running:
            if (_currentMode == 0 && enableCountdownEvents) {
                // Raised on every change to Running, which includes going on after a pause.
                _raiseCountdownStarted();
                _hasTriggeredStartEvent = true;
                _log("Countdown started event fired");
            } else if (_currentMode == 1 && enableStopwatchEvents) {
                _raiseStopwatchStarted();
                _hasTriggeredStartEvent = true;
                _log("Stopwatch started event fired");
            }
            _finishedThisExpiry = _alarmThisExpiry = false;
            break;
        case TimerState::Paused:
            onTimerPaused();
            _runReset();
            break;
        case TimerState::Expired:
            if (_currentMode == 0 && enableCountdownEvents && !_hasTriggeredAlarmForExpired) {
                _hasTriggeredAlarmForExpired = true;
                // The finish and the alarm have separate flags because the other two routes bring
                // one each. If OnAlarm came first, the finish is already raised and only the alarm
                // is added here; the event system's alarm that follows is then dropped.
                if (!_finishedThisExpiry) {
                    _raiseCountdownFinished();
                    _log("Countdown finished event fired (via Expired state)");
                }
                if (!_alarmThisExpiry) {
                    _raiseAlarm(_currentTimer.Get());
                    _log("Universal alarm triggered event fired (via Expired state)");
                }
            }
            break;
    }
    _log("Timer state changed to: {}", EnumName(state));
}

void BasicTimerEvents::_onReset() {
    _raiseReset();
    // A full reset, unlike the one for stop and pause: the first lap afterwards is raised even if
    // it comes at once.
    ResetState();
    _log("Timer reset event fired");
}

void BasicTimerEvents::_onCountdownAlarm() {
    // _raiseCountdownFinished sets the flag tested here, so when the Expired state arrives later
    // it skips the finish.
    if (!enableCountdownEvents || _finishedThisExpiry) return;
    _raiseCountdownFinished();
    _log("Countdown finished event fired");
}

void BasicTimerEvents::_onSystemAlarm(const TimerEvent& event) {
    if (!enableUniversalEvents || !_currentTimer || event.Source.Get() != _currentTimer.Get() || _alarmThisExpiry)
        return;
    _raiseAlarm(event.Source.Get());
    // The source can't be null at the check above, as it equals _currentTimer, which was tested
    // first. The name is read even when logging is off.
    _log("Universal AlarmTriggered event fired for timer: {}", event.Source->TimerName());
}

void BasicTimerEvents::_onLap(const LapTimeData& lap) {
    if (!enableStopwatchEvents) return;
    const double now = Time::Now();
    // The interval runs from the last lap that was raised, not from the last one recorded. At 0.1,
    // laps at 0, 0.06 and 0.12 seconds raise the first and the third, so listeners may see gaps in
    // the lap numbers.
    if (_lastLapEventTime >= 0 && now - _lastLapEventTime < minimumLapInterval) return;
    const float seconds = float(lap.LapTime.TotalSeconds());
    _raiseLap(lap.LapNumber, seconds);
    _lastLapEventTime = now;
    _log("Lap recorded event fired: #{}, time: {:.2f}s", lap.LapNumber, seconds);
}

void BasicTimerEvents::ConfigureForMode(int modeIndex, const std::any& config) {
    // The pointer form of any_cast gives null for another type instead of throwing. Type and mode
    // must both fit; otherwise no setting changes.
    if (auto* countdown = std::any_cast<CountdownEventConfig>(&config); countdown && modeIndex == 0) {
        countdownWarningThreshold = countdown->WarningThreshold;
        enableWarningRepeats = countdown->EnableWarningRepeats;
        warningRepeatInterval = countdown->WarningRepeatInterval;
        enableCountdownEvents = countdown->EnableEvents;
        _log("Configured countdown events: threshold={}s", countdownWarningThreshold);
    } else if (auto* stopwatch = std::any_cast<StopwatchEventConfig>(&config); stopwatch && modeIndex == 1) {
        // The lap switch of the configuration is not this component's: laps follow the lifecycle switch.
        enableStopwatchEvents = stopwatch->EnableLifecycleEvents;
        minimumLapInterval = stopwatch->MinimumLapInterval;
        _log("Configured stopwatch events: minLapInterval={}s", minimumLapInterval);
    }
}

void BasicTimerEvents::_raiseCountdownStarted() {
    OnCountdownStarted();
    onCountdownStartedUnity();
}

void BasicTimerEvents::_raiseCountdownFinished() {
    // Set before the listeners run, so that if one of them sets off another route of the same
    // expiry, the event is not raised again.
    _finishedThisExpiry = true;
    OnCountdownFinished();
    onCountdownFinishedUnity();
}

void BasicTimerEvents::_raiseStopwatchStarted() {
    OnStopwatchStarted();
    onStopwatchStartedUnity();
}

void BasicTimerEvents::_raiseStopwatchStopped() {
    OnStopwatchStopped();
    onStopwatchStoppedUnity();
}

void BasicTimerEvents::_raiseLap(int number, float seconds) {
    OnLapRecorded(number, seconds);
    onLapRecordedUnity(number, seconds);
}

void BasicTimerEvents::_raiseStateChanged(TimerState state) {
    OnTimerStateChanged(state);
    onTimerStateChangedUnity(int(state));
}

void BasicTimerEvents::_raiseReset() {
    OnTimerReset(_currentTimer.Get());
    onTimerResetUnity();
}

void BasicTimerEvents::_raiseAlarm(Timer* timer) {
    // Marked ahead of the listeners for the same reason as the finish.
    _alarmThisExpiry = true;
    OnAlarmTriggered(timer);
    onAlarmTriggeredUnity();
}

void BasicTimerEvents::_raiseModeSwitched() {
    OnTimerModeSwitched();
    onTimerModeSwitchedUnity();
}

std::string BasicTimerEvents::GetDebugInfo() const {
    return fmt::format("BasicTimerEvents | Active: {} | Mode: {} | ", BoolText(_isActive), _currentMode) +
           "Timer: " + (_currentTimer ? ClassNameOf(*_currentTimer) : std::string("null")) + " | " +
           fmt::format("CountdownEvents: {} | StopwatchEvents: {}", BoolText(enableCountdownEvents),
                       BoolText(enableStopwatchEvents));
}

void BasicTimerEvents::TestCountdownWarning() {
    auto* countdown = dynamic_cast<CountdownTimer*>(_currentTimer.Get());
    if (!countdown) return;
    const float remaining = countdown->RemainingTime();
    // Raises the events directly and not through _raiseWarning, so a trial leaves _lastWarningTime
    // and the timing of the real repeats alone.
    OnCountdownWarning(remaining);
    onCountdownWarningUnity(remaining);
    _log("Manual countdown warning test: {:.1f}s", remaining);
}

void BasicTimerEvents::TestLapEvent() {
    // Skips _onLap, so neither the minimum interval nor the time of the last lap is touched.
    _raiseLap(99, 12.34f);
    _log("Manual lap event test: Lap #99, 12.34s");
}

void BasicTimerEvents::TestCountdownStarted() {
    _raiseCountdownStarted();
    _log("Manual countdown started test");
}

void BasicTimerEvents::TestCountdownFinished() {
    // Bypasses _raiseCountdownFinished so that _finishedThisExpiry stays as it was and the real
    // finish is still raised. TestAlarmTriggered does the same for the alarm.
    OnCountdownFinished();
    onCountdownFinishedUnity();
    _log("Manual countdown finished test");
}

void BasicTimerEvents::TestTimerStateChanged() {
    _raiseStateChanged(TimerState::Running);
    _log("Manual timer state changed test: Running");
}

void BasicTimerEvents::TestAlarmTriggered() {
    // Listeners get a null timer when none is being followed.
    OnAlarmTriggered(_currentTimer.Get());
    onAlarmTriggeredUnity();
    _log("Manual alarm triggered test");
}

void BasicTimerEvents::LogDebugInfo() const {
    // Writes nothing unless enableDebugLogging is on. The text goes in as an argument, so braces
    // in it are not read as placeholders.
    _log("{}", GetDebugInfo());
}

void BasicTimerEvents::ListFields(Fields& fields) {
    // Only the settings are listed; the flags and times of the current run are left out.
    ATRIUM_FIELDS(countdownWarningThreshold, enableCountdownEvents, enableWarningRepeats, warningRepeatInterval,
                  enableStopwatchEvents, minimumLapInterval, enableDebugLogging, enableUniversalEvents);
}

}  // namespace atrium::timers

/*
 * Wraps a single timer, whose kind follows the lap setting, and keeps a lap list of its own beside
 * it. Commands go to the timer first and are then told as events. Laps arrive either from the lap
 * timer's event or by subtraction, and both routes end in `_addLap`. The frame update polls for
 * the maximum time and paces the time events. A timer must be released before another is made,
 * since handlers and the manager hold on to it.
 */
#include "tools/timers/simple/BasicStopwatchInput.h"

#include <fmt/format.h>

#include "platform/base/EnumNames.h"
#include "tools/timers/core/TimerManager.h"
#include "tools/timers/display/Formats.h"

namespace atrium::timers {

template <class... Args>
void BasicStopwatchInput::_log(fmt::format_string<Args...> format, Args&&... args) const {
    // The finished text goes through "{}" so that braces inside it are not read as a format again.
    // Formatting is skipped with logging off, but the arguments have already been worked out by
    // the caller.
    if (enableDebugLogging) Log::Info("{}", fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void BasicStopwatchInput::_warn(fmt::format_string<Args...> format, Args&&... args) const {
    // Warnings obey the same switch, so with logging off a refused lap leaves no trace.
    if (enableDebugLogging) Log::Warning("{}", fmt::format(format, std::forward<Args>(args)...));
}

void BasicStopwatchInput::OnCreate() {
    _recordedLaps.clear();
    _makeTimer();
    // Set only once a timer exists, since `OnUpdate` takes both as its condition.
    _isInitialized = true;
    _log("BasicStopwatchInput initialized | Laps: {} | MaxTime: {}s", BoolText(enableLaps), maxTime);
}

// Expects no timer to be held. Exactly one of the two owners is filled, and `_activeTimer` points
// into it so that the other methods need not know the kind.
void BasicStopwatchInput::_makeTimer() {
    if (enableLaps) {
        _lapTimer = std::make_unique<LapTimer>("BasicStopwatch");
        _lapTimer->OnLapRecorded.Add(this, &BasicStopwatchInput::_onLap);
        _activeTimer = _lapTimer.get();
    } else {
        _stopwatchTimer = std::make_unique<StopwatchTimer>("BasicStopwatch");
        _activeTimer = _stopwatchTimer.get();
    }
    _activeTimer->OnStateChanged.Add(this, &BasicStopwatchInput::_onStateChanged);
    // Resets are heard and need nothing here.
    _activeTimer->OnReset.Add(this, [] {});
    // The manager is handed a bare pointer, so the timer must be unregistered before it is
    // destroyed.
    if (Ref<TimerManager> manager = TimerManager::Instance()) manager->RegisterTimer(_activeTimer);
    _maxTimeReached = false;
}

// Undoes `_makeTimer`: handlers off, manager told, and only then the timer destroyed. A second
// call finds no timer and returns.
void BasicStopwatchInput::_releaseTimer() {
    if (!_activeTimer) return;
    _activeTimer->OnStateChanged.RemoveAll(this);
    _activeTimer->OnReset.RemoveAll(this);
    if (_lapTimer) _lapTimer->OnLapRecorded.RemoveAll(this);
    if (Ref<TimerManager> manager = TimerManager::Existing()) manager->UnregisterTimer(_activeTimer);
    // Cleared before the owners let go, so it never points at a destroyed timer; `ElapsedTime`
    // then gives 0 and the state tests false.
    _activeTimer = nullptr;
    _lapTimer.reset();
    _stopwatchTimer.reset();
}

void BasicStopwatchInput::Start() {
    if (!_activeTimer) return;
    // Read before `Start` changes it. Resuming from a pause must keep the lap's beginning: with a
    // lap at 10 s and a pause at 14 s, the current lap goes on from 4 s.
    const bool fromStop = _activeTimer->State() == TimerState::Stopped;
    _activeTimer->Start();
    // A stopped stopwatch counts again from the start: the current lap does too, or the next one would come out
    // shorter than nothing.
    if (fromStop && _activeTimer->State() == TimerState::Running) _lastLapTime = ElapsedTime();
    // Raised on each call that has a timer, even if it was already running; `OnStateChanged`
    // follows the timer's own state event instead.
    OnStarted();
    _log("Stopwatch started");
}

void BasicStopwatchInput::Pause() {
    if (!_activeTimer) return;
    _activeTimer->Pause();
    OnPaused();
    _log("Stopwatch paused at {}", GetFormattedTime(false, true));
}

void BasicStopwatchInput::Stop() {
    if (!_activeTimer) return;
    _activeTimer->Stop();
    OnStopped();
    _log("Stopwatch stopped at {}", GetFormattedTime(false, true));
}

void BasicStopwatchInput::Reset() {
    if (!_activeTimer) return;
    _activeTimer->Reset();
    _lastLapTime = 0;
    _recordedLaps.clear();
    _maxTimeReached = false;
    // Raised last, so listeners already see no laps and a cleared maximum flag.
    OnReset();
    _log("Stopwatch reset");
}

void BasicStopwatchInput::Toggle() {
    // Paused and stopped both lead to `Start`.
    if (IsRunning())
        Pause();
    else
        Start();
}

void BasicStopwatchInput::RecordLap() {
    if (!_activeTimer) return;
    if (!enableLaps) {
        _warn("Lap recording is disabled");
        return;
    }
    if (!IsRunning()) {
        _warn("Cannot record lap when stopwatch is not running");
        return;
    }
    // The lap timer reports back through `_onLap`, which adds the lap; going on from here would
    // add it twice.
    if (_lapTimer) {
        _lapTimer->RecordLap();
        return;
    }
    // Reached when `enableLaps` was set directly on a plain stopwatch, without `SetLapsEnabled`
    // changing the timer. With the last lap ending at 12.5 s and 20 s now, the new lap is 7.5 s.
    const float total = ElapsedTime();
    _addLap(LapCount() + 1, total - _lastLapTime, total);
    _log("Manual lap {} recorded: {:.2f}s", LapCount(), _recordedLaps.back().LapTime);
}

void BasicStopwatchInput::_onLap(const LapTimeData& lap) {
    _addLap(lap.LapNumber, float(lap.LapTime.TotalSeconds()), float(lap.TotalTime.TotalSeconds()));
    _log("Lap {} recorded: {:.2f}s", lap.LapNumber, _recordedLaps.back().LapTime);
}

// The list and the lap's beginning are updated before the event, so a listener finds the new lap
// counted and the next one under way.
void BasicStopwatchInput::_addLap(int number, float lapTime, float totalTime) {
    _recordedLaps.push_back({number, lapTime, totalTime, Time::LocalNow()});
    _lastLapTime = totalTime;
    OnLapRecorded(number, lapTime);
}

void BasicStopwatchInput::ClearLaps() {
    // The timer itself is untouched. The current lap is measured from zero again: cleared at 30 s,
    // it reads 30 s.
    _lastLapTime = 0;
    _recordedLaps.clear();
    _log("Laps cleared");
}

void BasicStopwatchInput::SetLapsEnabled(bool enabled) {
    // An unchanged setting must not go further, as a new timer would lose the running time.
    if (enabled == enableLaps) return;
    _releaseTimer();
    // Has to change before `_makeTimer`, which reads it to choose the kind.
    enableLaps = enabled;
    _makeTimer();
    // The fresh stopwatch stands at zero, where its first lap begins.
    _lastLapTime = 0;
    _log("Laps enabled: {}", BoolText(enabled));
}

void BasicStopwatchInput::SetMaxTime(float seconds) {
    // -5 becomes 0, which means no maximum. The reached flag is left to `OnUpdate`.
    maxTime = std::max(0.f, seconds);
    _log("Max time set to: {}s", maxTime);
}

float BasicStopwatchInput::ElapsedTime() const {
    return _activeTimer ? _activeTimer->ElapsedTime() : 0;
}

TimeSpan BasicStopwatchInput::ElapsedTimeSpan() const {
    return _activeTimer ? _activeTimer->PreciseElapsed() : TimeSpan::Zero();
}

void BasicStopwatchInput::OnUpdate() {
    if (!_isInitialized || !_activeTimer) return;
    const float elapsed = ElapsedTime();
    // Arms the notice again once the time is below the maximum, after a restart or a raised limit:
    // reached at 60 s, then raised to 90 s at 65 s, it is told again at 90 s.
    if (maxTime > 0 && elapsed < maxTime) _maxTimeReached = false;
    if (maxTime > 0 && IsRunning() && elapsed >= maxTime && !_maxTimeReached) {
        // Set before the event and `Stop`, so the notice is not repeated in later frames.
        // Listeners hear it while the stopwatch still runs.
        _maxTimeReached = true;
        OnMaxTimeReached();
        if (autoStopAtMax) Stop();
        _log("Max time reached: {}s", maxTime);
    }
    // Asks again whether it runs, since `Stop` may just have been called. Updates fall on frames:
    // at 0.04 s a frame and an interval of 0.1 s, one comes after 0.12 s.
    if (IsRunning() && Time::Now() - _lastTimeUpdate >= timeUpdateInterval) {
        OnTimeUpdated(ElapsedTime());
        _lastTimeUpdate = Time::Now();
    }
}

void BasicStopwatchInput::_onStateChanged(TimerState state) {
    // Three states become two: pausing and stopping both report false.
    OnStateChanged(state == TimerState::Running);
    _log("Stopwatch state changed to: {}", EnumName(state));
}

float BasicStopwatchInput::GetFastestLapTime() const {
    // An empty range has no minimum to take, so no laps gives 0.
    if (_recordedLaps.empty()) return 0;
    return std::ranges::min(_recordedLaps, {}, &LapData::LapTime).LapTime;
}

float BasicStopwatchInput::GetSlowestLapTime() const {
    if (_recordedLaps.empty()) return 0;
    return std::ranges::max(_recordedLaps, {}, &LapData::LapTime).LapTime;
}

float BasicStopwatchInput::GetAverageLapTime() const {
    if (_recordedLaps.empty()) return 0;
    float sum = 0;
    for (const LapData& lap : _recordedLaps) sum += lap.LapTime;
    return sum / float(_recordedLaps.size());
}

std::string BasicStopwatchInput::GetFormattedTime(bool includeHours, bool includeMilliseconds) const {
    const TimeSpan time = ElapsedTimeSpan();
    const bool hours = includeHours || time.Hours() >= 1;
    // Counted from the ticks so that hours do not wrap at a day: 25 hours print as 25, not 01.
    const int64_t totalHours = time.ticks / (3600 * TimeSpan::kTicksPerSecond);
    if (includeMilliseconds) {
        // 3725.5 s gives 01:02:05.50. Dividing the milliseconds by 10 cuts rather than rounds, so
        // 509 ms shows as 50.
        if (hours)
            return fmt::format("{:02}:{:02}:{:02}.{:02}", totalHours, time.Minutes(), time.Seconds(),
                               time.Milliseconds() / 10);
        return FormatHundredths(time);
    }
    if (!hours) return fmt::format("{:02}:{:02}", time.Minutes(), time.Seconds());
    return fmt::format("{:02}:{:02}:{:02}", totalHours, time.Minutes(), time.Seconds());
}

std::string BasicStopwatchInput::GetFormattedLapTime() const {
    return FormatHundredths(double(CurrentLapTime()));
}

std::string BasicStopwatchInput::GetDebugInfo() const {
    const char* state = IsRunning() ? "Running" : IsStopped() ? "Stopped" : "Paused";
    const std::string max = maxTime == 0 ? "None" : fmt::format("{}s", maxTime);
    return "BasicStopwatchInput: " + GetFormattedTime(false, true) + " | State: " + state + " | " +
           fmt::format("Laps: {} | MaxTime: {}", LapCount(), max);
}

void BasicStopwatchInput::ContextMenuDebugInfo() const {
    // Written straight to the log, whatever `enableDebugLogging` says.
    Log::Info("{}", GetDebugInfo());
}

void BasicStopwatchInput::ContextMenuLogLaps() const {
    Log::Info("=== {} Laps ===", LapCount());
    for (const LapData& lap : _recordedLaps)
        Log::Info("Lap {}: {:.2f}s (Total: {:.2f}s)", lap.LapNumber, lap.LapTime, lap.TotalTime);
    // Without laps the three figures would all be 0 and look like real times, so the line is left
    // out.
    if (!_recordedLaps.empty())
        Log::Info("Fastest: {:.2f}s | Slowest: {:.2f}s | Average: {:.2f}s", GetFastestLapTime(), GetSlowestLapTime(),
                  GetAverageLapTime());
}

void BasicStopwatchInput::ListFields(Fields& fields) {
    ATRIUM_FIELDS(enableLaps, maxTime, autoStopAtMax, timeUpdateInterval, enableDebugLogging);
}

}  // namespace atrium::timers

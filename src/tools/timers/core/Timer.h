#pragma once

#include <cstdint>
#include <string>

#include "platform/base/EnumNames.h"
#include "platform/base/Event.h"
#include "platform/base/Time.h"
#include "tools/timers/core/TimeSpan.h"

namespace atrium::timers {

enum class TimerState : int32_t { Stopped = 0, Running = 1, Paused = 2, Expired = 3 };
ATRIUM_ENUM_NAMES(TimerState, Stopped, Running, Paused, Expired)

/// The clock of every countdown, stopwatch and lap timer: a plain object that reads its time live from a
/// monotonic stopwatch. Whoever makes one owns it; the `TimerManager` gives the registered ones their periodic
/// update, which detects expiry, applies the automatic pauses and publishes time updates.
class Timer : public Object {
public:
    ~Timer() override = default;

    TimerState State() const { return _state; }
    const std::string& TimerName() const { return _timerName; }
    void SetTimerName(std::string name) { _timerName = std::move(name); }

    bool pauseOnFocusLoss = false;
    bool pauseOnTimeScaleZero = true;

    Event<TimerState> OnStateChanged;
    Event<> OnReset;

    /// Stopwatch seconds plus the elapsed offset.
    double PreciseElapsedSeconds() const;
    /// `PreciseElapsedSeconds`, to the millisecond.
    TimeSpan PreciseElapsed() const;
    float ElapsedTime() const { return float(PreciseElapsedSeconds()); }
    /// The app's unscaled frame delta.
    static float FrameDeltaTime();

    virtual void Start();
    virtual void Pause();
    virtual void Stop();
    virtual void Reset();

    /// The periodic update, given by the `TimerManager`.
    void FrameUpdate();

    /// "MM:SS" of the duration's components: hours are dropped, so 3725 s gives 02:05.
    static std::string FormatTime(float seconds);
    /// "HH:MM:SS", days dropped.
    static std::string FormatTimeWithHours(float seconds);

    virtual std::string GetDebugInfo() const;

protected:
    explicit Timer(std::string name);

    virtual void UpdateTimer() = 0;

    /// Makes the elapsed time equal `seconds` at once, running or not; the state stays.
    void SetPreciseElapsedSeconds(double seconds);
    void TriggerStateChange(TimerState state);
    void TriggerReset();
    void SetState(TimerState state) { _state = state; }
    /// Publishes a time update about once per tenth of a second of elapsed time.
    void PublishTimeUpdateIfDue(float currentTime);

private:
    Stopwatch _precisionStopwatch;
    double _elapsedOffset = 0;
    TimerState _state = TimerState::Stopped;
    std::string _timerName;
};

}  // namespace atrium::timers

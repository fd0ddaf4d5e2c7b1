/*
 * Keeps elapsed time as a stopwatch reading plus an offset, with a small state machine around it.
 * A state change first updates clock and state, then calls the timer's own subscribers, then
 * publishes to the event system, so listeners read the new state. The periodic update acts on
 * running timers, applies the automatic pauses and hands over to the subclass.
 */
#include "tools/timers/core/Timer.h"

#include <cmath>

#include "platform/base/App.h"
#include "tools/timers/core/TimerEvents.h"

namespace atrium::timers {

namespace {
std::string TwoDigits(int value) {
    // The sign is written apart because the width would count it: -5 gives "-05", not "-5".
    return value < 0 ? fmt::format("-{:02}", -value) : fmt::format("{:02}", value);
}
}  // namespace

Timer::Timer(std::string name) : _timerName(std::move(name)) {}

double Timer::PreciseElapsedSeconds() const {
    return _precisionStopwatch.Seconds() + _elapsedOffset;
}

TimeSpan Timer::PreciseElapsed() const {
    return TimeSpan::FromSeconds(PreciseElapsedSeconds());
}

float Timer::FrameDeltaTime() {
    return Time::UnscaledDelta();
}

void Timer::Start() {
    if (_state == TimerState::Running) return;
    // A paused clock goes on from its reading; from Stopped or Expired the stopwatch begins at
    // zero.
    if (_state == TimerState::Paused) {
        _precisionStopwatch.Start();
    } else {
        _precisionStopwatch.Restart();
    }
    _state = TimerState::Running;
    TriggerStateChange(TimerState::Running);
    PublishTimerEvent({TimerEventType::StateChanged, this, ElapsedTime(), TimerState::Running});
}

void Timer::Pause() {
    if (_state != TimerState::Running) return;
    _precisionStopwatch.Stop();
    _state = TimerState::Paused;
    TriggerStateChange(TimerState::Paused);
    PublishTimerEvent({TimerEventType::StateChanged, this, ElapsedTime(), TimerState::Paused});
}

void Timer::Stop() {
    // There is no state check, so stopping a stopped timer reports again. The elapsed time stays
    // readable afterwards.
    _precisionStopwatch.Stop();
    _state = TimerState::Stopped;
    TriggerStateChange(TimerState::Stopped);
    PublishTimerEvent({TimerEventType::StateChanged, this, ElapsedTime(), TimerState::Stopped});
}

void Timer::Reset() {
    _precisionStopwatch.Reset();
    _elapsedOffset = 0;
    _state = TimerState::Stopped;
    // Direct subscribers hear OnReset, not OnStateChanged; the event system still gets a state
    // change, at time 0.
    TriggerReset();
    PublishTimerEvent({TimerEventType::StateChanged, this, 0.f, TimerState::Stopped});
}

void Timer::FrameUpdate() {
    if (_state != TimerState::Running) return;
    App* app = App::Find();
    if (app && !app->IsFocused() && pauseOnFocusLoss) {
        Pause();
    } else if (std::abs(Time::Scale()) < 1e-6f && pauseOnTimeScaleZero && _state == TimerState::Running) {
        Pause();
    }
    // Runs even when a pause was just applied, so an UpdateTimer that needs a running timer must
    // check the state itself.
    UpdateTimer();
}

void Timer::SetPreciseElapsedSeconds(double seconds) {
    // With the stopwatch at 12 s, asking for 30 stores 18; one second later the sum reads 31.
    _elapsedOffset = seconds - _precisionStopwatch.Seconds();
}

void Timer::TriggerStateChange(TimerState state) {
    if (OnStateChanged.HasSubscribers()) OnStateChanged(state);
}

void Timer::TriggerReset() {
    if (OnReset.HasSubscribers()) OnReset();
}

void Timer::PublishTimeUpdateIfDue(float currentTime) {
    // True in the frame that has just passed a tenth: with 0.016 s frames, 1.205 s leaves 0.005
    // and publishes, 1.25 s leaves 0.05 and does not. Frames longer than 0.1 s publish each time.
    if (std::fmod(PreciseElapsedSeconds(), 0.1) < FrameDeltaTime()) {
        PublishTimerEvent({TimerEventType::TimeUpdated, this, currentTime});
    }
}

std::string Timer::FormatTime(float seconds) {
    // Rounded to the millisecond, then cut to whole seconds: 59.9 gives 00:59, 59.9996 gives
    // 01:00.
    TimeSpan span = TimeSpan::FromSeconds(seconds);
    return TwoDigits(span.Minutes()) + ":" + TwoDigits(span.Seconds());
}

std::string Timer::FormatTimeWithHours(float seconds) {
    TimeSpan span = TimeSpan::FromSeconds(seconds);
    return TwoDigits(span.Hours()) + ":" + TwoDigits(span.Minutes()) + ":" + TwoDigits(span.Seconds());
}

std::string Timer::GetDebugInfo() const {
    return fmt::format("Timer: {} | State: {} | Elapsed: {:.6f}s | App Time: {:.3f}s", _timerName, EnumName(_state),
                       PreciseElapsedSeconds(), Time::UnscaledNow());
}

}  // namespace atrium::timers

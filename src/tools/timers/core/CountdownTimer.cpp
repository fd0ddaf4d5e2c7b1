/*
 * Counts down by comparing a target length with the base timer's elapsed time, so the remaining
 * time is worked out on each read and never stored. Reset goes back to the configured length,
 * while the target may be moved during a run. Expiry is noticed in the periodic update, and a flag
 * keeps the alarm to one ring per run.
 */
#include <algorithm>

#include "tools/timers/core/TimerEvents.h"
#include "tools/timers/core/TimerTypes.h"

namespace atrium::timers {

CountdownTimer::CountdownTimer(TimeSpan time) : Timer("CountdownTimer") {
    SetTime(time);
}

CountdownTimer::CountdownTimer(float seconds) : CountdownTimer(TimeSpan::FromSeconds(seconds)) {}

CountdownTimer::CountdownTimer(int minutes, int seconds) : CountdownTimer(TimeSpan::FromParts(0, minutes, seconds)) {}

CountdownTimer::CountdownTimer(int hours, int minutes, int seconds)
    : CountdownTimer(TimeSpan::FromParts(hours, minutes, seconds)) {}

float CountdownTimer::RemainingTime() const {
    // Elapsed time can run past the target before an update notices: 60.02 s of 60 gives 0, not
    // -0.02.
    return float(std::max(0.0, _targetTime.TotalSeconds() - PreciseElapsedSeconds()));
}

TimeSpan CountdownTimer::RemainingTimeSpan() const {
    return TimeSpan::FromSeconds(RemainingTime());
}

bool CountdownTimer::IsExpired() const {
    // A zero length is expired from the outset, as 0 >= 0, so Start refuses it.
    return PreciseElapsedSeconds() >= _targetTime.TotalSeconds();
}

float CountdownTimer::Progress() const {
    double target = _targetTime.TotalSeconds();
    // A zero target counts as fully run, which also avoids dividing by zero.
    return target <= 0 ? 1.f : float(PreciseElapsedSeconds() / target);
}

void CountdownTimer::SetTime(TimeSpan time) {
    if (time < TimeSpan::Zero()) {
        Log::Warning("CountdownTimer: Cannot set negative time. Using absolute value.");
        time = time.Duration();
    }
    // The configured length must be set before the Reset below, which copies it back into the
    // other two.
    _configuredTime = _initialTime = _targetTime = time;
    _hasTriggeredAlarm = false;
    // A countdown halted by Stop keeps its elapsed time, which would eat into the new one.
    if (State() != TimerState::Stopped || PreciseElapsedSeconds() > 0) Reset();
}

void CountdownTimer::SetTime(float seconds) {
    SetTime(TimeSpan::FromSeconds(seconds));
}

void CountdownTimer::SyncConfiguredTime(float seconds) {
    // The current run keeps its target; the new length takes effect at the next Reset.
    _configuredTime = TimeSpan::FromSeconds(std::max(0.f, seconds));
}

void CountdownTimer::SetRemainingTime(float remainingSeconds) {
    // Moves the target, not the clock: with 20 s elapsed, asking for 45 makes the target 65. The
    // configured length stays, so Reset undoes this.
    _initialTime = _targetTime = TimeSpan::FromSeconds(PreciseElapsedSeconds() + std::max(0.f, remainingSeconds));
}

void CountdownTimer::AddTime(TimeSpan time) {
    _configuredTime += time;
    _targetTime += time;
    _initialTime += time;
}

void CountdownTimer::AddTime(float seconds) {
    AddTime(TimeSpan::FromSeconds(seconds));
}

std::string CountdownTimer::FormatRemainingTime() const {
    return FormatTime(RemainingTime());
}

std::string CountdownTimer::FormatRemainingTimeWithHours() const {
    return FormatTimeWithHours(RemainingTime());
}

std::string CountdownTimer::GetStatusInfo() const {
    return fmt::format("CountdownTimer | Remaining: {} | Progress: {:.1f}% | State: {}", FormatRemainingTime(),
                       Progress() * 100, EnumName(State()));
}

std::string CountdownTimer::GetDebugInfo() const {
    return fmt::format("{} | Remaining: {:.3f}s | Progress: {:.1f}% | Expired: {}", Timer::GetDebugInfo(),
                       RemainingTime(), Progress() * 100, IsExpired() ? "True" : "False");
}

void CountdownTimer::Start() {
    // A paused countdown may resume even at zero, as after PauseAt(0); it then rings at its next
    // update.
    if (IsExpired() && State() != TimerState::Paused) {
        Log::Warning("CountdownTimer {}: Cannot start expired timer. Reset first.", TimerName());
        return;
    }
    _hasTriggeredAlarm = false;
    Timer::Start();
}

void CountdownTimer::Reset() {
    _hasTriggeredAlarm = false;
    // Restored before the base call, so OnReset subscribers already read the full length.
    _initialTime = _targetTime = _configuredTime;
    Timer::Reset();
}

void CountdownTimer::EndAsExpired() {
    if (State() == TimerState::Expired) return;
    _hasTriggeredAlarm = true;
    SetRemainingTime(0);
    Stop();
    // Set without the change's events, which would ring.
    SetState(TimerState::Expired);
}

void CountdownTimer::PauseAt(float remainingSeconds) {
    if (State() == TimerState::Expired) Reset();
    if (State() != TimerState::Paused) {
        // Started past the guard against an expired start: the pause comes at once, before any frame can ring.
        Timer::Start();
        Pause();
    }
    // Done last, because the target is computed from the elapsed time, which the start above may
    // have set back to zero.
    SetRemainingTime(remainingSeconds);
}

void CountdownTimer::UpdateTimer() {
    if (IsExpired() && State() == TimerState::Running && !_hasTriggeredAlarm) {
        _hasTriggeredAlarm = true;
        Stop();
        // Stop has just set and reported Stopped, so Expired must follow it; it comes before
        // OnAlarm so that a handler reading the state finds Expired.
        SetState(TimerState::Expired);
        if (OnAlarm.HasSubscribers()) OnAlarm();
        TriggerStateChange(TimerState::Expired);
        float target = float(_targetTime.TotalSeconds());
        PublishTimerEvent({TimerEventType::AlarmTriggered, this, target});
        Log::Info("CountdownTimer {}: ALARM! Timer expired after {:.1f} seconds", TimerName(), target);
    }
    PublishTimeUpdateIfDue(RemainingTime());
}

}  // namespace atrium::timers

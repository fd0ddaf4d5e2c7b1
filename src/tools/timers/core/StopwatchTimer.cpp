/*
 * Counts upward on the base timer's clock and has the periodic update stop it once it reaches
 * MaxTime.
 */
#include "tools/timers/core/TimerEvents.h"
#include "tools/timers/core/TimerTypes.h"

namespace atrium::timers {

StopwatchTimer::StopwatchTimer(std::string name) : StopwatchTimer(std::move(name), "StopwatchTimer") {}

// The class name stands in for an empty name; LapTimer passes its own.
StopwatchTimer::StopwatchTimer(std::string name, std::string className)
    : Timer(name.empty() ? std::move(className) : std::move(name)) {}

void StopwatchTimer::SetElapsedTime(float seconds) {
    // Negative input becomes 0.
    SetPreciseElapsedSeconds(std::max(0.f, seconds));
}

std::string StopwatchTimer::FormatElapsedTime() const {
    return FormatTime(ElapsedTime());
}

std::string StopwatchTimer::FormatElapsedTimeWithHours() const {
    return FormatTimeWithHours(ElapsedTime());
}

std::string StopwatchTimer::GetStatusInfo() const {
    return fmt::format("StopwatchTimer | Elapsed: {} | State: {}", FormatElapsedTime(), EnumName(State()));
}

std::string StopwatchTimer::GetDebugInfo() const {
    return fmt::format("{} | Running: {}", Timer::GetDebugInfo(), IsRunning() ? "True" : "False");
}

void StopwatchTimer::UpdateTimer() {
    // Checked only at an update, so the time may end slightly above MaxTime. Stop keeps it
    // readable, and no time update is published for that call.
    if (ElapsedTime() >= MaxTime) {
        Stop();
        return;
    }
    PublishTimeUpdateIfDue(ElapsedTime());
}

}  // namespace atrium::timers

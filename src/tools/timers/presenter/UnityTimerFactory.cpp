/*
 * Serves the presenter's factory calls from the one TimerManager, so timers made here and
 * elsewhere are known in the same place. Created timers belong to the caller. Making and
 * registering need a manager and use Instance; unregistering and counting ask for an Existing one
 * and cope with none.
 */
#include "tools/timers/core/TimerManager.h"
#include "tools/timers/presenter/ITimerView.h"

namespace atrium::timers {

std::unique_ptr<CountdownTimer> UnityTimerFactory::CreateCountdownTimer(TimeSpan duration, const std::string& name) {
    return TimerManager::Instance()->CreateCountdownTimer(duration, name);
}

std::unique_ptr<CountdownTimer> UnityTimerFactory::CreateCountdownTimer(float seconds, const std::string& name) {
    return TimerManager::Instance()->CreateCountdownTimer(seconds, name);
}

std::unique_ptr<StopwatchTimer> UnityTimerFactory::CreateStopwatchTimer(const std::string& name) {
    return TimerManager::Instance()->CreateStopwatchTimer(name);
}

std::unique_ptr<LapTimer> UnityTimerFactory::CreateLapTimer(const std::string& name) {
    return TimerManager::Instance()->CreateLapTimer(name);
}

void UnityTimerFactory::RegisterTimer(Timer* timer) {
    TimerManager::Instance()->RegisterTimer(timer);
}

// Timers may be let go during shutdown, after the manager; then there is no registration left to
// take back.
void UnityTimerFactory::UnregisterTimer(Timer* timer) {
    if (Ref<TimerManager> manager = TimerManager::Existing()) manager->UnregisterTimer(timer);
}

int UnityTimerFactory::ActiveTimerCount() const {
    Ref<TimerManager> manager = TimerManager::Existing();
    // No manager counts as no active timers.
    return manager ? manager->ActiveTimerCount() : 0;
}

}  // namespace atrium::timers

/*
 * Implements the two sources of timers for panels. The mock makes timers itself and keeps a list
 * of references to them, while the other passes each call on to the `TimerManager`. In both, the
 * caller receives the owning pointer.
 */
#include <algorithm>

#include "tools/timers/common/PanelInterfaces.h"
#include "tools/timers/core/TimerManager.h"

namespace atrium::timers {

std::unique_ptr<CountdownTimer> MockPanelTimerProvider::CreateCountdownTimer(TimeSpan initialTime,
                                                                             const std::string& name) {
    auto timer = std::make_unique<CountdownTimer>(initialTime);
    // An empty name leaves the timer with the name it was constructed with.
    if (!name.empty()) timer->SetTimerName(name);
    // The list holds a reference, not ownership, and is filled before the pointer is handed over.
    // A timer destroyed without `DisposeTimer` leaves an empty entry, which the methods below
    // allow for.
    _activeTimers.emplace_back(timer.get());
    return timer;
}

std::unique_ptr<StopwatchTimer> MockPanelTimerProvider::CreateStopwatchTimer(const std::string& name) {
    auto timer = std::make_unique<StopwatchTimer>();
    if (!name.empty()) timer->SetTimerName(name);
    _activeTimers.emplace_back(timer.get());
    return timer;
}

std::unique_ptr<LapTimer> MockPanelTimerProvider::CreateLapTimer(const std::string& name) {
    auto timer = std::make_unique<LapTimer>();
    if (!name.empty()) timer->SetTimerName(name);
    _activeTimers.emplace_back(timer.get());
    return timer;
}

void MockPanelTimerProvider::DisposeTimer(Timer* timer) {
    if (!timer) return;
    // Entries whose timer is already gone are swept out on the same pass.
    std::erase_if(_activeTimers, [&](const Ref<Timer>& each) { return each.Get() == timer || !each; });
}

std::vector<Ref<Timer>> MockPanelTimerProvider::GetActiveTimers() const {
    std::vector<Ref<Timer>> timers;
    for (const Ref<Timer>& timer : _activeTimers) {
        // Skips emptied entries but leaves them in the list. Whether a timer is running is not
        // asked, so a stopped one is returned too.
        if (timer) timers.push_back(timer);
    }
    return timers;
}

std::unique_ptr<CountdownTimer> UnityPanelTimerProvider::CreateCountdownTimer(TimeSpan initialTime,
                                                                              const std::string& name) {
    return TimerManager::Instance()->CreateCountdownTimer(initialTime, name);
}

std::unique_ptr<StopwatchTimer> UnityPanelTimerProvider::CreateStopwatchTimer(const std::string& name) {
    return TimerManager::Instance()->CreateStopwatchTimer(name);
}

std::unique_ptr<LapTimer> UnityPanelTimerProvider::CreateLapTimer(const std::string& name) {
    return TimerManager::Instance()->CreateLapTimer(name);
}

void UnityPanelTimerProvider::DisposeTimer(Timer* timer) {
    // A null timer is ignored before the manager is asked for, so it does not cause one to be
    // made.
    if (timer) TimerManager::Instance()->UnregisterTimer(timer);
}

std::vector<Ref<Timer>> UnityPanelTimerProvider::GetActiveTimers() const {
    return TimerManager::Instance()->GetActiveTimers();
}

}  // namespace atrium::timers

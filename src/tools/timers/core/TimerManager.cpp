/*
 * Keeps the list of registered timers and, from the frame callback, gives them an update pass
 * whenever the update interval has gone by. Callers own the timers, so the list can hold
 * references whose timer is gone; registering and each pass drop those, and the listing methods
 * skip them. The duration of a monitored pass goes into a ring, and one over budget may slow the
 * rate and switches event batching on. One manager sits in a shared slot, which it fills on
 * creation and empties when destroyed; a second one removes itself.
 */
#include "tools/timers/core/TimerManager.h"

#include <algorithm>
#include <numeric>

#include "platform/base/App.h"
#include "platform/scene/Scenes.h"
#include "tools/timers/core/TimerEvents.h"

namespace atrium::timers {

namespace {
Ref<TimerManager>& TheManager() {
    return Slot<Ref<TimerManager>>();
}

// An empty name leaves the timer the name its constructor gave it. Ownership passes in and out
// again.
template <class T>
std::unique_ptr<T> Named(std::unique_ptr<T> timer, const std::string& name) {
    if (!name.empty()) timer->SetTimerName(name);
    return timer;
}
}  // namespace

// After the app has quit nothing is made, so callers must cope with an empty reference.
Ref<TimerManager> TimerManager::Instance() {
    if (!TheManager() && !App::Current().HasQuit()) {
        scene::Node& node = scene::Node::Create("TimerManager");
        Ref<TimerManager> manager = node.Add<TimerManager>();
        // If adding the component has already run `OnCreate`, the slot is filled and stays as it
        // is.
        if (!TheManager()) TheManager() = manager;
    }
    return TheManager();
}

Ref<TimerManager> TimerManager::Existing() {
    return TheManager();
}

void TimerManager::OnCreate() {
    // A surplus manager returns before `_initialized` is set, so its `OnUpdate` does nothing, and
    // its `OnDestroy` leaves the slot to the first.
    if (TheManager() && TheManager().Get() != this) {
        GetNode().Destroy();
        return;
    }
    TheManager() = this;
    scene::KeepAcrossLoads(GetNode());
    // Registration stops at the same limit, so neither vector has to grow during a pass.
    _activeTimers.reserve(MAX_CONCURRENT_TIMERS);
    _passCopy.reserve(MAX_CONCURRENT_TIMERS);
    _initialized = true;
    Log::Info("TimerManager initialized successfully");
    if (_enableDebugLogging) CallEvery("performance", 5, 5, {this, &TimerManager::_logPerformance});
}

void TimerManager::OnUpdate() {
    if (!_initialized) return;
    float now = float(Time::UnscaledNow());
    // A late frame gets one pass, not several, because the last time becomes `now` instead of
    // advancing by the interval. With 0.02 s and frames 0.016 s apart, a pass at 0 is followed by
    // one at 0.032.
    if (now - _lastUpdateTime >= _updateInterval) {
        UpdateAllTimers();
        _lastUpdateTime = now;
    }
}

void TimerManager::OnDestroy() {
    if (TheManager().Get() != this) return;
    CancelCalls("performance");
    // Stopped from a copy, so that a timer which unregisters while it is being stopped cannot
    // shift the list under the loop.
    std::vector<Ref<Timer>> timers = _activeTimers;
    for (const Ref<Timer>& timer : timers) {
        if (timer) Guarded([&] { timer->Stop(); });
    }
    _activeTimers.clear();
    Log::Info("TimerManager cleaned up");
    // Cleared last: while the timers stop, `Existing` still finds this manager.
    TheManager() = nullptr;
}

std::unique_ptr<CountdownTimer> TimerManager::CreateCountdownTimer(TimeSpan duration, const std::string& name) {
    auto timer = Named(std::make_unique<CountdownTimer>(duration), name);
    // At the limit registration is refused, yet the caller still receives its timer; it just gets
    // no updates from here.
    RegisterTimer(timer.get());
    return timer;
}

std::unique_ptr<CountdownTimer> TimerManager::CreateCountdownTimer(float seconds, const std::string& name) {
    return CreateCountdownTimer(TimeSpan::FromSeconds(seconds), name);
}

std::unique_ptr<StopwatchTimer> TimerManager::CreateStopwatchTimer(const std::string& name) {
    auto timer = std::make_unique<StopwatchTimer>(name);
    RegisterTimer(timer.get());
    return timer;
}

std::unique_ptr<LapTimer> TimerManager::CreateLapTimer(const std::string& name) {
    auto timer = std::make_unique<LapTimer>(name);
    RegisterTimer(timer.get());
    return timer;
}

void TimerManager::RegisterTimer(Timer* timer) {
    if (!timer) return Log::Error("TimerManager: Cannot register null timer");
    if (IsRegistered(timer)) return Log::Warning("TimerManager: Timer {} is already registered", timer->TimerName());
    // Entries of timers that are gone make no room until a pass removes them.
    std::erase_if(_activeTimers, [](const Ref<Timer>& each) { return !each; });
    // The 101st live timer is refused with a log entry only. A caller that must know asks
    // `IsRegistered` afterwards.
    if (int(_activeTimers.size()) >= MAX_CONCURRENT_TIMERS) {
        return Log::Error("TimerManager: Maximum concurrent timers ({}) reached", MAX_CONCURRENT_TIMERS);
    }
    _activeTimers.emplace_back(timer);
    if (_enableDebugLogging) {
        Log::Info("TimerManager: Registered timer '{}' (Total: {})", timer->TimerName(), _activeTimers.size());
    }
}

// The timer must still be alive, since it is dereferenced for its name and its subscriptions.
void TimerManager::UnregisterTimer(Timer* timer) {
    if (!timer) return;
    auto found = std::find(_activeTimers.begin(), _activeTimers.end(), timer);
    if (found != _activeTimers.end()) {
        _activeTimers.erase(found);
        if (_enableDebugLogging) {
            Log::Info("TimerManager: Unregistered timer '{}' (Total: {})", timer->TimerName(), _activeTimers.size());
        }
    }
    // Runs even for a timer that was not in the list. `Existing` avoids making an event system
    // just to remove something from it.
    if (auto system = TimerEventSystem::Existing()) system->UnsubscribeFromTimer(*timer);
}

// Compares identity, not names, so several timers may share a name.
bool TimerManager::IsRegistered(const Timer* timer) const {
    return timer && std::any_of(_activeTimers.begin(), _activeTimers.end(),
                                [&](const Ref<Timer>& each) { return each.Get() == timer; });
}

// Registered timers that still exist, in whatever state they are; stopped and paused ones are
// included.
std::vector<Ref<Timer>> TimerManager::GetActiveTimers() const {
    std::vector<Ref<Timer>> timers;
    for (const Ref<Timer>& timer : _activeTimers) {
        if (timer) timers.push_back(timer);
    }
    return timers;
}

std::vector<Ref<Timer>> TimerManager::FindTimersByName(const std::string& name) const {
    std::vector<Ref<Timer>> found;
    for (const Ref<Timer>& timer : _activeTimers) {
        if (timer && timer->TimerName() == name) found.push_back(timer);
    }
    return found;
}

// Does not look at the interval itself: a direct call runs a pass at once.
void TimerManager::UpdateAllTimers() {
    if (_enablePerformanceMonitoring) _performanceStopwatch.Restart();
    std::erase_if(_activeTimers, [](const Ref<Timer>& each) { return !each; });
    // A copy, walked from the last down: a handler may unregister or destroy timers, and those are skipped.
    _passCopy.assign(_activeTimers.begin(), _activeTimers.end());
    for (size_t i = _passCopy.size(); i-- > 0;) {
        Timer* timer = _passCopy[i].Get();
        // The first test catches timers destroyed earlier in this pass, the second those
        // unregistered in it. A timer registered during the pass waits for the next one.
        if (!timer || !IsRegistered(timer)) continue;
        // Caught per timer, so that one failing handler does not cost the others their update.
        try {
            timer->FrameUpdate();
        } catch (const std::exception& error) {
            Log::Error("Error updating timer {}: {}", timer->TimerName(), error.what());
            Log::CurrentException();
        } catch (...) {
            Log::Error("Error updating timer {}: {}", timer->TimerName(), "unknown error");
        }
    }
    // Drops the references but keeps the capacity for the next pass.
    _passCopy.clear();
    // With monitoring off no duration is tracked, so the measures against slow passes do not run
    // either.
    if (_enablePerformanceMonitoring) {
        _performanceStopwatch.Stop();
        _trackPass(float(_performanceStopwatch.Seconds() * 1000));
    }
}

void TimerManager::_trackPass(float milliseconds) {
    // The oldest is dropped once there are a hundred.
    _updateTimeHistory[_historyNext] = milliseconds;
    // The index wraps from 99 to 0, while the count stays at 100 once reached.
    _historyNext = (_historyNext + 1) % _updateTimeHistory.size();
    _historyCount = std::min(_historyCount + 1, _updateTimeHistory.size());
    if (milliseconds > TIMER_UPDATE_BUDGET_MS) _optimise();
}

void TimerManager::_optimise() {
    // Needs at least 51 entries. Once the interval is 0.02 the test fails, so the warning is not
    // repeated; only another `SetUpdateInterval` call brings the faster rate back.
    if (ActiveTimerCount() > 50 && _updateInterval < 0.02f) {
        SetUpdateInterval(0.02f);
        Log::Warning("TimerManager: Reduced update frequency to 50Hz due to performance (Active timers: {})",
                     ActiveTimerCount());
    }
    // Done on each slow pass whatever the number of timers, so it overrides an earlier choice to
    // turn batching off.
    if (auto system = TimerEventSystem::Instance()) system->SetBatchingMode(true);
}

float TimerManager::GetAverageUpdateTime() const {
    if (_historyCount == 0) return 0;
    // Until the ring is full its entries lie at the front, from index 0. After that all are in
    // use, and their order does not matter to a mean.
    return std::accumulate(_updateTimeHistory.begin(), _updateTimeHistory.begin() + std::ptrdiff_t(_historyCount),
                           0.f) /
           float(_historyCount);
}

// An average of 1.5 ms reads as 75% of the budget, and an interval of 0.01 s as 100Hz.
std::string TimerManager::GetPerformanceInfo() const {
    float average = GetAverageUpdateTime();
    return fmt::format("TimerManager Performance | Active: {}/{} | ", ActiveTimerCount(), MAX_CONCURRENT_TIMERS) +
           fmt::format("Avg Update: {:.3f}ms | Budget Usage: {:.1f}% | Update Rate: {:.0f}Hz", average,
                       average / 2.0 * 100, 1 / _updateInterval);
}

void TimerManager::SetUpdateInterval(float seconds) {
    // Zero, negative and NaN values all end up as 0.01, so the rate `1 / _updateInterval` stays
    // finite.
    _updateInterval = std::max(0.01f, seconds);
    if (_enableDebugLogging) {
        Log::Info("TimerManager: Update interval set to {:.3f}s ({:.0f}Hz)", _updateInterval, 1 / _updateInterval);
    }
}

void TimerManager::SetDebugLogging(bool enabled) {
    _enableDebugLogging = enabled;
    // Before creation only the flag is kept; `OnCreate` then starts the periodic log.
    if (!_initialized) return;
    if (enabled && !IsCallPending("performance")) {
        CallEvery("performance", 5, 5, {this, &TimerManager::_logPerformance});
    } else if (!enabled) {
        CancelCalls("performance");
    }
}

std::string TimerManager::GetDebugInfo() const {
    std::string events = TimerEventSystem::Existing() ? TimerEventSystem::Existing()->GetDebugInfo() : "none";
    return GetPerformanceInfo() + "\nTimerEventSystem: " + events;
}

void TimerManager::LogAllTimerStatus() const {
    Log::Info("=== Active Timer Status ===");
    for (const Ref<Timer>& timer : _activeTimers) {
        // The qualified call bypasses the overrides, so each kind of timer logs the base class's
        // text.
        if (timer) Log::Info("{}", timer->Timer::GetDebugInfo());
    }
}

void TimerManager::_logPerformance() {
    Log::Info("{}", GetPerformanceInfo());
}

}  // namespace atrium::timers

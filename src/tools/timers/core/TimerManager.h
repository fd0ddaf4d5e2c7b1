#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "tools/timers/core/TimerTypes.h"

namespace atrium::timers {

/// Makes timers and gives the registered ones (at most 100) their periodic update, watching what a pass costs:
/// a slow pass switches event batching on and, with more than 50 timers, halves the update rate.
class TimerManager : public scene::Component {
public:
    static constexpr int MAX_CONCURRENT_TIMERS = 100;
    static constexpr int HISTORY_SIZE = 100;
    static constexpr float TIMER_UPDATE_BUDGET_MS = 2.0f;

    /// Made on first use; it outlasts scene loads. Empty once the app has quit.
    static Ref<TimerManager> Instance();
    static Ref<TimerManager> Existing();

    // The caller owns what it makes; the manager only keeps a reference while it is registered.
    std::unique_ptr<CountdownTimer> CreateCountdownTimer(TimeSpan duration, const std::string& name = {});
    std::unique_ptr<CountdownTimer> CreateCountdownTimer(float seconds, const std::string& name = {});
    std::unique_ptr<StopwatchTimer> CreateStopwatchTimer(const std::string& name = {});
    std::unique_ptr<LapTimer> CreateLapTimer(const std::string& name = {});

    void RegisterTimer(Timer* timer);
    void UnregisterTimer(Timer* timer);
    bool IsRegistered(const Timer* timer) const;

    std::vector<Ref<Timer>> GetActiveTimers() const;
    std::vector<Ref<Timer>> FindTimersByName(const std::string& name) const;
    /// Subtypes count: a `LapTimer` is also a `StopwatchTimer`.
    template <class T>
    std::vector<Ref<T>> FindTimersByType() const {
        std::vector<Ref<T>> found;
        for (const Ref<Timer>& timer : _activeTimers) {
            if (auto* typed = dynamic_cast<T*>(timer.Get())) found.emplace_back(typed);
        }
        return found;
    }

    void UpdateAllTimers();
    float GetAverageUpdateTime() const;
    std::string GetPerformanceInfo() const;
    void SetUpdateInterval(float seconds);
    void SetPerformanceMonitoring(bool enabled) { _enablePerformanceMonitoring = enabled; }
    void SetDebugLogging(bool enabled);

    int ActiveTimerCount() const { return int(_activeTimers.size()); }
    float UpdateInterval() const { return _updateInterval; }
    bool PerformanceMonitoringEnabled() const { return _enablePerformanceMonitoring; }
    bool DebugLoggingEnabled() const { return _enableDebugLogging; }

    std::string GetDebugInfo() const;
    void LogAllTimerStatus() const;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void _trackPass(float milliseconds);
    void _optimise();
    void _logPerformance();

    float _updateInterval = 0.01f;
    bool _enablePerformanceMonitoring = true;
    bool _enableDebugLogging = false;
    std::vector<Ref<Timer>> _activeTimers;
    /// The pass walks a copy, so that a handler that unregisters timers cannot shift it.
    std::vector<Ref<Timer>> _passCopy;
    float _lastUpdateTime = 0;
    Stopwatch _performanceStopwatch;
    /// The newest pass durations in milliseconds, as a ring that never allocates.
    std::array<float, HISTORY_SIZE> _updateTimeHistory{};
    size_t _historyCount = 0, _historyNext = 0;
    bool _initialized = false;
};

}  // namespace atrium::timers

#pragma once

#include <map>
#include <variant>
#include <vector>

#include "platform/scene/Component.h"
#include "tools/timers/core/LapTimeData.h"
#include "tools/timers/core/Timer.h"

namespace atrium::timers {

enum class TimerEventType : int32_t {
    TimeUpdated = 0,
    AlarmTriggered = 1,
    LapRecorded = 2,
    StateChanged = 3,
    /// Declared for subscribers; no timer publishes these.
    PlayerSwitched = 4,
    RankingUpdated = 5,
};
ATRIUM_ENUM_NAMES(TimerEventType, TimeUpdated, AlarmTriggered, LapRecorded, StateChanged, PlayerSwitched,
                  RankingUpdated)
inline constexpr int kTimerEventTypeCount = 6;

/// What a timer tells the event system. `Data` is the new state of a state change and the record of a lap.
class TimerEvent {
public:
    using Payload = std::variant<std::monostate, TimerState, LapTimeData>;

    TimerEvent() = default;
    /// Stamps the event with the local date and time.
    TimerEvent(TimerEventType type, Timer* source, float currentTime, Payload data = {});

    TimerEventType EventType = TimerEventType::TimeUpdated;
    Ref<Timer> Source;
    float CurrentTime = 0;
    DateTime Timestamp;
    Payload Data;

    const TimerState* StateData() const { return std::get_if<TimerState>(&Data); }
    const LapTimeData* LapData() const { return std::get_if<LapTimeData>(&Data); }
};

class TimerEventBatch {
public:
    TimerEventType EventType = TimerEventType::TimeUpdated;
    /// In publication order.
    std::vector<TimerEvent> Events;
    /// The app's unscaled time when the batch was made.
    float BatchTime = 0;

    int EventCount() const { return int(Events.size()); }
};

using TimerEventHandler = Action<const TimerEvent&>;

/// Collects the events of each type and hands them on together: every `batchInterval`, or as soon as a type has
/// `maxBatchSize` waiting. Alarms go at once.
class TimerEventBatcher {
public:
    TimerEventBatcher();

    void QueueEvent(TimerEvent event);
    void Update();
    void SetBatchInterval(float seconds);
    void SetMaxBatchSize(int size);
    float BatchInterval() const { return _batchInterval; }
    int MaxBatchSize() const { return _maxBatchSize; }
    int PendingCount(TimerEventType type) const;

private:
    void _flushAll();
    void _flush(TimerEventType type);

    std::map<TimerEventType, std::vector<TimerEvent>> _pendingEvents;
    /// One batch per type, kept between flushes so that delivering allocates nothing once warm.
    std::vector<TimerEventBatch> _spare;
    std::vector<bool> _delivering;
    float _batchInterval = 0.1f;
    float _lastBatchTime = 0;
    int _maxBatchSize = 50;
};

/// The timers' own event bus: subscribers per event type, fed by every timer, in batches per type.
class TimerEventSystem : public scene::Component {
public:
    /// Made on first use; it outlasts scene loads. Empty once the app has quit.
    static Ref<TimerEventSystem> Instance();
    /// The one there is, without making it.
    static Ref<TimerEventSystem> Existing();

    void Subscribe(TimerEventType type, TimerEventHandler handler);
    void Unsubscribe(TimerEventType type, const TimerEventHandler& handler);
    /// Delivery is not filtered by the timer: the handler hears that type's events of every timer. The timer's
    /// list only serves `UnsubscribeFromTimer`.
    void Subscribe(Timer& timer, TimerEventType type, TimerEventHandler handler);
    void UnsubscribeFromTimer(const Timer& timer);

    void PublishEvent(TimerEvent event);
    void ProcessEventBatch(const TimerEventBatch& batch);

    void SetBatchingMode(bool enabled) { _batchingEnabled = enabled; }
    bool BatchingEnabled() const { return _batchingEnabled; }
    void SetBatchInterval(float seconds) { _eventBatcher.SetBatchInterval(seconds); }
    void SetMaxBatchSize(int size) { _eventBatcher.SetMaxBatchSize(size); }
    TimerEventBatcher& Batcher() { return _eventBatcher; }
    int SubscriberCount(TimerEventType type) const;

    std::string GetDebugInfo() const;
    void LogSubscriptionStatus() const;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void _processEventImmediate(const TimerEvent& event);

    std::map<TimerEventType, std::vector<TimerEventHandler>> _eventSubscribers;
    std::map<const Timer*, std::vector<TimerEventHandler>> _timerSubscribers;
    TimerEventBatcher _eventBatcher;
    bool _batchingEnabled = true;
    bool _initialized = false;
};

/// Hands an event to the event system, making it if need be.
void PublishTimerEvent(TimerEvent event);

}  // namespace atrium::timers

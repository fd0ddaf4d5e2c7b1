/*
 * Carries timer events to their subscribers through one shared event system, made on first
 * publish. Alarms go straight to the handlers, as does everything when batching is off; other
 * events wait by type until their batch is full or the interval has passed. Batches then come back
 * to the event system and take the same delivery path. Handlers may publish, subscribe and
 * unsubscribe during delivery, which is why lists are swapped out and handlers copied.
 */
#include "tools/timers/core/TimerEvents.h"

#include <algorithm>

#include "platform/base/App.h"
#include "platform/scene/Scenes.h"

namespace atrium::timers {

namespace {
// The one place that holds the shared system; empty until one is created and again after it is
// destroyed.
Ref<TimerEventSystem>& TheEventSystem() {
    return Slot<Ref<TimerEventSystem>>();
}
}  // namespace

// The time is stamped here, so a batched event tells when it happened, not when it was delivered.
TimerEvent::TimerEvent(TimerEventType type, Timer* source, float currentTime, Payload data)
    : EventType(type), Source(source), CurrentTime(currentTime), Timestamp(Time::LocalNow()), Data(std::move(data)) {}

void PublishTimerEvent(TimerEvent event) {
    // With no system to be had, as after the app has quit, the event is dropped silently.
    if (auto system = TimerEventSystem::Instance()) system->PublishEvent(std::move(event));
}

// The batcher.

TimerEventBatcher::TimerEventBatcher() {
    // Indexing creates an empty list for each type, so later lookups insert nothing while
    // _flushAll walks the map.
    for (int type = 0; type < kTimerEventTypeCount; ++type) _pendingEvents[TimerEventType(type)];
}

void TimerEventBatcher::QueueEvent(TimerEvent event) {
    // Read before the event is moved from.
    TimerEventType type = event.EventType;
    auto& pending = _pendingEvents[type];
    pending.push_back(std::move(event));
    // With a batch size of 3, the third event of a type sends all three without waiting for the
    // interval.
    if (type == TimerEventType::AlarmTriggered || int(pending.size()) >= _maxBatchSize) _flush(type);
}

void TimerEventBatcher::Update() {
    // Unscaled time keeps batches flowing when the time scale is zero.
    float now = float(Time::UnscaledNow());
    if (now - _lastBatchTime >= _batchInterval) {
        _flushAll();
        _lastBatchTime = now;
    }
}

void TimerEventBatcher::SetBatchInterval(float seconds) {
    _batchInterval = std::max(0.01f, seconds);
}

void TimerEventBatcher::SetMaxBatchSize(int size) {
    // A size of 0 becomes 1, which flushes each event as it is queued.
    _maxBatchSize = std::max(1, size);
}

int TimerEventBatcher::PendingCount(TimerEventType type) const {
    auto found = _pendingEvents.find(type);
    return found == _pendingEvents.end() ? 0 : int(found->second.size());
}

void TimerEventBatcher::_flushAll() {
    for (auto& [type, pending] : _pendingEvents) _flush(type);
}

void TimerEventBatcher::_flush(TimerEventType type) {
    auto& pending = _pendingEvents[type];
    size_t slot = size_t(type);
    if (pending.empty()) return;
    if (slot < _delivering.size() && _delivering[slot]) return;  // a handler published more: they go next time
    // Uses the existing system, so a flush never creates one; without it the events stay queued.
    auto system = TimerEventSystem::Existing();
    if (!system) return;
    // The pending list is taken out before delivery, so that what handlers publish meanwhile is kept for the next
    // flush. Both buffers keep their capacity, so a warm batcher allocates nothing.
    if (slot >= _spare.size()) {
        _spare.resize(slot + 1);
        _delivering.resize(slot + 1, false);
    }
    TimerEventBatch& batch = _spare[slot];
    batch.EventType = type;
    batch.BatchTime = float(Time::UnscaledNow());
    batch.Events.clear();
    batch.Events.swap(pending);
    _delivering[slot] = true;
    try {
        system->ProcessEventBatch(batch);
    } catch (...) {
        // The mark must be lowered on failure too, or this type would never be flushed again.
        _delivering[slot] = false;
        batch.Events.clear();
        throw;
    }
    _delivering[slot] = false;
    batch.Events.clear();
}

// The event system.

Ref<TimerEventSystem> TimerEventSystem::Instance() {
    // After the app has quit none is created, so callers must expect an empty reference.
    if (!TheEventSystem() && !App::Current().HasQuit()) {
        scene::Node& node = scene::Node::Create("TimerEventSystem");
        Ref<TimerEventSystem> system = node.Add<TimerEventSystem>();
        // OnCreate fills the slot as well, so it is written here only if still empty.
        if (!TheEventSystem()) TheEventSystem() = system;
    }
    return TheEventSystem();
}

Ref<TimerEventSystem> TimerEventSystem::Existing() {
    return TheEventSystem();
}

void TimerEventSystem::OnCreate() {
    // A second system removes its own node and returns before registering or setting itself up.
    if (TheEventSystem() && TheEventSystem().Get() != this) {
        GetNode().Destroy();
        return;
    }
    TheEventSystem() = this;
    scene::KeepAcrossLoads(GetNode());
    for (int type = 0; type < kTimerEventTypeCount; ++type) _eventSubscribers[TimerEventType(type)];
    _initialized = true;
    Log::Info("TimerEventSystem initialized successfully");
}

void TimerEventSystem::OnUpdate() {
    if (_initialized && _batchingEnabled) _eventBatcher.Update();
}

void TimerEventSystem::OnDestroy() {
    // A surplus system leaves the slot alone when destroyed, as it still belongs to the registered
    // one.
    if (TheEventSystem().Get() == this) TheEventSystem() = nullptr;
}

void TimerEventSystem::Subscribe(TimerEventType type, TimerEventHandler handler) {
    // Duplicates are not filtered: a handler added twice is called twice and needs two removals.
    _eventSubscribers[type].push_back(std::move(handler));
}

void TimerEventSystem::Unsubscribe(TimerEventType type, const TimerEventHandler& handler) {
    auto found = _eventSubscribers.find(type);
    if (found == _eventSubscribers.end()) return;
    auto& list = found->second;
    auto entry = std::find(list.begin(), list.end(), handler);
    if (entry != list.end()) list.erase(entry);
}

void TimerEventSystem::Subscribe(Timer& timer, TimerEventType type, TimerEventHandler handler) {
    // The handler goes into both lists: delivery reads the one by type, UnsubscribeFromTimer works
    // from the one by timer.
    _timerSubscribers[&timer].push_back(handler);
    Subscribe(type, std::move(handler));
}

void TimerEventSystem::UnsubscribeFromTimer(const Timer& timer) {
    auto found = _timerSubscribers.find(&timer);
    if (found == _timerSubscribers.end()) return;
    std::vector<TimerEventHandler> handlers = std::move(found->second);
    _timerSubscribers.erase(found);
    for (const TimerEventHandler& handler : handlers) {
        // The type was not stored with the handler, so each is tried; a list without the handler
        // stays unchanged.
        for (int type = 0; type < kTimerEventTypeCount; ++type) Unsubscribe(TimerEventType(type), handler);
    }
}

void TimerEventSystem::PublishEvent(TimerEvent event) {
    // An alarm can therefore arrive before a state change that was published earlier but is still
    // queued.
    if (!_batchingEnabled || event.EventType == TimerEventType::AlarmTriggered) {
        _processEventImmediate(event);
    } else {
        _eventBatcher.QueueEvent(std::move(event));
    }
}

void TimerEventSystem::ProcessEventBatch(const TimerEventBatch& batch) {
    for (const TimerEvent& event : batch.Events) _processEventImmediate(event);
}

void TimerEventSystem::_processEventImmediate(const TimerEvent& event) {
    auto found = _eventSubscribers.find(event.EventType);
    if (found == _eventSubscribers.end()) return;
    auto& list = found->second;
    // From the latest subscriber to the first; one that (un)subscribes meanwhile shifts nothing that is yet to come.
    for (size_t i = list.size(); i-- > 0;) {
        // A handler may have removed several entries, leaving the index past the end.
        if (i >= list.size()) continue;
        // Copied, because a handler that unsubscribes itself destroys its list entry while it is
        // still running.
        TimerEventHandler handler = list[i];
        if (!handler) continue;
        // A handler that throws is logged, and the remaining ones are still called.
        try {
            handler(event);
        } catch (const std::exception& error) {
            Log::Error("Error in timer event handler for {}: {}", EnumName(event.EventType), error.what());
            Log::CurrentException();
        } catch (...) {
            Log::Error("Error in timer event handler for {}: {}", EnumName(event.EventType), "unknown error");
        }
    }
}

int TimerEventSystem::SubscriberCount(TimerEventType type) const {
    auto found = _eventSubscribers.find(type);
    return found == _eventSubscribers.end() ? 0 : int(found->second.size());
}

std::string TimerEventSystem::GetDebugInfo() const {
    size_t subscribers = 0;
    // Handlers added for a timer are in these lists too, while the second figure counts timers:
    // three handlers on two timers print 3 and 2.
    for (const auto& [type, list] : _eventSubscribers) subscribers += list.size();
    return fmt::format("TimerEventSystem | Subscribers: {} | Timer-specific: {} | Batching: {}", subscribers,
                       _timerSubscribers.size(), _batchingEnabled ? "True" : "False");
}

void TimerEventSystem::LogSubscriptionStatus() const {
    Log::Info("=== Timer Event System Status ===");
    for (const auto& [type, list] : _eventSubscribers) Log::Info("{}: {} subscribers", EnumName(type), list.size());
    Log::Info("Timer-specific subscriptions: {}", _timerSubscribers.size());
}

}  // namespace atrium::timers

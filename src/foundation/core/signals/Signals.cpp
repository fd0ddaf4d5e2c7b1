/*
 * Keeps listeners by key and priority, and delivers dispatches strictly one after another. A
 * dispatch made by a listener is queued and delivered by the outermost call once the current one
 * has reached all its listeners.
 */
#include "foundation/core/signals/Signals.h"

#include <array>
#include <deque>
#include <map>

#include "foundation/core/CallbackList.h"
#include "platform/base/Slot.h"

namespace atrium::core {

namespace {

using Buckets = std::array<CallbackList<const std::string&, const std::any&>, Signals::NumPriorities>;

// Map iterators survive insertions, so a listener may add new keys while dispatches wait.
struct Bus {
    /// Keys are never erased, so the queue can point at them.
    using Registry = std::map<std::string, Buckets, std::less<>>;

    Registry Dict;
    /// The keys and the payloads of the dispatches asked for while one ran, in order.
    std::deque<std::pair<Registry::iterator, std::any>> queue;
    bool _isDispatching = false;
};

// Looks up without inserting, so an unknown key does nothing and leaves no entry.
void ForEachBucket(std::string_view key, auto visit) {
    Bus::Registry& registry = Slot<Bus>().Dict;
    auto found = registry.find(key);
    if (found == registry.end()) return;
    for (auto& bucket : found->second) visit(bucket);
}

}  // namespace

void Signals::Add(std::string_view key, Callback callback, SignalsPriority priority) {
    // A priority outside the range of buckets throws.
    Slot<Bus>().Dict[std::string(key)].at(size_t(priority)).Add(std::move(callback));
}

// Takes the callback out of every priority, as the caller does not name one.
void Signals::Remove(std::string_view key, const Callback& callback) {
    ForEachBucket(key, [&](auto& bucket) { bucket.Remove(callback); });
}

void Signals::RemoveAllListenersForKey(std::string_view key) {
    ForEachBucket(key, [](auto& bucket) { bucket.Clear(); });
}

void Signals::RemoveAllListenersFromTarget(const Object& target) {
    for (auto& [key, buckets] : Slot<Bus>().Dict) {
        for (auto& bucket : buckets) bucket.RemoveAll(target);
    }
}

void Signals::Dispatch(std::string_view key, std::any payload) {
    Bus& bus = Slot<Bus>();
    auto found = bus.Dict.find(key);
    // A key that was never added drops its payload here.
    if (found == bus.Dict.end()) return;
    bus.queue.emplace_back(found, std::move(payload));
    // A nested call returns before its listeners have run.
    if (bus._isDispatching) return;

    bus._isDispatching = true;
    // The entry stays at the front during the calls, because the listeners are handed references
    // to its payload.
    for (; !bus.queue.empty(); bus.queue.pop_front()) {
        const auto& [entry, object] = bus.queue.front();
        for (auto& bucket : entry->second) bucket.Call(OnThrow::Remove, entry->first, object);
    }
    bus._isDispatching = false;
}

}  // namespace atrium::core

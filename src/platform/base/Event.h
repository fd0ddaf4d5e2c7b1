#pragma once

#include <vector>

#include "platform/base/Action.h"

namespace atrium::inline base {

namespace detail {
/// The part of an event that does not depend on its arguments.
class EventCore {
public:
    EventCore() = default;
    /// Subscribers belong to the original: a copy starts without any.
    EventCore(const EventCore&) {}
    EventCore& operator=(const EventCore&) { return *this; }
    ~EventCore();

    bool HasSubscribers() const;
    void Clear();
    void RemoveAll(const Object* owner);

protected:
    struct Subscriber {
        virtual ~Subscriber() = default;
        virtual bool IsLive() const = 0;
        virtual bool IsOwnedBy(const Object& owner) const = 0;
        bool removed = false;
    };
    struct Raise;

    void Append(Subscriber* subscriber);
    void CallAll(void (*call)(Subscriber&, void*), void* arguments) const;

    mutable std::vector<Subscriber*> _subscribers;

private:
    void _sweep() const;

    mutable Raise* _raise = nullptr;
};
}  // namespace detail

/// News that goes up. Subscribers are called in the order they came, and go with their owner. During a raise
/// anything may change: one who is added waits for the next raise, one who is removed is not called.
/// A subscriber that throws is logged, and the others are still called.
template <class... Args>
class Event : public detail::EventCore {
public:
    void Add(Action<Args...> action) { Append(new Entry(std::move(action))); }
    template <class Owner, class F>
    void Add(const Owner& owner, F function) {
        Add({owner, std::move(function)});
    }

    /// Removes the latest subscription of this method, if there is one.
    void Remove(const Action<Args...>& action) {
        if (Subscriber* subscriber = _find(action)) subscriber->removed = true;
    }
    template <class Owner, class F>
    void Remove(const Owner& owner, F method) {
        Remove({owner, method});
    }

    bool Contains(const Action<Args...>& action) const { return _find(action) != nullptr; }

    void operator()(Args... args) const {
        auto call = [&](Subscriber& subscriber) { static_cast<Entry&>(subscriber).action(args...); };
        CallAll([](Subscriber& subscriber, void* f) { (*static_cast<decltype(call)*>(f))(subscriber); }, &call);
    }

private:
    struct Entry final : Subscriber {
        explicit Entry(Action<Args...> action) : action(std::move(action)) {}
        bool IsLive() const override { return bool(action); }
        bool IsOwnedBy(const Object& owner) const override { return action.IsOwnedBy(owner); }
        Action<Args...> action;
    };

    Subscriber* _find(const Action<Args...>& action) const {
        for (size_t i = _subscribers.size(); i-- > 0;) {
            auto* entry = static_cast<Entry*>(_subscribers[i]);
            if (!entry->removed && entry->action == action) return entry;
        }
        return nullptr;
    }
};

}  // namespace atrium::inline base

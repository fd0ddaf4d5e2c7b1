#include "platform/base/Event.h"

#include <algorithm>

#include "platform/base/Log.h"

namespace atrium::inline base::detail {

/// A raise under way. Should the event end meanwhile, the outermost one keeps its subscribers until it returns.
struct EventCore::Raise {
    ~Raise() {
        for (Subscriber* subscriber : orphans) delete subscriber;
    }

    Raise* outer;
    bool eventEnded = false;
    std::vector<Subscriber*> orphans;
};

EventCore::~EventCore() {
    for (Raise* raise = _raise; raise; raise = raise->outer) {
        raise->eventEnded = true;
        if (!raise->outer) raise->orphans.swap(_subscribers);
    }
    for (Subscriber* subscriber : _subscribers) delete subscriber;
}

bool EventCore::HasSubscribers() const {
    return std::ranges::any_of(_subscribers, [](Subscriber* each) { return !each->removed && each->IsLive(); });
}

void EventCore::Clear() {
    for (Subscriber* subscriber : _subscribers) subscriber->removed = true;
    _sweep();
}

void EventCore::RemoveAll(const Object* owner) {
    for (Subscriber* subscriber : _subscribers) subscriber->removed |= subscriber->IsOwnedBy(*owner);
    _sweep();
}

void EventCore::Append(Subscriber* subscriber) {
    if (_subscribers.size() == _subscribers.capacity()) _sweep();
    _subscribers.push_back(subscriber);
}

void EventCore::CallAll(void (*call)(Subscriber&, void*), void* arguments) const {
    if (_subscribers.empty()) return;
    Raise raise{_raise};
    _raise = &raise;
    for (size_t i = 0, count = _subscribers.size(); i < count; ++i) {
        if (!_subscribers[i]->removed) Guarded([&] { call(*_subscribers[i], arguments); });
        if (raise.eventEnded) return;
    }
    _raise = raise.outer;
    _sweep();
}

void EventCore::_sweep() const {
    if (_raise) return;
    std::erase_if(_subscribers, [](Subscriber* subscriber) {
        bool gone = subscriber->removed || !subscriber->IsLive();
        if (gone) delete subscriber;
        return gone;
    });
}

}  // namespace atrium::inline base::detail

#pragma once

#include <list>

#include "platform/base/Action.h"

namespace atrium::core {

/// What a `CallbackList` does with a callback that throws. The error itself is dropped.
enum class OnThrow { Keep, Remove };

/// Callbacks that stand in the list once each and are called in the order they came. Unlike an `Event`, it keeps
/// quiet about errors. A callback may change the list: one that is added waits for the next call.
template <class... Args>
class CallbackList {
public:
    using Callback = Action<Args...>;

    void Add(Callback callback) {
        _sweep();
        for (const Entry& entry : _entries) {
            if (!entry.removed && entry.callback == callback) return;
        }
        _entries.push_back({std::move(callback)});
    }
    void Remove(const Callback& callback) {
        _removeIf([&](const Callback& each) { return each == callback; });
    }
    void RemoveAll(const Object& owner) {
        _removeIf([&](const Callback& each) { return each.IsOwnedBy(owner); });
    }
    void Clear() {
        _removeIf([](const Callback&) { return true; });
    }

    void Call(OnThrow onThrow, Args... args) {
        ++_depth;
        auto entry = _entries.begin();
        for (size_t left = _entries.size(); left > 0; --left, ++entry) {
            try {
                if (!entry->removed) entry->callback(args...);
            } catch (...) {
                if (onThrow == OnThrow::Remove) entry->removed = true;
            }
        }
        --_depth;
        _sweep();
    }

private:
    struct Entry {
        Callback callback;
        bool removed = false;
    };

    void _removeIf(auto matches) {
        for (Entry& entry : _entries) entry.removed = entry.removed || matches(entry.callback);
        _sweep();
    }
    void _sweep() {
        if (_depth == 0) _entries.remove_if([](const Entry& entry) { return entry.removed || !entry.callback; });
    }

    std::list<Entry> _entries;
    int _depth = 0;
};

}  // namespace atrium::core

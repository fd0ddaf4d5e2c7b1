#pragma once

#include <vector>

namespace atrium::physics::detail {

/// A set with constant-time changes. Each item keeps its own place in it, which is -1 while it is outside.
template <class T, int T::* place>
class WorkList {
public:
    void Add(T& item) {
        if (item.*place >= 0) return;
        item.*place = int(_items.size());
        _items.push_back(&item);
    }
    void Remove(T& item) {
        if (item.*place < 0) return;
        _items.back()->*place = item.*place;
        _items[item.*place] = _items.back();
        _items.pop_back();
        item.*place = -1;
    }
    /// Takes out every item, also those that `work` adds.
    void Drain(auto work) {
        while (!_items.empty()) {
            T& item = *_items.back();
            Remove(item);
            work(item);
        }
    }

    /// The same, telling `ask(item, step)` of those that come next, in `steps` steps: each item is told `steps - 1`
    /// some items before its turn, then one nearer at each step, down to 0, so that what each step reads was asked
    /// for by the one before.
    template <int steps, int stride = 3>
    void DrainAhead(auto work, auto ask) {
        while (!_items.empty()) {
            const size_t count = _items.size();
            for (int step = 0; step < steps; ++step) {
                const size_t ahead = size_t(stride * (step + 1));
                if (ahead < count) ask(*_items[count - 1 - ahead], step);
            }
            T& item = *_items.back();
            Remove(item);
            work(item);
        }
    }

    bool empty() const { return _items.empty(); }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

private:
    std::vector<T*> _items;
};

}  // namespace atrium::physics::detail

/*
 * Keys each value by the collider's address and stores a reference beside it that tells whether
 * the collider still lives. Lookups and listings skip dead entries, and Set sweeps them out now
 * and then. Serial numbers give the listing an order that the hash map lacks.
 */
#pragma once

#include <algorithm>
#include <unordered_map>

#include "platform/physics/Collider.h"

namespace atrium::core {

/// A value for each of some colliders. Those that are destroyed drop out.
template <class T>
class ColliderMap {
public:
    const T* Find(const physics::Collider& collider) const {
        auto found = _entries.find(&collider);
        return found != _entries.end() && found->second.collider ? &found->second.value : nullptr;
    }

    void Set(physics::Collider& collider, T value) {
        if (_entries.size() >= _pruneAt) {
            // Sweeping only at a threshold keeps Set cheap on average: with 10 live entries left,
            // the next sweep waits for 84 (2 * 10 + 64).
            std::erase_if(_entries, [](const auto& entry) { return !entry.second.collider; });
            _pruneAt = 2 * _entries.size() + kSlack;
        }
        Entry& entry = _entries[&collider];
        // A live collider keeps its serial when its value changes, while a new one at a dead one's
        // address gets a fresh serial.
        entry = {collider, std::move(value), entry.collider ? entry.serial : _nextSerial++};
    }
    void Remove(const physics::Collider& collider) { _entries.erase(&collider); }

    /// In the order they came.
    std::vector<Ref<physics::Collider>> Colliders() const {
        std::vector<Ref<physics::Collider>> all;
        for (const auto& [key, entry] : _entries) {
            if (entry.collider) all.push_back(entry.collider);
        }
        std::ranges::sort(all, {}, [&](const auto& collider) { return _entries.at(collider.Get()).serial; });
        return all;
    }

private:
    static constexpr size_t kSlack = 64;
    struct Entry {
        Ref<physics::Collider> collider;
        T value{};
        uint64_t serial = 0;
    };

    std::unordered_map<const physics::Collider*, Entry> _entries;
    size_t _pruneAt = kSlack;
    uint64_t _nextSerial = 0;
};

}  // namespace atrium::core

/*
 * Entries sit in one vector, and look-ups scan it from the front. Adding may move the entries and
 * removing shifts them, so pointers and references from `Find`, `[]` and `Append` do not outlast
 * such a change.
 */
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

namespace atrium::inline base {

/// A small map that keeps its entries in the order they came. Look-ups are linear.
template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries) : _entries(entries) {}

    const V* Find(const auto& key) const {
        for (const Entry& entry : _entries) {
            if (entry.first == key) return &entry.second;
        }
        return nullptr;
    }
    V* Find(const auto& key) { return const_cast<V*>(std::as_const(*this).Find(key)); }
    bool Contains(const auto& key) const { return Find(key) != nullptr; }

    V& operator[](const K& key) {
        V* found = Find(key);
        // A missing key is added with an empty value, even when the caller only reads.
        return found ? *found : Append(key, V());
    }
    /// Adds an entry without looking for its key first.
    V& Append(K key, V value) { return _entries.emplace_back(std::move(key), std::move(value)).second; }
    bool Remove(const auto& key) {
        // The key is copied first, as `key` may refer to an entry that moves during the removal.
        // Duplicates made by `Append` all go, while `Find` sees just the first.
        return RemoveIf([gone = K(key)](const Entry& entry) { return entry.first == gone; }) > 0;
    }
    size_t RemoveIf(auto predicate) { return std::erase_if(_entries, predicate); }

    void clear() { _entries.clear(); }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    // Order counts: the same entries in another order are unequal.
    bool operator==(const OrderedMap& other) const { return _entries == other._entries; }

private:
    std::vector<Entry> _entries;
};

}  // namespace atrium::inline base

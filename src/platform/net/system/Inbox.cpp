/*
 * Hands items from a socket's thread to its owner in the order they came, with all state under one
 * mutex. The first ending stays and shuts out later items, but the owner sees it only after taking
 * those already there. Add doesn't enforce the bound: the socket's thread has to call
 * EndIfUnattended for that.
 */
#include "platform/net/system/Inbox.h"

namespace atrium::net {
namespace {

constexpr size_t kMaxBytes = 256 << 20;

size_t Weight(const Inbox::Item& item) {
    // Counting the item itself makes empty messages add up as well.
    return sizeof item + item.data.size();
}

}  // namespace

void Inbox::Add(Item item) {
    std::scoped_lock lock(_mutex);
    if (_ending) return;
    _bytes += Weight(item);
    _items.push_back(std::move(item));
}

void Inbox::End(Ending ending) {
    std::scoped_lock lock(_mutex);
    if (!_ending) _ending = std::move(ending);
}

bool Inbox::EndIfUnattended() {
    std::scoped_lock lock(_mutex);
    bool isAway = _patience && std::chrono::duration<double>(Clock::now() - _lastVisit).count() > *_patience;
    if (!isAway && _bytes <= kMaxBytes) return false;
    if (!_ending) _ending = {"Nobody reads the socket", true};
    return true;
}

bool Inbox::HasEnded() const {
    std::scoped_lock lock(_mutex);
    return _ending.has_value();
}

std::optional<Inbox::Item> Inbox::Take() {
    std::scoped_lock lock(_mutex);
    // An empty-handed visit counts too, so an owner who keeps asking isn't taken to be away on a
    // quiet socket.
    _lastVisit = Clock::now();
    if (_items.empty()) return {};
    Item item = std::move(_items.front());
    _items.pop_front();
    _bytes -= Weight(item);
    return item;
}

std::optional<Inbox::Ending> Inbox::GetEnding() const {
    std::scoped_lock lock(_mutex);
    return _items.empty() ? _ending : std::nullopt;
}

}  // namespace atrium::net

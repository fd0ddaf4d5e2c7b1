/*
 * Keeps a room's messages in arrival order beside a running byte total. `Add` and `Remove` change
 * both together, so the limits can be checked without walking the entries, and `Replay` queues the
 * matching messages to one peer.
 */
#include "server/relay/RoomCache.h"

namespace atrium::server {

void RoomCache::Add(Entry entry) {
    if (_entries.size() >= _limits.cacheEntries || _bytes + entry.message.size() > _limits.cacheBytes) {
        // Runs before the throw, so the sender loses its cached events and calls, while its spawns
        // and destroys stay.
        Remove([&](const Entry& each) {
            return each.sender == entry.sender && (each.op == wire::Op::Event || each.op == wire::Op::Call);
        });
        throw ValueError("it overfills the room's cache");
    }
    _bytes += entry.message.size();
    _entries.push_back(std::move(entry));
}

void RoomCache::Remove(const Filter& filter) {
    std::erase_if(_entries, [&](const Entry& entry) {
        bool goes = filter(entry);
        if (goes) _bytes -= entry.message.size();
        return goes;
    });
}

void RoomCache::Replay(Peer& peer, const Filter& filter) const {
    for (const Entry& entry : _entries) {
        if (!filter || filter(entry)) peer.Queue(entry.message, relay::Delivery::Reliable, entry.sealed);
    }
}

}  // namespace atrium::server

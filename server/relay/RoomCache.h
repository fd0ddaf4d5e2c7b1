#pragma once

#include <functional>

#include "server/relay/Peer.h"

namespace atrium::server {

/// The messages that a room's newcomers get, in the order they came.
class RoomCache {
public:
    struct Entry {
        /// Event, Call, Spawn or Destroy.
        wire::Op op;
        /// The player with whom it goes; `kRoomActor` for what stays.
        int keeper = relay::kRoomActor;
        int sender = relay::kRoomActor;
        /// An event's code, or else the view concerned.
        int subject = 0;
        /// A call's name.
        std::string name;
        Bytes message;
        bool sealed = false;
    };
    using Filter = std::function<bool(const Entry&)>;

    explicit RoomCache(const RelayLimits& limits) : _limits(limits) {}

    /// When it is full, it throws, and gives up the events and calls of that sender to make room for the others.
    void Add(Entry entry);
    void Remove(const Filter& filter);
    void Replay(Peer& peer, const Filter& filter = {}) const;

private:
    const RelayLimits& _limits;
    std::vector<Entry> _entries;
    size_t _bytes = 0;
};

}  // namespace atrium::server

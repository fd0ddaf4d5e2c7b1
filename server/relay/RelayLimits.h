#pragma once

#include <cstddef>

namespace atrium::server {

/// What the relay puts up with. A client that goes beyond is dropped.
struct RelayLimits {
    /// A rate that may be exceeded for a while.
    struct Allowance {
        double perSecond, burst;
    };

    Allowance messages{5'000, 100'000};
    Allowance bytes{16 << 20, 128 << 20};
    /// What may wait to be sent to one client. A newcomer is sent the whole cache at once.
    size_t backlogBytes = 128 << 20;

    // For each room.
    size_t cacheBytes = 64 << 20;
    size_t cacheEntries = 200'000;
    size_t ownedViews = 100'000;

    // For each room and for each player.
    size_t propertyCount = 4096;
    size_t propertyBytes = 256 << 10;

    /// Connections that have not logged in; beyond this, the oldest goes.
    size_t strangers = 256;
    /// Beyond these, a join is refused as if the room were full.
    size_t rooms = 10'000;
    size_t playersPerRoom = 255;
};

}  // namespace atrium::server

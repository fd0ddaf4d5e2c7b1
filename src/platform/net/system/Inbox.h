#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/base/Bytes.h"

namespace atrium::net {

/// Where a socket's thread leaves what arrives, for the thread that owns the socket. It is bounded.
class Inbox {
public:
    using Clock = std::chrono::steady_clock;

    struct Item {
        Bytes data;
        /// Whatever the socket tells its messages apart by.
        int kind = 0;
        Clock::time_point arrival = Clock::now();

        double Age() const { return std::chrono::duration<double>(Clock::now() - arrival).count(); }
    };
    struct Ending {
        /// "" for a close in good order.
        std::string error;
        bool wasUnattended = false;
    };

    /// Without a `patience`, in seconds, the owner may stay away for any time.
    explicit Inbox(std::optional<double> patience = {}) : _patience(patience) {}

    // For the socket's thread.
    void Add(Item item);
    /// Only the first ending counts.
    void End(Ending ending);
    /// Whether the owner has stayed away for too long, or let too much pile up. That ends it.
    bool EndIfUnattended();
    bool HasEnded() const;

    // For the owner.
    std::optional<Item> Take();
    /// Once all items were taken.
    std::optional<Ending> GetEnding() const;

private:
    mutable std::mutex _mutex;
    std::deque<Item> _items;
    size_t _bytes = 0;
    std::optional<Ending> _ending;
    std::optional<double> _patience;
    Clock::time_point _lastVisit = Clock::now();
};

}  // namespace atrium::net

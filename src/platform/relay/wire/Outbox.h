#pragma once

#include "platform/relay/Vocabulary.h"

namespace atrium::relay {
class Connection;
}

namespace atrium::relay::wire {

/// Gathers messages into packets, in order.
class Outbox {
public:
    void Add(ByteView message, Delivery delivery);
    void SendTo(Connection& connection);
    void Clear();
    size_t Size() const { return _size; }

private:
    /// The first `_used` are being filled; the others wait, empty, with their buffers.
    std::vector<std::pair<Bytes, Delivery>> _packets;
    size_t _used = 0;
    size_t _size = 0;
};

/// The messages of a packet. Throws `ValueError` when it is malformed.
std::vector<ByteView> SplitPacket(ByteView packet);

}  // namespace atrium::relay::wire

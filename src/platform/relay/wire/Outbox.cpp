#include "platform/relay/wire/Outbox.h"

#include <algorithm>

#include "platform/relay/transport/Transport.h"
#include "platform/relay/wire/Encoding.h"

namespace atrium::relay::wire {
namespace {

/// Fits one datagram, so that one loss takes few messages with it. A longer message has a packet to itself.
constexpr size_t kPacketBytes = 1200;
constexpr size_t kKeptPackets = 8;

}  // namespace

void Outbox::Add(ByteView message, Delivery delivery) {
    bool fits = _used > 0 && _packets[_used - 1].second == delivery &&
                _packets[_used - 1].first.size() + message.size() <= kPacketBytes;
    if (!fits) {
        if (_used == _packets.size()) _packets.emplace_back();
        auto& [packet, kind] = _packets[_used++];
        // At its full size at once: growing by doubling would cost several allocations.
        packet.reserve(std::max(kPacketBytes, message.size() + 16));
        kind = delivery;
    }

    Writer writer;
    std::swap(writer.bytes, _packets[_used - 1].first);
    writer.WriteBlock(message);
    std::swap(writer.bytes, _packets[_used - 1].first);
    _size += message.size();
}

void Outbox::SendTo(Connection& connection) {
    for (size_t i = 0; i < _used; ++i) connection.Send(_packets[i].first, _packets[i].second);
    Clear();
}

// The packets keep their buffers for the next sends, but for a few and none larger than a packet.
void Outbox::Clear() {
    if (_packets.size() > kKeptPackets) _packets.resize(kKeptPackets);
    for (auto& [packet, delivery] : _packets) {
        packet.clear();
        if (packet.capacity() > kPacketBytes) packet = Bytes();
    }
    _used = 0;
    _size = 0;
}

std::vector<ByteView> SplitPacket(ByteView packet) {
    std::vector<ByteView> messages;
    for (Reader reader(packet); !reader.IsAtEnd();) {
        if (messages.size() == kPacketBytes) throw ValueError("a packet holds too many messages");
        messages.push_back(reader.ReadBlock());
    }
    return messages;
}

}  // namespace atrium::relay::wire

#include "platform/relay/wire/Outbox.h"

#include "platform/relay/transport/Transport.h"
#include "platform/relay/wire/Encoding.h"

namespace atrium::relay::wire {
namespace {

/// Fits one datagram, so that one loss takes few messages with it. A longer message has a packet to itself.
constexpr size_t kPacketBytes = 1200;

}  // namespace

void Outbox::Add(ByteView message, Delivery delivery) {
    bool fits = !_packets.empty() && _packets.back().second == delivery &&
                _packets.back().first.size() + message.size() <= kPacketBytes;
    if (!fits) _packets.emplace_back(Bytes(), delivery);

    Writer writer;
    std::swap(writer.bytes, _packets.back().first);
    writer.WriteBlock(message);
    std::swap(writer.bytes, _packets.back().first);
    _size += message.size();
}

void Outbox::SendTo(Connection& connection) {
    for (auto& [packet, delivery] : _packets) connection.Send(std::move(packet), delivery);
    Clear();
}

void Outbox::Clear() {
    _packets.clear();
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

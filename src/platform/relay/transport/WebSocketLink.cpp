/*
 * Carries relay packets as binary WebSocket messages with one trailing byte for the delivery.
 * `Send` appends that byte, and `Poll` strips it from what the channel's inbox holds.
 */
#include "platform/relay/transport/WebSocketLink.h"

#include "platform/relay/wire/Encoding.h"

namespace atrium::relay {

net::WebSocketOptions WebSocketLink::Options() {
    // The extra byte leaves room for the delivery, so a packet of the full size still fits.
    return {wire::kMaxPacketBytes + 1, kConnectTimeoutSeconds, kLinkTimeoutSeconds};
}

/// The last byte says how the packet may be passed on, since its receivers may be on UDP.
void WebSocketLink::Send(ByteView packet, Delivery delivery) {
    Bytes message(packet.begin(), packet.end());
    message.push_back(uint8_t(delivery));
    _channel->Send(std::move(message), net::WebSocketChannel::kBinary);
}

std::optional<Packet> WebSocketLink::Poll() {
    while (std::optional<net::Inbox::Item> item = _channel->inbox.Take()) {
        // Such a message lacks even the delivery byte, and `back` needs one.
        if (item->data.empty()) continue;
        Delivery delivery = item->data.back() ? Delivery::Unreliable : Delivery::Reliable;
        item->data.pop_back();
        return Packet{std::move(item->data), delivery, item->Age()};
    }
    return {};
}

std::optional<Link::Ending> WebSocketLink::GetEnding() const {
    return EndingOf(_channel->inbox);
}

std::optional<Link::Ending> EndingOf(const net::Inbox& inbox) {
    std::optional<net::Inbox::Ending> ending = inbox.GetEnding();
    if (!ending) return {};
    // Comes first, so that an unattended link is reported as such whatever its error says.
    if (ending->wasUnattended) return Link::Ending::Unattended;
    return ending->error.empty() ? Link::Ending::Closed : Link::Ending::Lost;
}

}  // namespace atrium::relay

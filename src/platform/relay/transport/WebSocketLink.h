#pragma once

#include "platform/net/system/WebSocketEngine.h"
#include "platform/relay/transport/Transport.h"

namespace atrium::relay {

/// Either end of a connection over a WebSocket. Each packet is one binary message, and none is ever lost.
class WebSocketLink final : public Link {
public:
    WebSocketLink(std::shared_ptr<net::WebSocketEngine> engine, std::shared_ptr<net::WebSocketChannel> channel)
        : _engine(std::move(engine)), _channel(std::move(channel)) {}
    ~WebSocketLink() override { Close(); }

    /// The relay's limits and time-outs.
    static net::WebSocketOptions Options();

    void Send(ByteView packet, Delivery delivery) override;
    void Close() override { _channel->Close(); }
    size_t Backlog() const override { return _channel->backlog; }
    std::optional<Packet> Poll() override;
    std::optional<Ending> GetEnding() const override;

private:
    std::shared_ptr<net::WebSocketEngine> _engine;
    std::shared_ptr<net::WebSocketChannel> _channel;
};

/// How a link has ended whose packets come through this inbox.
std::optional<Link::Ending> EndingOf(const net::Inbox& inbox);

}  // namespace atrium::relay

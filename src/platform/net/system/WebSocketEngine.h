#pragma once

#include <atomic>
#include <memory>

#include "platform/base/Files.h"
#include "platform/net/system/Inbox.h"

namespace atrium::net {

/// One end of a WebSocket that a `WebSocketEngine` keeps alive. Any one thread may use it, while the engine lives.
class WebSocketChannel {
public:
    /// The kinds of the inbox's items.
    enum Kind { kOpened, kText, kBinary };

    explicit WebSocketChannel(std::optional<double> patience) : inbox(patience) {}
    virtual ~WebSocketChannel() = default;

    virtual void Send(Bytes data, Kind kind) = 0;
    /// After what was sent; a peer that doesn't take that in time is cut off.
    virtual void Close() = 0;

    Inbox inbox;
    /// The bytes that wait to be sent.
    std::atomic<size_t> backlog = 0;
};

struct WebSocketOptions {
    size_t maxMessageBytes = 32 << 20;
    double connectTimeoutSeconds = 10;
    /// Pings go out at half of this.
    double silenceTimeoutSeconds = 60;
    /// PEM files: the first adds to the system's trusted certificates, the others let a listener speak TLS too.
    Path trustedCertificates, certificate, privateKey;
};

/// A thread that runs WebSockets, as client and as server.
class WebSocketEngine {
public:
    explicit WebSocketEngine(WebSocketOptions options);
    ~WebSocketEngine();

    /// For `patience`, see `Inbox`.
    std::shared_ptr<WebSocketChannel> Connect(const std::string& url, std::optional<double> patience = {});

    /// Gives the port, which is a free one for 0. Throws when it cannot listen.
    uint16_t Listen(const std::string& address, uint16_t port);
    /// Those that have come in and opened since the last call.
    std::vector<std::shared_ptr<WebSocketChannel>> TakeAccepted();

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace atrium::net

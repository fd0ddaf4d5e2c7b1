#pragma once

#include <memory>
#include <string>

#include "platform/base/Event.h"

namespace atrium::net {

/// One end of a WebSocket, dropped with its last owner. Its events are raised in the network phase of a later frame,
/// so there is time to subscribe.
class WebSocket {
public:
    enum class State { Connecting, Open, Closed };

    struct Message {
        std::string data;
        bool isBinary = false;
    };

    virtual ~WebSocket() = default;

    /// What is sent while connecting goes out once the socket is open; after it has closed, nothing does.
    virtual void Send(Message message) = 0;
    /// Closes in good order, after what was sent.
    virtual void Close() = 0;
    virtual State GetState() const = 0;

    Event<> OnOpened;
    Event<const Message&> OnMessage;
    /// Once, also when it never opened. The error is "" after a close in good order.
    Event<const std::string&> OnClosed;
};

/// The port through which WebSockets are opened.
class IWebSockets {
public:
    virtual ~IWebSockets() = default;
    /// "ws://…" or "wss://…". Never throws: any fault arrives as `OnClosed`.
    virtual std::shared_ptr<WebSocket> Open(const std::string& url) = 0;
};

}  // namespace atrium::net

#pragma once

#include "platform/base/Files.h"
#include "server/relay/Relay.h"

namespace atrium::server {

struct RelayServerOptions {
    /// The IPv4 address to listen on.
    std::string address = "127.0.0.1";
    /// One number for both UDP and WebSockets (TCP); 0 takes a free one.
    uint16_t port = 0;
    /// PEM files. With them, the port takes secure WebSockets too.
    Path certificate;
    Path privateKey;
    RelayLimits limits;
};

/// Runs the relay on real sockets, on a thread of its own, until it is destroyed.
class RelayServer {
public:
    /// Listens before it returns; throws when it cannot.
    RelayServer(IAdmission& admission, RelayServerOptions options = {});
    ~RelayServer();

    uint16_t Port() const;

private:
    class Loop;
    std::unique_ptr<Loop> _loop;
};

}  // namespace atrium::server

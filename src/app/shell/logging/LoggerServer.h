#pragma once

#include "platform/base/Log.h"
#include "platform/base/Task.h"
#include "platform/base/Value.h"
#include "platform/net/Udp.h"

namespace atrium::shell {

/// Sends log lines to one server as GELF records, a datagram each.
class LoggerServer {
public:
    /// Throws when the address is not a literal one, or does not answer a ping.
    static Task<std::shared_ptr<LoggerServer>> CreateLogger(std::string address, int port);

    explicit LoggerServer(net::Endpoint server) : _server(std::move(server)) {}

    /// `record` holds what is known of the session. After an error, the next line opens a new socket.
    void Write(const LogEntry& entry, Value::Map record);

private:
    net::Endpoint _server;
    std::shared_ptr<net::UdpSocket> _socket;
};

}  // namespace atrium::shell

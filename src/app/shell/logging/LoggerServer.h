#pragma once

#include "platform/base/Log.h"
#include "platform/base/Task.h"
#include "platform/base/Value.h"
#include "platform/net/Udp.h"

namespace atrium::shell {

/// The severities of a GELF record. Only `Error` and `Information` are sent.
enum class LogLevels { Emergency, Alert, Critical, Error, Warning, Notice, Information, Debug };

/// Sends log lines to one server as GELF records, a datagram each.
class LoggerServer {
public:
    /// `Error` for errors and exceptions, `Information` for the rest.
    static LogLevels GetLevel(LogKind kind) {
        return kind == LogKind::Error || kind == LogKind::Exception ? LogLevels::Error : LogLevels::Information;
    }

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

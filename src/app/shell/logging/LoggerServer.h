#pragma once

#include "platform/base/Fields.h"
#include "platform/base/Log.h"
#include "platform/base/Task.h"
#include "platform/net/Udp.h"

namespace atrium::shell {

/// The severities of a GELF record. Only `Error` and `Information` are sent.
enum class LogLevels { Emergency, Alert, Critical, Error, Warning, Notice, Information, Debug };

/// What every GELF record holds. Empty texts are written as null.
struct GelfMessageBase {
    std::string version = "1.0", host = "APP";
    std::string shortMessage;
    double timestamp = 0;
    int level = int(LogLevels::Information);
    void ListFields(Fields& fields);
};

struct GelfLogMessage : GelfMessageBase {
    std::string fullMessage;
    void ListFields(Fields& fields);
};

/// The app's record: who, where and how the app fares, beside the line itself.
struct GelfFullMessage : GelfLogMessage {
    std::string appVersion, country, platform, device, environment, application = "android";
    int netId = 0;
    std::string user, workspace;
    double sessionTimeStampUnix = 0;
    int fps = 0;
    double memory = 0;
    /// "true", or empty (null) when this client is not the master.
    std::string netIsMaster;
    int netUserCount = 0;
    void ListFields(Fields& fields);
};

/// What is known of the session when a line is written.
struct LogContext {
    std::string useruid, wsuid, country;
    double sessionTimeStamp = 0;
    int netId = 0, fps = 0;
    double memory = 0;
    bool isMaster = false;
    int userCount = 0;
};

class ILoggerBase {
public:
    virtual ~ILoggerBase() = default;
    virtual void Write(double timeStamp, LogLevels level, const std::string& logEntry, const std::string& trace,
                       const LogContext& context) = 0;
};

/// Somewhere that log lines go.
class LoggerBase : public ILoggerBase {
public:
    virtual void Dispose() = 0;
};

/// Sends log lines to one server as GELF records, a datagram each. One record is filled anew for every line.
class LoggerServer final : public LoggerBase {
public:
    /// `Error` for errors and exceptions, `Information` for the rest.
    static LogLevels GetLevel(LogKind kind) {
        return kind == LogKind::Error || kind == LogKind::Exception ? LogLevels::Error : LogLevels::Information;
    }

    /// Throws when the address is not a literal one, or does not answer a ping.
    static Task<std::shared_ptr<LoggerServer>> CreateLogger(std::string address, int port, std::string platform,
                                                            std::string environment, std::string version,
                                                            std::string device);

    LoggerServer(net::Endpoint server, std::string platform, std::string environment, std::string version,
                 std::string device);
    ~LoggerServer() override { Dispose(); }

    /// After an error, the next line opens a new socket.
    void Write(double timeStamp, LogLevels level, const std::string& logEntry, const std::string& trace,
               const LogContext& context) override;
    void Dispose() override { _socket.reset(); }

private:
    net::Endpoint _ipe;
    std::shared_ptr<net::UdpSocket> _socket;
    GelfFullMessage _message;
};

}  // namespace atrium::shell

#pragma once

#include "app/shell/logging/LoggerServer.h"
#include "platform/scene/Component.h"

namespace atrium::shell {

/// Ships the app's log to the server that the back end names; until it has answered, to that of the setting
/// "fallbackLogServer". Warnings stay on the device.
class LogShipper : public scene::Component {
public:
    /// Once in a room that is not being debugged, only kinds up to this one are shipped, and exceptions.
    LogKind minimumLogType = LogKind::Error;

    /// False when that server cannot be reached; nothing is shipped then.
    Task<bool> SetLogServer(std::string address, int port);
    /// Ships one line, with what is known of the session, unless it is a warning.
    void WriteLog(const std::string& message, const std::string& stacktrace, LogLevels type);

private:
    void OnStart() override;
    Task<> _selectServer();
    Task<> _awaitRoom();
    void _onLog(const LogEntry& entry);

    std::shared_ptr<LoggerServer> _logServer;
    LogKind _currentLogLevel = LogKind::Log;
    bool _isDebug = false;
};

}  // namespace atrium::shell

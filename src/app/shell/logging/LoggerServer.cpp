/*
 * Turns log lines into GELF records and sends them as JSON over UDP. CreateLogger checks the
 * address and pings the server before it builds a logger. The constructor stores what stays the
 * same for the logger's life; Write fills in the rest of the shared record, serialises it and
 * sends it. The ListFields methods build on one another to name the JSON fields. The socket is
 * opened by the first Write and dropped on a socket error.
 */
#include "app/shell/logging/LoggerServer.h"

#include "foundation/core/network/NetworkUtil.h"
#include "foundation/model/TextOrNull.h"
#include "platform/base/Json.h"
#include "platform/base/Slot.h"
#include "platform/base/Text.h"
#include "platform/net/Network.h"

namespace atrium::shell {

namespace {

constexpr int kPingMilliseconds = 1500;
constexpr size_t kMessageLimit = 500, kTraceLimit = 5000;

// Works by code point, not by UTF-8 byte: "Zoë" takes four bytes in UTF-8 and comes out as the
// three of "Zo?".
Bytes ToAscii(const std::string& text) {
    Bytes bytes;
    for (char32_t character : ToCodePoints(text)) bytes.push_back(character < 0x80 ? uint8_t(character) : '?');
    return bytes;
}

}  // namespace

void GelfMessageBase::ListFields(Fields& fields) {
    ATRIUM_FIELDS(version, host);
    fields.Add("short_message", &shortMessage, model::kTextOrNull);
    ATRIUM_FIELDS(timestamp, level);
}

void GelfLogMessage::ListFields(Fields& fields) {
    GelfMessageBase::ListFields(fields);
    fields.Add("full_message", &fullMessage, model::kTextOrNull);
}

void GelfFullMessage::ListFields(Fields& fields) {
    GelfLogMessage::ListFields(fields);
    fields("appVersion", appVersion);
    fields("_country", country);
    fields("_platform", platform);
    fields("_device", device);
    fields("_environment", environment);
    fields("_application", application);
    fields("_netid", netId);
    fields.Add("_user", &user, model::kTextOrNull);
    fields.Add("_workspace", &workspace, model::kTextOrNull);
    fields("_sessionTimeStampUnix", sessionTimeStampUnix);
    fields("_fps", fps);
    fields("_memory", memory);
    fields.Add("_netIsMaster", &netIsMaster, model::kTextOrNull);
    fields("_netUserCount", netUserCount);
}

Task<std::shared_ptr<LoggerServer>> LoggerServer::CreateLogger(std::string address, int port, std::string platform,
                                                               std::string environment, std::string version,
                                                               std::string device) {
    // Tested before the ping, so a host name or a port of 70000 fails without network traffic. The
    // range also keeps the cast to uint16_t below from wrapping: 70000 would become 4464.
    bool isValid = net::IsIpAddress(address) && port > 0 && port <= UINT16_MAX;
    if (!isValid || !co_await core::Ping::Send(address, kPingMilliseconds)) {
        throw std::runtime_error("Server not found: " + address);
    }
    co_return std::make_shared<LoggerServer>(net::Endpoint{address, uint16_t(port)}, std::move(platform),
                                             std::move(environment), std::move(version), std::move(device));
}

LoggerServer::LoggerServer(net::Endpoint server, std::string platform, std::string environment, std::string version,
                           std::string device)
    : _ipe(std::move(server)) {
    _message.appVersion = std::move(version);
    _message.platform = std::move(platform);
    _message.device = std::move(device);
    _message.environment = std::move(environment);
}

void LoggerServer::Write(double timeStamp, LogLevels level, const std::string& logEntry, const std::string& trace,
                         const LogContext& context) {
    // The record is reused, so whatever varies from line to line has to be set here; a field left
    // out would carry the value of the line before.
    _message.timestamp = timeStamp;
    _message.level = int(level);
    _message.shortMessage = Substring(logEntry, 0, kMessageLimit);
    _message.fullMessage = Substring(trace, 0, kTraceLimit);
    _message.user = context.useruid;
    _message.workspace = context.wsuid;
    _message.country = context.country;
    _message.sessionTimeStampUnix = context.sessionTimeStamp;
    _message.netIsMaster = context.isMaster ? "true" : "";
    _message.netId = context.netId;
    _message.memory = context.memory;
    _message.fps = context.fps;
    _message.netUserCount = context.userCount;
    try {
        // Null on the first line, after Dispose and after a socket error. The line that met the
        // error is not sent again.
        if (!_socket) _socket = Port<net::IUdp>().Open();
        while (_socket->Poll()) continue;  // whatever comes back is of no use
        _socket->Send(_ipe, ToAscii(ToJson(_message)));
    } catch (const net::SocketError&) {
        _socket.reset();
        Log::CurrentException();
    }
}

}  // namespace atrium::shell

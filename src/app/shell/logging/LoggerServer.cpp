#include "app/shell/logging/LoggerServer.h"

#include "foundation/core/network/NetworkUtil.h"
#include "platform/base/Json.h"
#include "platform/base/Slot.h"
#include "platform/base/Text.h"
#include "platform/net/Network.h"

namespace atrium::shell {

namespace {

constexpr int kPingMilliseconds = 1500;
constexpr size_t kMessageLimit = 500, kTraceLimit = 5000;

Value CutOrNull(const std::string& text, size_t limit) {
    return text.empty() ? Value() : Value(Substring(text, 0, limit));
}

Bytes ToAscii(const std::string& text) {
    Bytes bytes;
    for (char32_t character : ToCodePoints(text)) bytes.push_back(character < 0x80 ? uint8_t(character) : '?');
    return bytes;
}

}  // namespace

Task<std::shared_ptr<LoggerServer>> LoggerServer::CreateLogger(std::string address, int port) {
    bool isValid = net::IsIpAddress(address) && port > 0 && port <= UINT16_MAX;
    if (!isValid || !co_await core::Ping::Send(address, kPingMilliseconds)) {
        throw std::runtime_error("Server not found: " + address);
    }
    co_return std::make_shared<LoggerServer>(net::Endpoint{address, uint16_t(port)});
}

void LoggerServer::Write(const LogEntry& entry, Value::Map record) {
    record["version"] = "1.0";
    record["host"] = "APP";
    record["_application"] = "android";
    record["level"] = int(GetLevel(entry.kind));
    record["short_message"] = CutOrNull(entry.text, kMessageLimit);
    record["full_message"] = CutOrNull(entry.trace, kTraceLimit);
    try {
        if (!_socket) _socket = Port<net::IUdp>().Open();
        while (_socket->Poll()) continue;  // whatever comes back is of no use
        _socket->Send(_server, ToAscii(WriteJson(std::move(record))));
    } catch (const net::SocketError&) {
        _socket.reset();
        Log::CurrentException();
    }
}

}  // namespace atrium::shell

/*
 * Asks a time server for the current UTC with a single UDP packet. FetchNetworkTimeAsync runs
 * Exchange, which resolves the host, sends the request and passes the first datagram from that
 * server to ParseAnswer. Without a usable answer, or on a socket error, the device's clock is
 * returned instead.
 */
#include "foundation/core/time/NtpService.h"

#include "platform/base/Settings.h"
#include "platform/base/Slot.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/net/Network.h"
#include "platform/net/Udp.h"

namespace atrium::core {

namespace {

constexpr uint16_t kNtpPort = 123;
constexpr size_t kPacketSize = 48, kTransmitTimeAt = 40;
/// No leap warning, version 3, client.
constexpr uint8_t kRequestHeader = 0x1B;
constexpr int64_t kSecondsFrom1900To1970 = 2'208'988'800;

Task<std::optional<DateTime>> Exchange(double timeoutSeconds) {
    std::vector<std::string> server = Split(Setting("ntpHost"), ":");
    if (server.empty() || server[0].empty() || !FindPort<net::INetwork>()) co_return std::nullopt;
    std::vector<std::string> addresses = co_await Port<net::INetwork>().Resolve(server[0]);
    if (addresses.empty()) co_return std::nullopt;
    // "host" alone gives port 123, "host:1123" gives 1123.
    net::Endpoint endpoint{addresses[0], server.size() > 1 ? uint16_t(ParseInt(server[1]).value_or(0)) : kNtpPort};

    Bytes request(kPacketSize);
    request[0] = kRequestHeader;
    std::shared_ptr<net::UdpSocket> socket = Port<net::IUdp>().Open();
    socket->Send(endpoint, request);
    // The deadline is fixed once and each Receive gets only what is left of it, so datagrams from
    // other senders can't prolong the wait.
    double deadline = Time::Real() + timeoutSeconds;
    while (std::optional<net::Datagram> answer = co_await net::Receive(socket, deadline - Time::Real())) {
        if (answer->sender == endpoint) co_return NtpService::ParseAnswer(answer->data);
        if (Time::Real() >= deadline) break;
    }
    co_return std::nullopt;
}

}  // namespace

Task<DateTime> NtpService::FetchNetworkTimeAsync(int receiveTimeoutMilliseconds) {
    std::optional<DateTime> time;
    try {
        time = co_await Exchange(receiveTimeoutMilliseconds / 1000.0);
    } catch (const net::SocketError&) {
        // The device's clock will do.
    }
    co_return time.value_or(Time::UtcNow());
}

std::optional<DateTime> NtpService::ParseAnswer(ByteView answer) {
    if (answer.size() < kPacketSize) return std::nullopt;
    uint64_t stamp = 0;
    // The stamp comes with its highest byte first.
    for (uint8_t byte : answer.subspan(kTransmitTimeAt, sizeof stamp)) stamp = stamp << 8 | byte;
    if (stamp == 0) return std::nullopt;

    // The upper 32 bits are whole seconds since 1900, the lower 32 a fraction of a second:
    // 0x80000000 * 1000 >> 32 is 500 ms.
    int64_t seconds = int64_t(stamp >> 32) - kSecondsFrom1900To1970;
    return DateTime::FromUnixMilliseconds(seconds * 1000 + int64_t((stamp & 0xFFFF'FFFF) * 1000 >> 32));
}

}  // namespace atrium::core

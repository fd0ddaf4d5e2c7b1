/*
 * Answers SNTP requests over UDP from one background thread. The constructor binds the socket and
 * then starts the thread, which passes each datagram to `AnswerTimeRequest` and sends back what
 * that returns, if anything. The destructor stops the thread before it closes the socket that both
 * use.
 */
#include "server/backend/TimeServer.h"

#include <arpa/inet.h>
#include <fmt/core.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "platform/base/Clock.h"

namespace atrium::server {
namespace {
constexpr size_t kPacketSize = 48, kOriginAt = 24, kReceiveAt = 32, kTransmitAt = 40;
constexpr uint8_t kClientMode = 3, kServerMode = 4, kVersionBits = 0x38, kStratum = 10;
constexpr int64_t kSecondsFrom1900To1970 = 2'208'988'800;
}  // namespace

std::optional<Bytes> AnswerTimeRequest(ByteView request, DateTime now) {
    // The low three bits of the first byte are the mode. Anything but a client request is dropped
    // without a reply.
    if (request.size() < kPacketSize || (request[0] & 7) != kClientMode) return {};
    Bytes answer(kPacketSize);
    // Keeps the client's version and changes the mode: 0x23 (version 4, client) is answered with
    // 0x24.
    answer[0] = (request[0] & kVersionBits) | kServerMode;
    answer[1] = kStratum;
    // The client's transmit time goes back as the origin time, by which it matches the answer to
    // its request.
    std::ranges::copy(request.subspan(kTransmitAt, 8), answer.begin() + kOriginAt);
    // Seconds since 1900 fill the upper 32 bits and the fraction of a second the lower: 500,000
    // microseconds become 0x80000000.
    uint64_t stamp = uint64_t(now.UnixSeconds() + kSecondsFrom1900To1970) << 32 |
                     (uint64_t(now.ToCivil().microsecond) << 32) / 1'000'000;
    // Written highest byte first, as the network expects.
    for (size_t i = 0; i < 8; ++i) answer[kReceiveAt + i] = answer[kTransmitAt + i] = uint8_t(stamp >> (56 - 8 * i));
    return answer;
}

TimeServer::TimeServer(const std::string& address, uint16_t port)
    : _socket(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in place{.sin_family = AF_INET, .sin_port = htons(port)};
    auto* generic = reinterpret_cast<sockaddr*>(&place);
    socklen_t size = sizeof place;
    if (inet_pton(AF_INET, address.c_str(), &place.sin_addr) != 1 || bind(_socket, generic, size) != 0 ||
        getsockname(_socket, generic, &size) != 0) {
        // The destructor does not run when the constructor throws, so the socket is closed here.
        close(_socket);
        throw std::runtime_error(fmt::format("Cannot listen on {}:{} (UDP)", address, port));
    }
    // Read back from the socket, because for port 0 the system has chosen one.
    _port = ntohs(place.sin_port);
    _thread = std::jthread([this](const std::stop_token& stop) { _serve(stop); });
}

TimeServer::~TimeServer() {
    _thread.request_stop();
    // The stop request comes first, so that the woken loop sees it and ends. The socket is closed
    // only after the join, while no thread can still be using its number.
    shutdown(_socket, SHUT_RDWR);  // wakes the thread
    _thread.join();
    close(_socket);
}

void TimeServer::_serve(const std::stop_token& stop) const {
    while (!stop.stop_requested()) {
        uint8_t request[kPacketSize];
        sockaddr_in sender{};
        auto* generic = reinterpret_cast<sockaddr*>(&sender);
        socklen_t size = sizeof sender;
        ssize_t received = recvfrom(_socket, request, sizeof request, 0, generic, &size);
        // A failed receive returns -1, which becomes an empty request and so gets no answer.
        std::optional<Bytes> answer =
            AnswerTimeRequest({request, size_t(std::max<ssize_t>(received, 0))}, SystemClock().UtcNow());
        if (answer) sendto(_socket, answer->data(), answer->size(), 0, generic, size);
    }
}

}  // namespace atrium::server

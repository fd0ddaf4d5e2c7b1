// UDP, name resolution, reachability and ping, on the system's sockets.

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <unistd.h>

#include <system_error>

#include "platform/base/Jobs.h"
#include "platform/base/Time.h"
#include "platform/net/system/SystemPorts.h"

namespace atrium::net {
namespace {

// An IPv4 datagram carries at most 65507 bytes of payload, so none is cut short in a buffer of
// this size.
constexpr size_t kMaxDatagram = 65536;
constexpr uint16_t kProbePort = 443;

// Reads `errno`, so call it right after the system call that failed, before another can overwrite
// it.
[[noreturn]] void ThrowSystemError() {
    throw SocketError(std::system_category().message(errno));
}

std::optional<sockaddr_in> ToAddress(const Endpoint& endpoint) {
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(endpoint.port)};
    if (inet_pton(AF_INET, endpoint.address.c_str(), &address.sin_addr) != 1) return {};
    return address;
}

Endpoint ToEndpoint(const sockaddr_in& address) {
    char text[INET_ADDRSTRLEN];
    return {inet_ntop(AF_INET, &address.sin_addr, text, sizeof text), ntohs(address.sin_port)};
}

sockaddr* Generic(sockaddr_in& address) {
    return reinterpret_cast<sockaddr*>(&address);
}

/// An IPv4 socket that never blocks.
struct Socket {
    // A failed `socket` call isn't reported here. It leaves -1, on which the later `bind` or
    // `connect` fails, and the callers handle that.
    explicit Socket(int type, int protocol = 0) : id(socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol)) {}
    // The destructor closes the descriptor, so a copy would close it a second time.
    Socket(const Socket&) = delete;
    ~Socket() {
        if (id >= 0) close(id);
    }

    // On a datagram socket this sends nothing; it fixes the peer and lets the system choose a
    // route and local address. On a stream socket it usually gives false with EINPROGRESS, as the
    // socket doesn't wait.
    bool Connect(sockaddr_in address) const { return connect(id, Generic(address), sizeof address) == 0; }
    Endpoint LocalEndpoint() const {
        sockaddr_in address{};
        socklen_t size = sizeof address;
        getsockname(id, Generic(address), &size);
        return ToEndpoint(address);
    }
    /// Nothing until the socket is ready for `events` or has failed; then its error, or 0.
    std::optional<int> Outcome(short events) const {
        pollfd request{id, events};
        // With a timeout of 0 this looks without waiting. A failed socket counts as ready whatever
        // `events` asks for, so the error below is reached.
        if (poll(&request, 1, 0) != 1) return {};
        int error = 0;
        socklen_t size = sizeof error;
        getsockopt(id, SOL_SOCKET, SO_ERROR, &error, &size);
        return error;
    }

    const int id;
};

class SystemUdpSocket final : public UdpSocket {
public:
    // Port 0 lets the system pick one, which `LocalPort` then tells. When `bind` throws, `_socket`
    // is already built and closes its descriptor.
    explicit SystemUdpSocket(UdpOptions options) {
        int broadcast = options.allowBroadcast;
        // The option is read as an int, hence the copy out of the bool. Without it, sending to a
        // broadcast address is refused.
        setsockopt(_socket.id, SOL_SOCKET, SO_BROADCAST, &broadcast, sizeof broadcast);
        sockaddr_in any = *ToAddress({"0.0.0.0", options.port});
        if (bind(_socket.id, Generic(any), sizeof any) != 0) ThrowSystemError();
    }

    void Send(const Endpoint& to, ByteView data) override {
        std::optional<sockaddr_in> address = ToAddress(to);
        if (!address) throw SocketError("An invalid IP address was specified");
        // A full send buffer throws as well, since the socket doesn't wait for room.
        if (sendto(_socket.id, data.data(), data.size(), 0, Generic(*address), sizeof *address) < 0) ThrowSystemError();
    }

    std::optional<Datagram> Poll() override {
        sockaddr_in sender{};
        socklen_t size = sizeof sender;
        ssize_t count = recvfrom(_socket.id, _buffer.data(), _buffer.size(), 0, Generic(sender), &size);
        // Negative both when nothing is waiting and on an error. An empty datagram counts 0 and is
        // still delivered, with its sender.
        if (count < 0) return {};
        return Datagram{ToEndpoint(sender), Bytes(_buffer.begin(), _buffer.begin() + count)};
    }

    uint16_t LocalPort() const override { return _socket.LocalEndpoint().port; }

private:
    Socket _socket{SOCK_DGRAM};
    Bytes _buffer = Bytes(kMaxDatagram);
};

class SystemUdp final : public IUdp {
    std::shared_ptr<UdpSocket> Open(UdpOptions options) override { return std::make_shared<SystemUdpSocket>(options); }
};

// Blocks until the resolver answers, so `Resolve` runs it on a worker. A failed lookup gives an
// empty list.
std::vector<std::string> LookUp(const std::string& host) {
    // The family makes the cast to `sockaddr_in` below valid, and naming one socket type keeps an
    // address from being listed once per type.
    addrinfo hints{.ai_family = AF_INET, .ai_socktype = SOCK_DGRAM};
    addrinfo* first = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &first) != 0) return {};
    std::vector<std::string> addresses;
    for (addrinfo* each = first; each; each = each->ai_next) {
        addresses.push_back(ToEndpoint(*reinterpret_cast<sockaddr_in*>(each->ai_addr)).address);
    }
    freeaddrinfo(first);
    return addresses;
}

/// An ICMP echo where the system lets ordinary users send one. Elsewhere a TCP knock: a refusal is an answer too.
Task<std::optional<double>> PingHost(std::string host, double timeoutSeconds) {
    std::optional<sockaddr_in> address = ToAddress({host, kProbePort});
    if (!address) co_return std::nullopt;
    double start = Time::Real();
    Socket echo(SOCK_DGRAM, IPPROTO_ICMP), knock(SOCK_STREAM);
    icmphdr request{.type = ICMP_ECHO};
    // Where ICMP sockets aren't permitted, `echo` holds -1, `Connect` fails and the knock takes
    // over. The header goes out without a checksum, which the system fills in for this kind of
    // socket.
    bool echoes = echo.Connect(*address) && send(echo.id, &request, sizeof request, 0) > 0;
    // `errno` is the knock's here, because it is read right after that `connect`. EINPROGRESS is
    // the usual course, and an immediate refusal goes on to the loop too.
    if (!echoes && !knock.Connect(*address) && errno != EINPROGRESS && errno != ECONNREFUSED) co_return std::nullopt;

    while (Time::Real() - start < timeoutSeconds) {
        // Looks once a frame, so the result is rounded up to a frame: at 60 frames a second, an
        // answer after 1 ms may count as 17 ms.
        co_await NextFrame();
        std::optional<int> error = echoes ? echo.Outcome(POLLIN) : knock.Outcome(POLLOUT);
        if (error == 0 || error == ECONNREFUSED) co_return Time::Real() - start;
        // An empty `error` means no answer yet and keeps the loop going; a value that gets here is
        // a real failure, such as an unreachable host.
        if (error) break;
    }
    co_return std::nullopt;
}

class SystemLookups final : public INetwork {
    bool IsReachable() override {
        ifaddrs* first = nullptr;
        if (getifaddrs(&first) != 0) return false;
        bool anyUp = false;
        // Sends nothing: true tells that some interface is up, not that a host answers.
        for (ifaddrs* each = first; each; each = each->ifa_next) anyUp |= (each->ifa_flags & IFF_UP) != 0;
        freeifaddrs(first);
        return anyUp;
    }

    Task<std::vector<std::string>> Resolve(std::string host) override {
        return OnWorker([host] { return LookUp(host); });
    }

    Task<std::optional<double>> Ping(std::string address, double timeoutSeconds) override {
        return PingHost(std::move(address), timeoutSeconds);
    }

    std::optional<std::string> LocalAddressTowards(const std::string& address) override {
        Socket socket(SOCK_DGRAM);
        std::optional<sockaddr_in> target = ToAddress({address, kProbePort});
        // Connecting makes the system choose the route, and the socket's local address is then
        // that of the interface used. No packet leaves, and without a route the result is empty.
        if (!target || !socket.Connect(*target)) return {};
        return socket.LocalEndpoint().address;
    }
};

}  // namespace

std::shared_ptr<IUdp> MakeSystemUdp() {
    return std::make_shared<SystemUdp>();
}
std::shared_ptr<INetwork> MakeSystemLookups() {
    return std::make_shared<SystemLookups>();
}

}  // namespace atrium::net

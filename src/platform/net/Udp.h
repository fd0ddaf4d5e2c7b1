#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/base/Bytes.h"
#include "platform/base/Task.h"

namespace atrium::net {

class SocketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Endpoint {
    /// A literal IPv4 address; see `INetwork::Resolve` for names.
    std::string address;
    uint16_t port = 0;

    bool operator==(const Endpoint&) const = default;
};

inline constexpr const char* kBroadcastAddress = "255.255.255.255";

struct Datagram {
    Endpoint sender;
    Bytes data;
};

/// Open until its last owner lets go of it. It never blocks.
class UdpSocket {
public:
    virtual ~UdpSocket() = default;

    /// Throws `SocketError` on a malformed address, and when the system refuses the datagram.
    virtual void Send(const Endpoint& to, ByteView data) = 0;
    /// The oldest datagram that has arrived, if any.
    virtual std::optional<Datagram> Poll() = 0;
    virtual uint16_t LocalPort() const = 0;
};

struct UdpOptions {
    /// 0 takes any free port.
    uint16_t port = 0;
    bool allowBroadcast = false;
};

/// The port through which datagrams come and go.
class IUdp {
public:
    virtual ~IUdp() = default;
    /// Throws `SocketError`, as when the port is taken.
    virtual std::shared_ptr<UdpSocket> Open(UdpOptions options = {}) = 0;
};

/// Polls once a frame. Gives nothing after that much real time; throws `Cancelled` once the token is cancelled.
Task<std::optional<Datagram>> Receive(std::shared_ptr<UdpSocket> socket, double timeoutSeconds, CancelToken token = {});

}  // namespace atrium::net

#pragma once

#include <map>

#include "platform/relay/transport/Transport.h"

struct _ENetHost;
struct _ENetPeer;

namespace atrium::relay {

/// A UDP socket with connections on it, by ENet: for the server, or for one client. Not thread-safe, but for `Wait`.
class UdpHost {
public:
    struct News {
        enum Kind { kOpened, kPacket, kClosed, kLost } kind;
        /// Once it has ended, or the host has, it does nothing.
        std::shared_ptr<Connection> connection;
        Packet packet;
    };

    /// A client's. Throws when there is no socket to be had.
    UdpHost();
    /// A server's. Throws when it cannot listen.
    UdpHost(const std::string& address, uint16_t port);
    UdpHost(const UdpHost&) = delete;
    ~UdpHost();

    /// Blocks while it looks the name up; null when that fails.
    std::shared_ptr<Connection> Connect(const std::string& host, uint16_t port);
    uint16_t Port() const;

    /// Until a datagram comes, at most this long.
    void Wait(int milliseconds) const;
    /// Sends, receives and repeats. Call it until it gives nothing.
    std::optional<News> Poll();
    void Flush();

private:
    class Peer;

    std::shared_ptr<Peer> _connectionOf(_ENetPeer* peer);

    _ENetHost* _host;
    std::map<_ENetPeer*, std::shared_ptr<Peer>> _peers;
};

}  // namespace atrium::relay

/*
 * Runs connections over one ENet socket and turns ENet's events into `News`. `_peers` ties ENet's
 * peers to the `Peer` objects that callers hold, from `Connect` or the first event until the
 * disconnection is reported. `Poll` must be called steadily, since it is there that ENet receives,
 * acknowledges and resends. When a connection ends, its `Peer` loses the ENet pointer and does
 * nothing more, so other owners may keep it.
 */
#include "platform/relay/transport/UdpHost.h"

#include <enet/enet.h>

#include "platform/net/Udp.h"
#include "platform/relay/wire/Encoding.h"

namespace atrium::relay {
namespace {

constexpr size_t kServerPeers = 2048;
constexpr int kSocketBufferBytes = 4 << 20;
/// Travels with a disconnection, which ENet otherwise reports just like a time-out.
constexpr enet_uint32 kOnPurpose = 1;

ENetHost* CreateHost(const ENetAddress* address, size_t peers) {
    // With a single channel, reliable and unreliable packets share one order. The zeros leave the
    // bandwidth unlimited.
    ENetHost* host = enet_initialize() == 0 ? enet_host_create(address, peers, 1, 0, 0) : nullptr;
    if (!host) throw net::SocketError("Cannot open the UDP port");
    host->maximumPacketSize = wire::kMaxPacketBytes;
    host->maximumWaitingData = 2 * wire::kMaxPacketBytes;
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
    return host;
}

void SetTimeout(ENetPeer* peer, double seconds) {
    auto milliseconds = enet_uint32(seconds * 1000);
    // Equal minimum and maximum make the given time decide, 10 s becoming 10000 ms; the zero keeps
    // ENet's default limit on resends.
    enet_peer_timeout(peer, 0, milliseconds, milliseconds);
}

}  // namespace

class UdpHost::Peer final : public Connection {
public:
    explicit Peer(ENetPeer* peer) : peer(peer) {}

    void Send(ByteView data, Delivery delivery) override {
        if (!peer) return;
        // Without the fragment flag, ENet would send an unreliable packet larger than the MTU as
        // reliable fragments.
        auto flags = delivery == Delivery::Reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
        ENetPacket* packet = enet_packet_create(data.data(), data.size(), flags);
        if (!packet) throw std::bad_alloc();
        // Counts until ENet frees the packet, which for a reliable one is after its
        // acknowledgement. The callback uses a bare pointer to this object, so `_peers` must keep
        // it alive while ENet holds its packets.
        _backlog += data.size();
        packet->userData = this;
        packet->freeCallback = [](ENetPacket* gone) {
            static_cast<Peer*>(gone->userData)->_backlog -= gone->dataLength;
        };
        // ENet refuses a packet when the peer is not connected or the packet is too large.
        // Destroying it runs the callback, which takes its bytes off the backlog again.
        if (enet_peer_send(peer, 0, packet) != 0) enet_packet_destroy(packet);
    }

    void Close() override {
        if (peer && !std::exchange(isClosing, true)) enet_peer_disconnect_later(peer, kOnPurpose);
    }

    size_t Backlog() const override { return _backlog; }

    ENetPeer* peer;
    bool isClosing = false;

private:
    size_t _backlog = 0;
};

UdpHost::UdpHost() : _host(CreateHost(nullptr, 1)) {}

UdpHost::UdpHost(const std::string& address, uint16_t port) {
    ENetAddress local{.port = port};
    if (enet_address_set_host_ip(&local, address.c_str()) != 0)
        throw net::SocketError("Not an IPv4 address: " + address);
    _host = CreateHost(&local, kServerPeers);
}

UdpHost::~UdpHost() {
    Flush();
    // ENet frees the remaining packets here, and their callbacks still need the `Peer` objects;
    // `_peers` is destroyed after this body.
    for (auto& [peer, connection] : _peers)
        enet_peer_disconnect_now(std::exchange(connection->peer, nullptr), kOnPurpose);
    enet_host_destroy(_host);
    enet_deinitialize();
}

std::shared_ptr<Connection> UdpHost::Connect(const std::string& host, uint16_t port) {
    ENetAddress remote{.port = port};
    // This only begins the handshake; the connection is open once `Poll` reports `kOpened`. A
    // client's host has one peer slot, so a second attempt gives null while the first lasts.
    ENetPeer* peer =
        enet_address_set_host(&remote, host.c_str()) == 0 ? enet_host_connect(_host, &remote, 1, 0) : nullptr;
    return peer ? _connectionOf(peer) : nullptr;
}

uint16_t UdpHost::Port() const {
    return _host->address.port;
}

void UdpHost::Wait(int milliseconds) const {
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
    enet_socket_wait(_host->socket, &condition, milliseconds);
}

std::optional<UdpHost::News> UdpHost::Poll() {
    ENetEvent event;
    if (enet_host_service(_host, &event, 0) <= 0) return {};
    std::shared_ptr<Peer> connection = _connectionOf(event.peer);

    if (event.type == ENET_EVENT_TYPE_CONNECT) {
        SetTimeout(event.peer, kLinkTimeoutSeconds);
        // Left to itself, ENet throws unreliable packets away whenever the round trip wavers.
        enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE,
                                     0);
        return News{News::kOpened, connection};
    }
    if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        Packet packet{Bytes(event.packet->data, event.packet->data + event.packet->dataLength),
                      event.packet->flags & ENET_PACKET_FLAG_RELIABLE ? Delivery::Reliable : Delivery::Unreliable};
        enet_packet_destroy(event.packet);
        return News{News::kPacket, connection, std::move(packet)};
    }
    // ENet reuses its peers, so the entry must go, or the next connection in that slot would get
    // this ended `Peer`.
    _peers.erase(std::exchange(connection->peer, nullptr));
    // The end that starts a close is not sent that number, so `isClosing` marks its ending as
    // intended.
    return News{event.data == kOnPurpose || connection->isClosing ? News::kClosed : News::kLost, connection};
}

void UdpHost::Flush() {
    enet_host_flush(_host);
}

std::shared_ptr<UdpHost::Peer> UdpHost::_connectionOf(ENetPeer* peer) {
    std::shared_ptr<Peer>& connection = _peers[peer];
    if (!connection) connection = std::make_shared<Peer>(peer);
    return connection;
}

}  // namespace atrium::relay

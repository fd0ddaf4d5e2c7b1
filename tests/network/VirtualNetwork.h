#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "platform/base/Clock.h"
#include "platform/base/Random.h"
#include "platform/net/Http.h"
#include "platform/net/Udp.h"
#include "platform/net/WebSocket.h"

namespace atrium::server {
class Relay;
}

namespace atrium::test {

/// One app's place on the network. Change its conditions at any time.
struct Device {
    /// "10.0.0.1", "10.0.0.2" and so on.
    std::string address;
    /// Each way, in seconds; the jitter adds up to that much.
    double delay = 0.005;
    double jitter = 0;
    /// The share of packets lost. What is reliable arrives later instead.
    double loss = 0;
    /// Nothing comes or goes, and the device reports itself unreachable.
    bool cutOff = false;
    /// The next that many datagrams are refused by the system: `Send` throws, and from then on so does every send
    /// on that socket, as on one whose network went away.
    int refusedSends = 0;

    /// All that it asked for, answered or not.
    std::vector<net::Request> requests;
    /// All that it sent, with the receiver in place of the sender.
    std::vector<net::Datagram> datagrams;
};

/// The server's end of a WebSocket.
struct WebSocketPeer {
    std::string url;
    std::vector<net::WebSocket::Message> received;
    bool isOpen = true;
    /// Optional.
    std::function<void(const net::WebSocket::Message&)> onMessage;

    // Filled in by the network.
    std::function<void(net::WebSocket::Message)> send;
    std::function<void()> close;
};

/// A network in memory, on a virtual clock, for any number of apps and servers. It moves on by itself at the start of
/// each frame of each app. It must outlive its apps, and the servers must outlive the last step.
///
/// Hosts are named without a port, and exist once they serve something.
class VirtualNetwork {
public:
    using HttpHandler = std::function<net::Response(const net::Request&)>;
    /// Gives the answer, if any.
    using UdpHandler = std::function<std::optional<Bytes>(const net::Datagram&)>;
    using WebSocketHandler = std::function<void(std::shared_ptr<WebSocketPeer>)>;

    VirtualNetwork(std::shared_ptr<const IClock> clock, uint64_t seed);
    ~VirtualNetwork();

    /// Provides the ports of `net` and the relay's transport to the current app.
    Device& Attach();

    void ServeHttp(const std::string& host, HttpHandler handler);
    void ServeUdp(const std::string& host, uint16_t port, UdpHandler handler);
    void ServeWebSocket(const std::string& host, WebSocketHandler handler);
    /// On every port and protocol.
    void ServeRelay(const std::string& host, server::Relay& relay);
    /// Makes a host that answers pings, if there is none yet, and gives its address. An address names itself.
    std::string AddHost(const std::string& host);
    /// While a host is down its name still resolves, and nothing else gets through.
    void SetDown(const std::string& host, bool down);

    /// Delivers all that is due by the clock: for tests that move the clock without stepping an app.
    void Pump();

private:
    friend class VirtualHttp;
    friend class VirtualUdpSocket;
    friend class VirtualWebSocket;
    friend class VirtualLookups;
    friend class VirtualWire;

    struct Host {
        std::string address;
        bool isDown = false;
        HttpHandler http;
        WebSocketHandler webSocket;
        std::map<uint16_t, UdpHandler> udp;
        server::Relay* relay = nullptr;
    };
    struct Mailbox {
        Device* device;
        uint16_t port;
        std::deque<net::Datagram> datagrams;
    };

    Host& _host(const std::string& name);
    Host* _findHost(const std::string& nameOrAddress);
    /// The time of what is being delivered, or else the clock's.
    double _now() const { return _deliveryTime.value_or(_clock->Seconds()); }
    void _at(double time, std::function<void()> action);
    /// How long one packet takes; with `_reliableTrip`, including the repeats of lost ones.
    double _trip(const Device& device);
    double _reliableTrip(const Device& device);
    bool _loses(const Device& device);

    std::shared_ptr<const IClock> _clock;
    Random _random;
    std::deque<Device> _devices;
    std::map<std::string, Host> _hosts;
    std::vector<std::weak_ptr<Mailbox>> _mailboxes;
    std::multimap<double, std::function<void()>> _due;
    std::optional<double> _deliveryTime;
};

}  // namespace atrium::test

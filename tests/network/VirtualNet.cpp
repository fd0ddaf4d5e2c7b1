// The ports of `net`, in memory.

#include <algorithm>

#include "platform/base/App.h"
#include "platform/base/Log.h"
#include "platform/net/Network.h"
#include "platform/net/RedirectingHttp.h"
#include "tests/network/VirtualPorts.h"

namespace atrium::test {

using namespace net;

// An exchange is two scheduled trips with the host's handler run between them, while the coroutine
// looks for the answer once a frame. With a delay of 0.05 s and no jitter or loss, the answer is
// there after 0.1 s.
class VirtualHttp final : public RedirectingHttp {
public:
    VirtualHttp(VirtualNetwork& network, Device& device) : _network(network), _device(device) {}

private:
    Task<Response> Exchange(Url url, Request request) override {
        _device.requests.push_back(request);
        // Shared with the scheduled actions, which may run after the coroutine has given up: a
        // late answer then lands in a slot that nobody reads.
        auto answer = std::make_shared<std::optional<Response>>();
        _network._at(_network._now() + _network._reliableTrip(_device), [&network = _network, &device = _device, url,
                                                                         request, answer] {
            Response response = _serve(network, device, url, request);
            // The cut-off is looked at again when the answer arrives, so a device that loses its
            // network midway gets `Interrupted`. A response that already is a failure keeps its
            // own kind.
            network._at(network._now() + network._reliableTrip(device), [&device, answer, response] {
                *answer =
                    device.cutOff && response.WasAnswered() ? Response{.failure = Failure::Interrupted} : response;
            });
        });

        // The order of the checks decides ties within a frame: a cancelled request is aborted even
        // if its answer is there, and an answer that is there wins over a deadline that has
        // passed.
        for (double deadline = _network._now() + request.timeoutSeconds; !*answer;) {
            co_await NextPhase(Phase::Network);
            if (request.token.IsCancelled()) co_return Response{.failure = Failure::Aborted};
            if (!*answer && _network._now() > deadline) co_return Response{.failure = Failure::TimedOut};
        }
        // Runs only for an exchange that was neither cancelled nor timed out, so those leave no
        // downloaded file behind.
        co_return _receive(request, std::move(**answer));
    }

    // Called when the request arrives, so a host that went down while it was under way is already
    // unreachable. A device that is cut off sees the same failure as for a name that does not
    // exist.
    static Response _serve(VirtualNetwork& network, const Device& device, const Url& url, const Request& request) {
        VirtualNetwork::Host* host = network._findHost(url.host);
        if (!host || device.cutOff) return {.failure = Failure::UnknownHost};
        if (host->isDown || !host->http) return {.failure = Failure::Unreachable};
        // The app gets this 500 unless the handler returns a response of its own.
        Response response{500};
        Guarded([&] { response = host->http(request); });
        return response;
    }

    // The body of a HEAD is dropped first, so its progress reads 0 of 0. An unsuccessful response
    // keeps its body in memory and writes no file, even if a download was asked for.
    static Response _receive(const Request& request, Response response) {
        if (request.method == "HEAD") response.body.clear();
        if (request.progress) request.progress->received = request.progress->total = int64_t(response.body.size());
        if (request.downloadTo.empty() || !response.IsSuccess()) return response;
        try {
            // Moves the body out, so that after a download it is in the file and the response's
            // own body is empty.
            WriteFile(request.downloadTo, AsBytes(std::exchange(response.body, {})));
        } catch (const std::exception&) {
            return {.failure = Failure::Storage};
        }
        return response;
    }

    VirtualNetwork& _network;
    Device& _device;
};

// The socket owns its mailbox and the network only watches it through a weak pointer. Destroying
// the socket thus frees the port, and datagrams still on their way to it are dropped.
class VirtualUdpSocket final : public UdpSocket {
public:
    VirtualUdpSocket(VirtualNetwork& network, Device& device, UdpOptions options)
        : _network(network), _allowsBroadcast(options.allowBroadcast) {
        constexpr uint16_t kFirstFreePort = 49152;
        std::erase_if(network._mailboxes, [](const auto& mailbox) { return mailbox.expired(); });
        uint16_t port = options.port ? options.port : kFirstFreePort;
        // Port 0 asks for a free one: with 49152 and 49153 taken on this device, it gets 49154. A
        // port that was named is tried once and throws if taken. Other devices may use the same
        // number, since the address is compared too.
        for (; !_mailboxesAt(network, {device.address, port}).empty(); ++port) {
            if (options.port) throw SocketError("Address already in use");
        }
        _mailbox = std::make_shared<VirtualNetwork::Mailbox>(&device, port);
        network._mailboxes.push_back(_mailbox);
    }

    void Send(const Endpoint& to, ByteView data) override {
        if (!IsIpAddress(to.address)) throw SocketError("An invalid IP address was specified");
        if (_isBroadcast(to) && !_allowsBroadcast) throw SocketError("Permission denied");
        Device& device = *_mailbox->device;
        // A refused send breaks this socket for good, and later sends throw as well; only a new
        // socket can send again. The checks above come first, so a bad address does not use up a
        // refusal.
        if (device.refusedSends > 0) {
            --device.refusedSends;
            _isBroken = true;
        }
        if (_isBroken) throw SocketError("Network is unreachable");
        Datagram datagram{{device.address, _mailbox->port}, Bytes(data.begin(), data.end())};
        // Recorded before the loss is drawn, so a test also sees datagrams that never arrive, but
        // not those that were refused.
        device.datagrams.push_back({to, datagram.data});
        if (_network._loses(device)) return;
        // Captures the network and not the socket, so the datagram still travels if the sender is
        // closed meanwhile.
        _network._at(_network._now() + _network._trip(device),
                     [&network = _network, to, datagram] { _forward(network, to, datagram); });
    }

    // Gives one datagram a call, in the order of arrival, which jitter can make differ from the
    // order of sending.
    std::optional<Datagram> Poll() override {
        if (_mailbox->datagrams.empty()) return {};
        Datagram datagram = std::move(_mailbox->datagrams.front());
        _mailbox->datagrams.pop_front();
        return datagram;
    }

    uint16_t LocalPort() const override { return _mailbox->port; }

private:
    using Mailboxes = std::vector<std::shared_ptr<VirtualNetwork::Mailbox>>;

    static bool _isBroadcast(const Endpoint& to) { return to.address.ends_with(".255"); }

    // A broadcast finds every open mailbox on the port, the sender's own included if it has that
    // port.
    static Mailboxes _mailboxesAt(VirtualNetwork& network, const Endpoint& to) {
        Mailboxes found;
        for (const auto& each : network._mailboxes) {
            auto mailbox = each.lock();
            if (mailbox && mailbox->port == to.port && (_isBroadcast(to) || mailbox->device->address == to.address))
                found.push_back(mailbox);
        }
        return found;
    }

    // The second leg of the way: each receiver draws its own loss and delay, so a broadcast may
    // reach one device and miss another. A host answers at once, and its answer comes back through
    // here with the addresses swapped.
    static void _forward(VirtualNetwork& network, const Endpoint& to, const Datagram& datagram) {
        for (const auto& mailbox : _mailboxesAt(network, to)) {
            if (network._loses(*mailbox->device)) continue;
            network._at(network._now() + network._trip(*mailbox->device), [weak = std::weak_ptr(mailbox), datagram] {
                if (auto open = weak.lock()) open->datagrams.push_back(datagram);
            });
        }
        VirtualNetwork::Host* host = network._findHost(to.address);
        // `contains` keeps the `[]` below from adding an empty handler for a port that nobody
        // serves.
        if (!host || host->isDown || !host->udp.contains(to.port)) return;
        if (std::optional<Bytes> answer = host->udp[to.port](datagram))
            _forward(network, datagram.sender, {to, *answer});
    }

    VirtualNetwork& _network;
    bool _allowsBroadcast;
    bool _isBroken = false;
    std::shared_ptr<VirtualNetwork::Mailbox> _mailbox;
};

/// What the server does is raised in the app's next frame; what the app sends takes the device's delay.
class VirtualWebSocket final : public WebSocket, public Object, public std::enable_shared_from_this<VirtualWebSocket> {
public:
    VirtualWebSocket(VirtualNetwork& network, Device& device, const std::string& url)
        : _network(network), _device(device) {
        _peer->url = url;
        _peer->send = [inbox = _inbox](Message message) { inbox->push_back(std::move(message)); };
        // A raw pointer, because the peer holds this function itself: a shared one would keep the
        // peer alive forever.
        _peer->close = [peer = _peer.get()] { peer->isOpen = false; };
        std::optional<Url> parsed = Url::Parse(url);
        _host = parsed ? network._findHost(parsed->host) : nullptr;
        App::Current().On(Phase::Network).Add(this, &VirtualWebSocket::_deliver);
        if (!_isBroken()) _later([host = _host, peer = _peer] { host->webSocket(peer); });
        // The app sees the socket open no sooner than the host hears of the connection. If it is
        // broken from the start, nothing was scheduled and this stays 0, so the next delivery
        // reports the failure.
        _opensAt = _lastArrival;
    }
    ~VirtualWebSocket() override { Close(); }

    void Send(Message message) override {
        if (_isBroken()) return;
        // Whether the peer is open is judged on arrival, so a message sent just before the host
        // closes is lost. One sent while still connecting follows the connection request.
        _later([peer = _peer, message] {
            if (!peer->isOpen) return;
            peer->received.push_back(message);
            if (peer->onMessage) peer->onMessage(message);
        });
    }
    // Leaves `_state` alone: `_deliver` finds the peer closed after the trip, and raises
    // `OnClosed` then.
    void Close() override {
        _later([peer = _peer] { peer->isOpen = false; });
    }
    State GetState() const override { return _state; }

private:
    bool _isBroken() const { return !_host || !_host->webSocket || _host->isDown || _device.cutOff; }

    // Nothing arrives ahead of what was sent before it: if the last arrival is at 1.30 and a new
    // trip would end at 1.25, it is put off to 1.30.
    void _later(std::function<void()> action) {
        _lastArrival = std::max(_lastArrival, _network._now() + _network._reliableTrip(_device));
        _network._at(_lastArrival, std::move(action));
    }

    void _deliver() {
        if (_state == State::Closed || _network._now() < _opensAt) return;
        // A handler may let go of the last pointer to this socket; this one keeps it alive until
        // the method ends.
        auto self = shared_from_this();
        if (_isBroken()) return _end("Cannot connect to destination host");
        if (std::exchange(_state, State::Open) == State::Connecting) OnOpened();
        // The inbox is emptied before the handlers run, so what they cause to be added waits for
        // the next frame. Closing comes after, so that the host's last messages still get through.
        for (const Message& message : std::exchange(*_inbox, {})) OnMessage(message);
        if (!_peer->isOpen) _end("");
    }

    void _end(const std::string& error) {
        _state = State::Closed;
        _peer->isOpen = false;
        OnClosed(error);
    }

    VirtualNetwork& _network;
    Device& _device;
    VirtualNetwork::Host* _host = nullptr;
    std::shared_ptr<WebSocketPeer> _peer = std::make_shared<WebSocketPeer>();
    std::shared_ptr<std::vector<Message>> _inbox = std::make_shared<std::vector<Message>>();
    State _state = State::Connecting;
    double _lastArrival = 0;
    double _opensAt = 0;
};

class VirtualLookups final : public INetwork, public IUdp, public IWebSockets, public Object {
public:
    VirtualLookups(VirtualNetwork& network, Device& device) : _network(network), _device(device) {}

private:
    std::shared_ptr<UdpSocket> Open(UdpOptions options) override {
        return std::make_shared<VirtualUdpSocket>(_network, _device, options);
    }
    std::shared_ptr<WebSocket> Open(const std::string& url) override {
        return std::make_shared<VirtualWebSocket>(_network, _device, url);
    }

    bool IsReachable() override { return !_device.cutOff; }

    // An address passes through unchanged, even when the device is cut off. A host that is down
    // still resolves, as its name is still known.
    Task<std::vector<std::string>> Resolve(std::string name) override {
        co_await NextFrame();
        if (IsIpAddress(name)) co_return {name};
        VirtualNetwork::Host* host = _network._findHost(name);
        co_return host && !_device.cutOff ? std::vector{host->address} : std::vector<std::string>();
    }

    Task<std::optional<double>> Ping(std::string address, double timeoutSeconds) override {
        VirtualNetwork::Host* host = _network._findHost(address);
        bool isThere = host ? !host->isDown : std::ranges::count(_network._devices, address, &Device::address) > 0;
        double roundTrip = _network._trip(_device) + _network._trip(_device);
        bool answers = isThere && !_network._loses(_device) && roundTrip <= timeoutSeconds;
        // A missing answer costs the whole timeout. With a delay of 0.05 s and no jitter or loss,
        // a limit of 1 s gives 0.1 after 0.1 s, while a limit of 0.08 s gives nothing after 0.08
        // s.
        co_await RealSeconds(answers ? roundTrip : timeoutSeconds);
        co_return answers ? std::optional(roundTrip) : std::nullopt;
    }

    std::optional<std::string> LocalAddressTowards(const std::string& address) override {
        return _device.cutOff || !IsIpAddress(address) ? std::nullopt : std::optional(_device.address);
    }

    VirtualNetwork& _network;
    Device& _device;
};

// The network and the device must outlive these objects, which hold both by reference.
void ProvideVirtualNet(VirtualNetwork& network, Device& device) {
    Provide<IHttp>(std::make_shared<VirtualHttp>(network, device));
    auto lookups = std::make_shared<VirtualLookups>(network, device);
    Provide<INetwork>(lookups);
    Provide<IUdp>(lookups);
    Provide<IWebSockets>(lookups);
}

}  // namespace atrium::test

// The relay's links, in memory, with the promises and the time-outs of the real ones.

#include "platform/base/Slot.h"
#include "platform/net/Url.h"
#include "server/relay/Relay.h"
#include "tests/network/HarnessWork.h"
#include "tests/network/VirtualPorts.h"

namespace atrium::test {

using relay::Delivery;
using Ending = relay::Link::Ending;

/// What both ends of a link share. The network's queue keeps it alive until it has ended.
class VirtualWire : public std::enable_shared_from_this<VirtualWire> {
public:
    enum Direction { kToServer, kToClient };

    VirtualWire(VirtualNetwork& network, Device& device, double keepAliveSeconds)
        : _network(network), _device(device), _keepAliveSeconds(keepAliveSeconds) {}

    // Must run on a wire already held by a `shared_ptr`, because `_carry` and `_tend` call
    // `shared_from_this`. With a bad name, an unknown host or a host without a relay, the link is
    // `Lost` at once: nothing is scheduled, and `_carry` drops whatever is sent later.
    void Open(const std::string& server, std::shared_ptr<relay::Connection> serverEnd) {
        std::optional<net::Url> url = net::Url::Parse("relay://" + server);
        _host = url ? _network._findHost(url->host) : nullptr;
        if (!_host || !_host->relay) {
            ending = Ending::Lost;
            return;
        }
        // Accepting travels as the first reliable delivery of its lane. No packet of the client
        // can overtake it, so `_peer` is set before the relay receives anything from this wire.
        _carry(kToServer, Delivery::Reliable, 0,
               [this, serverEnd] { _peer = _host->relay->Accept(serverEnd, _network._now()); });
        _tend();
    }

    void Send(Direction direction, Bytes packet, Delivery delivery) {
        // Read before the capture below moves the packet away, as the order in which arguments are
        // evaluated is not fixed.
        size_t size = packet.size();
        _carry(direction, delivery, size, [this, direction, delivery, packet = std::move(packet)]() mutable {
            double now = _network._now();
            if (direction == kToClient) return void(_arrived.push_back({{std::move(packet), delivery}, now}));
            _host->relay->Receive(_peer, packet, delivery, now);
            _host->relay->Update(now);
        });
    }

    // The client's own closing shows in `ending` at once, the server's only when it arrives. Being
    // reliable, it comes after all reliable packets sent before it, and waits with them while the
    // way is blocked.
    void Close(Direction direction) {
        if (direction == kToServer && !ending) ending = Ending::Closed;
        _carry(direction, Delivery::Reliable, 0, [this] { _end(Ending::Closed); });
    }

    std::optional<relay::Packet> Poll() {
        // Even an empty poll counts as attention; `_tend` ends the wire when polls stay away
        // longer than the keep-alive time.
        _lastPoll = _network._now();
        if (_arrived.empty()) return {};
        auto [packet, arrival] = std::move(_arrived.front());
        _arrived.pop_front();
        // The age is the wait between arrival and poll: a packet that arrived at 2.00 and is
        // polled at 2.03 has an age of 0.03.
        packet.age = _lastPoll - arrival;
        return packet;
    }

    bool IsDrained() const { return _arrived.empty(); }
    size_t Backlog(Direction direction) const { return _lanes[direction].backlog; }

    std::optional<Ending> ending;

private:
    static constexpr double kTendingSeconds = 0.1;

    /// One direction. What is sent waits here while the way is blocked.
    struct Lane {
        std::deque<std::pair<size_t, std::function<void()>>> reliable;
        // Bytes of reliable packets sent but not yet delivered, blocked ones included. Unreliable
        // packets are not counted.
        size_t backlog = 0;
        double lastReliableArrival = 0;
        // Reliable and unreliable packets share one numbering, by which late unreliable ones are
        // recognized.
        int sent = 0, lastDelivered = 0;
        /// How many at the front of `reliable` are due.
        int due = 0;
    };

    // Needs `_host`, so it may run only once `Open` has found one.
    bool _isBlocked() const { return _device.cutOff || _host->isDown; }

    void _carry(Direction direction, Delivery delivery, size_t size, std::function<void()> deliver) {
        if (_isOver || !_host || !_host->relay) return;
        Lane& lane = _lanes[direction];
        double now = _network._now();
        int number = ++lane.sent;
        if (delivery == Delivery::Reliable) {
            lane.reliable.emplace_back(size, std::move(deliver));
            lane.backlog += size;
            // Keeps reliable packets in order: if the first is due at 1.30 after repeats and the
            // next would take until 1.10, that one is due at 1.30 too.
            lane.lastReliableArrival = std::max(lane.lastReliableArrival, now + _network._reliableTrip(_device));
            _network._at(lane.lastReliableArrival, [this, self = shared_from_this(), &lane, number] {
                // The packet only becomes due here. If the way is blocked it stays in the lane,
                // and a later `_tend` delivers it.
                ++lane.due;
                lane.lastDelivered = number;
                _drain(lane);
            });
        } else if (!_network._loses(_device)) {
            double arrival = std::max(lane.lastReliableArrival, now + _network._trip(_device));
            _network._at(arrival, [this, self = shared_from_this(), &lane, number, deliver = std::move(deliver)] {
                // Unreliable packets never wait. One is dropped if the way is blocked, if due
                // reliable ones are still held up, or if a later packet came first: number 5 is
                // dropped once 6 has arrived.
                if (_isOver || _isBlocked() || lane.due > 0 || number < lane.lastDelivered) return;
                lane.lastDelivered = number;
                deliver();
            });
        }
    }

    void _drain(Lane& lane) {
        // The conditions are checked anew for each packet, since a delivery can itself end the
        // wire, as a closing does.
        for (; lane.due > 0 && !_isOver && !_isBlocked(); --lane.due) {
            auto [size, deliver] = std::move(lane.reliable.front());
            lane.reliable.pop_front();
            lane.backlog -= size;
            deliver();
        }
    }

    // Runs every tenth of a second until the wire is over. Contact is renewed and the lanes are
    // drained before the time-outs are checked, so a block that ended in time costs nothing but
    // delay.
    void _tend() {
        double now = _network._now();
        if (!_isBlocked()) _lastContact = now;
        for (Lane& lane : _lanes) _drain(lane);
        if (now - _lastPoll > _keepAliveSeconds) _end(Ending::Unattended);
        // Until the relay has accepted, `_peer` is 0 and the limit for connecting applies.
        if (now - _lastContact > (_peer ? relay::kLinkTimeoutSeconds : relay::kConnectTimeoutSeconds))
            _end(Ending::Lost);
        if (!_isOver) _network._at(now + kTendingSeconds, [self = shared_from_this()] { self->_tend(); });
    }

    // Only the first call counts, and an `ending` already set stays, such as the client's own
    // `Closed`. `_isOver` is set before the relay is told, so anything it sends in response is
    // dropped by `_carry`.
    void _end(Ending how) {
        if (std::exchange(_isOver, true)) return;
        if (!ending) ending = how;
        _host->relay->Disconnect(_peer, _network._now());
    }

    VirtualNetwork& _network;
    Device& _device;
    double _keepAliveSeconds;
    VirtualNetwork::Host* _host = nullptr;
    server::Relay::PeerId _peer = 0;
    Lane _lanes[2];
    std::deque<std::pair<relay::Packet, double>> _arrived;
    // Both times start at the wire's creation, so the time-outs count from there. `_network` must
    // be declared above them.
    double _lastPoll = _network._now();
    double _lastContact = _lastPoll;
    bool _isOver = false;
};

namespace {

// Holds the wire weakly, so the relay may keep this end after the wire is gone: sending and
// closing then do nothing, and the backlog is 0.
class ServerEnd final : public relay::Connection {
public:
    explicit ServerEnd(std::weak_ptr<VirtualWire> wire) : _wire(std::move(wire)) {}

    void Send(ByteView packet, Delivery delivery) override {
        if (auto wire = _wire.lock()) wire->Send(VirtualWire::kToClient, Bytes(packet.begin(), packet.end()), delivery);
    }
    void Close() override {
        if (auto wire = _wire.lock()) wire->Close(VirtualWire::kToClient);
    }
    size_t Backlog() const override {
        auto wire = _wire.lock();
        return wire ? wire->Backlog(VirtualWire::kToClient) : 0;
    }

private:
    std::weak_ptr<VirtualWire> _wire;
};

class ClientEnd final : public relay::Link {
public:
    explicit ClientEnd(std::shared_ptr<VirtualWire> wire) : _wire(std::move(wire)) {}
    // Dropping the link closes it. After an explicit `Close` this queues a second closing, which
    // `_end` ignores.
    ~ClientEnd() override { Close(); }

    // The in-memory network's work is the harness's, not the app's: see `HarnessWork`.
    void Send(ByteView packet, Delivery delivery) override {
        const HarnessWork harness;
        _wire->Send(VirtualWire::kToServer, Bytes(packet.begin(), packet.end()), delivery);
    }
    void Close() override {
        const HarnessWork harness;
        _wire->Close(VirtualWire::kToServer);
    }
    size_t Backlog() const override { return _wire->Backlog(VirtualWire::kToServer); }
    std::optional<relay::Packet> Poll() override {
        const HarnessWork harness;
        return _wire->Poll();
    }
    // The ending is withheld until every arrived packet has been polled, so that a caller who
    // stops at an ending misses none of them.
    std::optional<Ending> GetEnding() const override { return _wire->IsDrained() ? _wire->ending : std::nullopt; }

private:
    std::shared_ptr<VirtualWire> _wire;
};

class VirtualTransport final : public relay::ITransport {
public:
    VirtualTransport(VirtualNetwork& network, Device& device) : _network(network), _device(device) {}

    // The protocol makes no difference here. A failed connection still gives a link, whose
    // `GetEnding` then reports `Lost`.
    std::shared_ptr<relay::Link> Connect(const std::string& server, relay::Protocol, double keepAliveSeconds) override {
        auto wire = std::make_shared<VirtualWire>(_network, _device, keepAliveSeconds);
        wire->Open(server, std::make_shared<ServerEnd>(wire));
        return std::make_shared<ClientEnd>(wire);
    }

private:
    VirtualNetwork& _network;
    Device& _device;
};

}  // namespace

void ProvideVirtualTransport(VirtualNetwork& network, Device& device) {
    Provide<relay::ITransport>(std::make_shared<VirtualTransport>(network, device));
}

}  // namespace atrium::test

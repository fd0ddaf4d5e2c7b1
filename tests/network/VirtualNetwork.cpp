/*
 * Keeps the schedule of an in-memory network and runs each action when its time has come. Attached
 * apps pump it in their input phase, and the ports given to them put their deliveries into it.
 * Delays and losses come from one seeded generator, so an extra draw in one place shifts those
 * after it.
 */
#include "tests/network/VirtualNetwork.h"

#include "platform/base/App.h"
#include "platform/base/Log.h"
#include "platform/net/Network.h"
#include "server/relay/Relay.h"
#include "tests/network/VirtualPorts.h"

namespace atrium::test {
namespace {

constexpr double kRepeatSeconds = 0.03;
constexpr int kMaxRepeats = 20;

// Number 300 in block 1 gives 10.1.1.44.
std::string AddressIn(int block, size_t number) {
    return fmt::format("10.{}.{}.{}", block, number / 256, number % 256);
}

}  // namespace

VirtualNetwork::VirtualNetwork(std::shared_ptr<const IClock> clock, uint64_t seed)
    : _clock(std::move(clock)), _random(seed) {}
VirtualNetwork::~VirtualNetwork() = default;

Device& VirtualNetwork::Attach() {
    Device& device = _devices.emplace_back();
    device.address = AddressIn(0, _devices.size());
    App::Current().On(Phase::Input).Add([this] { Pump(); });
    ProvideVirtualNet(*this, device);
    ProvideVirtualTransport(*this, device);
    return device;
}

void VirtualNetwork::ServeHttp(const std::string& host, HttpHandler handler) {
    _host(host).http = std::move(handler);
}
void VirtualNetwork::ServeUdp(const std::string& host, uint16_t port, UdpHandler handler) {
    _host(host).udp[port] = std::move(handler);
}
void VirtualNetwork::ServeWebSocket(const std::string& host, WebSocketHandler handler) {
    _host(host).webSocket = std::move(handler);
}
void VirtualNetwork::ServeRelay(const std::string& host, server::Relay& relay) {
    _host(host).relay = &relay;
}
std::string VirtualNetwork::AddHost(const std::string& host) {
    return _host(host).address;
}
void VirtualNetwork::SetDown(const std::string& host, bool down) {
    _host(host).isDown = down;
}

void VirtualNetwork::Pump() {
    // An action that leads back here must not start a second round inside the first.
    if (_deliveryTime) return;
    double now = _clock->Seconds();
    while (!_due.empty() && _due.begin()->first <= now) {
        // Taken out before it runs, so an action may schedule others; those already due run in
        // this same round.
        auto next = _due.extract(_due.begin());
        _deliveryTime = next.key();
        Guarded(next.mapped());
    }
    _deliveryTime.reset();
    for (auto& [name, host] : _hosts) {
        if (host.relay) host.relay->Update(now);
    }
}

// Adds a host that is not known yet, so even `SetDown` on a new name creates one. An IP address
// serves as its own address.
VirtualNetwork::Host& VirtualNetwork::_host(const std::string& name) {
    if (Host* known = _findHost(name)) return *known;
    std::string address = net::IsIpAddress(name) ? name : AddressIn(1, _hosts.size() + 1);
    return _hosts[name] = {address};
}

VirtualNetwork::Host* VirtualNetwork::_findHost(const std::string& nameOrAddress) {
    for (auto& [name, host] : _hosts) {
        if (name == nameOrAddress || host.address == nameOrAddress) return &host;
    }
    return nullptr;
}

void VirtualNetwork::_at(double time, std::function<void()> action) {
    _due.emplace(time, std::move(action));
}

double VirtualNetwork::_trip(const Device& device) {
    return device.delay + device.jitter * _random.Unit();
}
bool VirtualNetwork::_loses(const Device& device) {
    return device.cutOff || _random.Unit() < device.loss;
}

// Loss only delays here: with a delay of 0.05 s, no jitter and two losses, it takes 0.05 + 2 *
// 0.13 = 0.31 s. The cap on repeats lets the loop end even at a loss of 1.
double VirtualNetwork::_reliableTrip(const Device& device) {
    double time = _trip(device);
    for (int repeats = 0; repeats < kMaxRepeats && _random.Unit() < device.loss; ++repeats)
        time += 2 * device.delay + kRepeatSeconds;
    return time;
}

}  // namespace atrium::test

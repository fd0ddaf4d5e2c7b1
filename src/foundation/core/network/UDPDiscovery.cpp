/*
 * Runs a UDP socket that may broadcast: `Run` opens it, `OnUpdate` drains it and hands on each
 * message, whole and split at colons, and `Close` drops it. Socket errors from opening and sending
 * go to `OnError` instead of reaching the caller.
 */
#include "foundation/core/network/UDPDiscovery.h"

#include "foundation/core/network/NetworkUtil.h"
#include "platform/base/Settings.h"
#include "platform/base/Text.h"

namespace atrium::core {

namespace {
/// So that a flood cannot stall a frame.
constexpr int kDatagramsPerFrame = 32;
}  // namespace

void UDPDiscovery::Run() {
    if (Running()) return;
    try {
        _localIpAddress = _ownAddress();
        // The setting is negated: when it is off, the global broadcast address is used; when on,
        // one built from the local address.
        _broadcastAddress =
            NetworkUtil::GetNetworkBroadcastAddress(!_config().broadcastOnNetworkAddress, _localIpAddress);
        _socket = Port<net::IUdp>().Open({.port = _ownPort(), .allowBroadcast = true});
    } catch (const net::SocketError& error) {
        return OnError(error.what());
    }
    OnStarted();
    // `OnStarted` may have closed the socket again.
    if (Running()) _begin();
}

void UDPDiscovery::Close() {
    if (!Running()) return;
    _socket.reset();
    OnClose();
    _end();
}

void UDPDiscovery::OnUpdate() {
    // `Running()` is tested each time because handling a datagram may close the socket. Datagrams
    // beyond the limit wait for the next update.
    for (int i = 0; i < kDatagramsPerFrame && Running(); ++i) {
        std::optional<net::Datagram> datagram = _socket->Poll();
        if (!datagram) return;
        std::string text(AsText(datagram->data));
        _receive(text, Split(text, ":"), datagram->sender);
    }
}

std::string UDPDiscovery::_ownAddress() const {
    return NetworkUtil::GetLocalIpAddress();
}

std::string UDPDiscovery::_appId() const {
    return _config().appId.empty() ? Setting("discoveryAppId", "org.example.atrium") : _config().appId;
}

void UDPDiscovery::_say(const std::string& message) {
    if (doDispatchMessages) OnMessage(message);
}

bool UDPDiscovery::_send(const net::Endpoint& to, std::string_view text) {
    try {
        if (Running()) _socket->Send(to, AsBytes(text));
        return Running();
    } catch (const net::SocketError& error) {
        OnError(error.what());
        return false;
    }
}

}  // namespace atrium::core

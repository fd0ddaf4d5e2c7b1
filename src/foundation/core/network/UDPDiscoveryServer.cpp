/*
 * Answers discovery requests with the room, address and port a client needs to connect. `_receive`
 * checks a request and sends one reply, then calls `_begin`, which only reports that the server is
 * waiting.
 */
#include "foundation/core/network/UDPDiscoveryServer.h"

#include "platform/net/Network.h"

namespace atrium::core {

std::string UDPDiscoveryServer::_ownAddress() const {
    return configSo.useIpAddress ? configSo.ipAddress : UDPDiscovery::_ownAddress();
}

void UDPDiscoveryServer::_begin() {
    _say(fmt::format("Broadcasting on {}:{}. Waiting for clients on port {} ...", BroadcastAddress(), configSo.outPort,
                     configSo.inPort));
}

void UDPDiscoveryServer::_receive(const std::string& text, const std::vector<std::string>& fields,
                                  const net::Endpoint& sender) {
    if (fields.size() >= 2 && fields[0] == _appId() && net::IsIpAddress(fields[1])) {
        // Never to the address in the request, or anyone could aim our replies at a third host.
        const std::string& client = sender.address;
        _say(fmt::format("Received {} from {}, sending response to {} on port {}", text, client, client,
                         configSo.inPort));
        // A client splits this at its colons and reads it by position, so a colon in `roomId`
        // would shift the address and port.
        std::string reply =
            fmt::format("{}:{}:{}:{}", _appId(), configSo.roomId, LocalIpAddress(), configSo.connectPort);
        if (_send({client, configSo.inPort}, reply)) _say("Sent response to " + client);
    }
    // A handler of the messages above may have closed the server.
    if (Running()) _begin();
}

}  // namespace atrium::core

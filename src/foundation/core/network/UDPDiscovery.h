#pragma once

#include "platform/net/Udp.h"
#include "platform/scene/Component.h"

namespace atrium::core {

/// What the two ends of a discovery must agree on.
struct UDPDiscoveryConfig {
    /// The servers' port, and the clients'.
    uint16_t outPort = 8888, inPort = 8887;
    /// Empty for the setting "discoveryAppId".
    std::string appId;
    /// To the subnet's broadcast address, rather than 255.255.255.255.
    bool broadcastOnNetworkAddress = true;
    ATRIUM_RECORD(outPort, inPort, appId, broadcastOnNetworkAddress)
};

/// What client and server of the discovery on the local network share: a socket that is open while they run.
class UDPDiscovery : public scene::Component {
public:
    /// Whether `OnMessage` tells of the progress.
    bool doDispatchMessages = true;
    Event<> OnStarted, OnClose;
    Event<const std::string&> OnMessage, OnError;

    /// A socket error raises `OnError`, and leaves it stopped.
    void Run();
    void Close();

    bool Running() const { return _socket != nullptr; }
    const std::string& LocalIpAddress() const { return _localIpAddress; }
    const std::string& BroadcastAddress() const { return _broadcastAddress; }

protected:
    virtual const UDPDiscoveryConfig& _config() const = 0;
    virtual uint16_t _ownPort() const = 0;
    virtual std::string _ownAddress() const;
    virtual void _begin() = 0;
    virtual void _end() = 0;
    /// `fields` is the text, split at its colons.
    virtual void _receive(const std::string& text, const std::vector<std::string>& fields,
                          const net::Endpoint& sender) = 0;

    std::string _appId() const;
    void _say(const std::string& message);
    /// A failure raises `OnError`.
    bool _send(const net::Endpoint& to, std::string_view text);

private:
    void OnUpdate() override;

    std::shared_ptr<net::UdpSocket> _socket;
    std::string _localIpAddress, _broadcastAddress;
};

}  // namespace atrium::core

#pragma once

#include <set>

#include "foundation/core/network/UDPDiscovery.h"

namespace atrium::core {

struct UDPDiscoveryServerObject {
    /// The whole reply.
    std::string ResponseStr, AppId, RoomId, IpAddress;
    int ConnectPort = 0;
};

struct UDPDiscoveryClientConfigSO : UDPDiscoveryConfig {
    /// The length of one attempt, in seconds.
    float timeOut = 4;
    int numRetries = 10;
    bool closeAfterServerResponse = false;

    void ListFields(Fields& fields) {
        UDPDiscoveryConfig::ListFields(fields);
        ATRIUM_FIELDS(timeOut, numRetries, closeAfterServerResponse);
    }
};

/// Broadcasts "appId:address" again and again, and collects the servers that answer.
class UDPDiscoveryClient : public UDPDiscovery {
public:
    UDPDiscoveryClientConfigSO configSo;
    /// Once for each server of this app.
    Event<const UDPDiscoveryServerObject&> OnSuccess;

    /// Empty again once the client has closed.
    const std::vector<UDPDiscoveryServerObject>& ServerObjects() const { return _servers; }
    /// Always empty: each server's address is in its `UDPDiscoveryServerObject`.
    const std::string& ServerIpAddress() const { return _serverIpAddress; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(configSo, doDispatchMessages); }

private:
    const UDPDiscoveryConfig& _config() const override { return configSo; }
    uint16_t _ownPort() const override { return configSo.inPort; }
    void _begin() override;
    void _end() override;
    void _receive(const std::string& text, const std::vector<std::string>& fields,
                  const net::Endpoint& sender) override;
    void _onTimeout();

    std::string _serverIpAddress;
    std::set<std::string> _replies;
    std::vector<UDPDiscoveryServerObject> _servers;
    int _retries = 0;
};

}  // namespace atrium::core

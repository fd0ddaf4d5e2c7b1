#pragma once

#include "foundation/core/network/UDPDiscovery.h"

namespace atrium::core {

struct UDPDiscoveryServerConfigSO : UDPDiscoveryConfig {
    std::string roomId = "room1";
    /// Where a client is to connect afterwards.
    int connectPort = 7777;
    /// Announced in place of the detected address when `useIpAddress` is set.
    std::string ipAddress;
    bool useIpAddress = false;

    void ListFields(Fields& fields) {
        UDPDiscoveryConfig::ListFields(fields);
        ATRIUM_FIELDS(roomId, connectPort, ipAddress, useIpAddress);
    }
};

/// Answers each request of its own app with "appId:roomId:address:port".
class UDPDiscoveryServer : public UDPDiscovery {
public:
    UDPDiscoveryServerConfigSO configSo;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(configSo, doDispatchMessages); }

private:
    const UDPDiscoveryConfig& _config() const override { return configSo; }
    uint16_t _ownPort() const override { return configSo.outPort; }
    std::string _ownAddress() const override;
    void _begin() override;
    void _end() override { _say("Broadcasting canceled."); }
    void _receive(const std::string& text, const std::vector<std::string>& fields,
                  const net::Endpoint& sender) override;
};

}  // namespace atrium::core

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Files.h"
#include "platform/base/Task.h"

namespace atrium::net {

/// The port through which the app asks about the network itself.
class INetwork {
public:
    virtual ~INetwork() = default;

    /// Whether any interface is up. Loopback counts, since the server may be on this machine.
    virtual bool IsReachable() = 0;
    /// A host's IPv4 addresses; none when it is unknown. A literal address gives itself.
    virtual Task<std::vector<std::string>> Resolve(std::string host) = 0;
    /// The round trip to a literal address in seconds; nothing when no answer came in time.
    virtual Task<std::optional<double>> Ping(std::string address, double timeoutSeconds) = 0;
    /// This device's own address on the way to a literal one, without sending anything; nothing when there is no way.
    virtual std::optional<std::string> LocalAddressTowards(const std::string& address) = 0;
};

/// Whether a text is a literal IPv4 or IPv6 address.
bool IsIpAddress(std::string_view text);

/// Provides the real `IHttp`, `IUdp`, `IWebSockets` and `INetwork` to the current app. The PEM file adds to the
/// system's trusted certificates.
void ProvideSystemNetwork(const Path& trustedCertificates = {});

}  // namespace atrium::net

/*
 * Finds the device's own address, derives a broadcast address from it and pings hosts, all through
 * the network port. `GetLocalIpAddress` throws when it finds no address, while `GetIp` and
 * `Ping::Send` report that in their results.
 */
#include "foundation/core/network/NetworkUtil.h"

#include "foundation/core/device/SystemInfo.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/base/Slot.h"
#include "platform/net/Network.h"
#include "platform/net/Udp.h"
#include "platform/net/Url.h"

namespace atrium::core {

namespace {
/// Reserved for documentation, so it follows the default route and reaches nobody.
constexpr const char* kDefaultProbe = "192.0.2.1";
}  // namespace

Task<std::optional<std::string>> NetworkUtil::GetIp() {
    std::vector<std::string> addresses = co_await Port<net::INetwork>().Resolve(SystemInfo::Facts().systemName);
    co_return addresses.empty() ? std::nullopt : std::optional(addresses[0]);
}

std::string NetworkUtil::GetLocalIpAddress() {
    auto* network = FindPort<net::INetwork>();
    // A missing network port and a missing address end the same way, in the throw below.
    auto address = network ? network->LocalAddressTowards(Setting("localIpProbe", kDefaultProbe)) : std::nullopt;
    if (!address) throw net::SocketError("Network is unreachable");
    return *address;
}

std::string NetworkUtil::GetNetworkBroadcastAddress(bool global, std::string localIpAddress, std::string_view last) {
    if (global) return net::kBroadcastAddress;
    if (localIpAddress.empty()) localIpAddress = GetLocalIpAddress();
    // Keeps everything up to the last dot: "a.b.c.d" becomes "a.b.c.255". Without a dot, `rfind`
    // gives npos, npos + 1 wraps to 0 and only `last` remains.
    return localIpAddress.substr(0, localIpAddress.rfind('.') + 1).append(last);
}

Task<bool> Ping::Send(std::string host, int milliSeconds, Action<> onSuccess, Action<> onFailed) {
    auto* network = FindPort<net::INetwork>();
    std::vector<std::string> addresses;
    if (net::IsIpAddress(host)) {
        addresses.push_back(host);
    } else if (auto url = net::Url::Parse(host); url && network) {
        addresses = co_await network->Resolve(url->host);
    }
    if (addresses.empty() || !network) {
        Log::Info("Ping: no address for '{}'", host);
        co_return false;
    }

    // Dividing by 1000.0 keeps fractions: 250 ms becomes 0.25, where integer division would give
    // 0.
    bool answered = (co_await network->Ping(addresses[0], milliSeconds / 1000.0)).has_value();
    Guarded(answered ? onSuccess : onFailed);
    co_return answered;
}

}  // namespace atrium::core

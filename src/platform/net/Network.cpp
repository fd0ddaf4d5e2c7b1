/*
 * Tells literal IP addresses from names, and installs the system's network ports, of which HTTP
 * and WebSockets take the extra certificates.
 */
#include "platform/net/Network.h"

#include <arpa/inet.h>

#include "platform/base/Slot.h"
#include "platform/net/system/SystemPorts.h"

namespace atrium::net {

bool IsIpAddress(std::string_view text) {
    // inet_pton needs a terminated string, which a view doesn't promise. The IPv6 struct has room
    // for either family's result.
    std::string terminated(text);
    in6_addr address;
    return inet_pton(AF_INET, terminated.c_str(), &address) == 1 ||
           inet_pton(AF_INET6, terminated.c_str(), &address) == 1;
}

void ProvideSystemNetwork(const Path& trustedCertificates) {
    Provide(MakeSystemHttp(trustedCertificates));
    Provide(MakeSystemWebSockets(trustedCertificates));
    Provide(MakeSystemUdp());
    Provide(MakeSystemLookups());
}

}  // namespace atrium::net

#pragma once

#include "platform/net/Http.h"
#include "platform/net/Network.h"
#include "platform/net/Udp.h"
#include "platform/net/WebSocket.h"

// The real ports one by one, for whoever doesn't want all of `ProvideSystemNetwork`.
namespace atrium::net {

std::shared_ptr<IHttp> MakeSystemHttp(const Path& trustedCertificates = {});
std::shared_ptr<IWebSockets> MakeSystemWebSockets(const Path& trustedCertificates = {});
std::shared_ptr<IUdp> MakeSystemUdp();
std::shared_ptr<INetwork> MakeSystemLookups();

}  // namespace atrium::net

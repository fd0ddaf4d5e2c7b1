#pragma once

#include <optional>
#include <string>

#include "platform/base/Action.h"
#include "platform/base/Task.h"

namespace atrium::core {

struct NetworkUtil {
    /// The first address of the device's own host name.
    static Task<std::optional<std::string>> GetIp();
    /// The address that the device has on its way to that of the setting "localIpProbe". Throws `SocketError`.
    static std::string GetLocalIpAddress();
    /// 255.255.255.255 when `global`; else the local address with its last part replaced.
    static std::string GetNetworkBroadcastAddress(bool global, std::string localIpAddress = {},
                                                  std::string_view last = "255");
};

struct Ping {
    /// `host` is a literal address or a whole URL. One that leads to no address is logged, and gives false without
    /// either callback.
    static Task<bool> Send(std::string host, int milliSeconds, Action<> onSuccess = {}, Action<> onFailed = {});
};

}  // namespace atrium::core

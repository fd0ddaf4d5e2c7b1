#pragma once

namespace atrium::api {

/// The port through which the gateway learns whether the device is online. Without it, the device counts as offline.
class IConnectivity {
public:
    virtual ~IConnectivity() = default;
    virtual bool IsConnected() = 0;
};

}  // namespace atrium::api

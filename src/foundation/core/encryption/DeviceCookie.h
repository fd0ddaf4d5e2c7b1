#pragma once

#include "platform/base/Fields.h"

namespace atrium::core {

/// What identifies this device to the back end.
struct DeviceCookie {
    /// 64 lower-case hex digits that stay the same for a device.
    static std::string GetDeviceHash();
    /// Throws `ValueError`.
    static std::string DecryptDeviceCookie(std::string_view ecryptedCookie);

private:
    /// The build's serial, or the device's own id where there is none.
    static std::string _getSerial();
};

struct DeviceCookieObject {
    std::string model, type, oid, serial, dui;
    ATRIUM_RECORD(model, type, oid, serial, dui)

    /// As JSON.
    std::string GetString() const;
};

}  // namespace atrium::core

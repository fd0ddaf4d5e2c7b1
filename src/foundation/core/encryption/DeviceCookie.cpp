#include "foundation/core/encryption/DeviceCookie.h"

#include "foundation/core/android/AndroidBridge.h"
#include "foundation/core/encryption/AES.h"
#include "platform/base/Crypto.h"
#include "platform/base/Json.h"
#include "platform/base/Preferences.h"

namespace atrium::core {

std::string DeviceCookie::GetDeviceHash() {
    std::string serial = AndroidBridge::Current().BuildSerial();
    if (serial.empty() || serial == "unknown") serial = Preferences::Current().DeviceId();
    return ToHex(Sha256(AsBytes(serial)));
}

std::string DeviceCookie::DecryptDeviceCookie(std::string_view encryptedCookie) {
    return AES().DecryptString(encryptedCookie);
}

std::string DeviceCookieObject::GetString() const {
    return ToJson(*this, Dialect::Plain);
}

}  // namespace atrium::core

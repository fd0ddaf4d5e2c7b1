/*
 * Derives a hash from the device's serial, decrypts cookies with the default `AES` key and writes
 * a cookie's record as JSON.
 */
#include "foundation/core/encryption/DeviceCookie.h"

#include "foundation/core/android/AndroidBridge.h"
#include "foundation/core/encryption/AES.h"
#include "platform/base/Crypto.h"
#include "platform/base/Json.h"
#include "platform/base/Preferences.h"

namespace atrium::core {

std::string DeviceCookie::GetDeviceHash() {
    return ToHex(Sha256(AsBytes(_getSerial())));
}

std::string DeviceCookie::_getSerial() {
    std::string serial = AndroidBridge::Current().BuildSerial();
    // Android reports "unknown" where the serial is withheld; hashing that would give all such
    // devices one common hash.
    if (serial.empty() || serial == "unknown") serial = Preferences::Current().DeviceId();
    return serial;
}

std::string DeviceCookie::DecryptDeviceCookie(std::string_view ecryptedCookie) {
    return AES().DecryptString(ecryptedCookie);
}

std::string DeviceCookieObject::GetString() const {
    return ToJson(*this, Dialect::Plain);
}

}  // namespace atrium::core

#pragma once

#include <string>

#include "platform/base/Bytes.h"

namespace atrium::core {

/// The cipher shared with the back end, for PINs and token data: AES-256 in CBC mode with a zero IV, on ASCII text,
/// written as Base64. The back end relies on each of these.
class AES {
public:
    /// With the setting "passphrase".
    AES();
    explicit AES(std::string_view encryptionPhrase);

    /// Characters outside ASCII become "?".
    std::string EncryptString(std::string_view plainText) const;
    /// Throws `ValueError` on bad Base64, a bad length or bad padding, which is also what a wrong key gives.
    std::string DecryptString(std::string_view cipherText) const;

private:
    Bytes _key;
};

struct MD5 {
    /// The digest, as 32 lower-case hex digits.
    static std::string EncryptString(std::string_view plainText);
};

}  // namespace atrium::core

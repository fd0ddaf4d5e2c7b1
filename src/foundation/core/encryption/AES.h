#pragma once

#include <string>

#include "platform/base/Bytes.h"

namespace atrium::core {

/// The deployment's passphrase of the cipher, which must be the back end's: the setting "passphrase".
struct EncryptionConfig {
    static std::string EncryptionPhrase();
};

/// The cipher shared with the back end, for PINs and token data: AES-256 in CBC mode with a zero IV, on ASCII text,
/// written as Base64. The back end relies on each of these.
class AES {
public:
    /// With `EncryptionConfig::EncryptionPhrase`.
    AES();
    explicit AES(std::string_view encryptionPhrase);

    /// Characters outside ASCII become "?".
    std::string EncryptString(std::string_view plainText) const;
    /// Throws `ValueError` on bad Base64, a bad length or bad padding, which is also what a wrong key gives.
    std::string DecryptString(std::string_view cipherText) const;

private:
    Bytes _key;
    /// All zero, as the back end has it.
    Bytes _iv;
};

struct MD5 {
    /// The digest, as 32 lower-case hex digits.
    static std::string EncryptString(std::string_view plainText);
    /// A digest cannot be reversed: always throws `std::logic_error`.
    [[noreturn]] static std::string DecryptString(std::string_view cipherText);
};

}  // namespace atrium::core

/*
 * Encrypts text to Base64 and back under a key hashed from a passphrase, and digests text with
 * MD5. Passphrase and plain text go through the same reduction to ASCII first. Key and IV are set
 * at construction and only read afterwards.
 */
#include "foundation/core/encryption/AES.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/base/Crypto.h"
#include "platform/base/Settings.h"
#include "platform/base/Text.h"
#include "platform/base/Value.h"

namespace atrium::core {

namespace {

constexpr size_t kBlockSize = 16;
constexpr uint8_t kLastAscii = 127;

Bytes ToAscii(std::string_view text) {
    Bytes ascii;
    // Works on code points, so a character of several bytes becomes a single "?".
    for (char32_t character : ToCodePoints(text)) ascii.push_back(character > kLastAscii ? '?' : uint8_t(character));
    return ascii;
}

}  // namespace

std::string EncryptionConfig::EncryptionPhrase() {
    return Setting("passphrase");
}

AES::AES() : AES(EncryptionConfig::EncryptionPhrase()) {}

// SHA-256 gives 32 bytes, the key length of AES-256, for a passphrase of any length.
AES::AES(std::string_view encryptionPhrase) : _key(Sha256(ToAscii(encryptionPhrase))), _iv(kBlockSize, 0) {}

std::string AES::EncryptString(std::string_view plainText) const {
    return ToBase64(AesEncrypt(AesMode::Cbc, _key, _iv, ToAscii(plainText)));
}

std::string AES::DecryptString(std::string_view cipherText) const {
    std::optional<Bytes> cipher = FromBase64(cipherText);
    std::optional<Bytes> plain = cipher ? AesDecrypt(AesMode::Cbc, _key, _iv, *cipher) : std::nullopt;
    if (!plain) throw ValueError("The text cannot be deciphered");
    std::ranges::replace_if(*plain, [](uint8_t byte) { return byte > kLastAscii; }, '?');
    return std::string(AsText(*plain));
}

std::string MD5::EncryptString(std::string_view plainText) {
    // Digests the bytes as given, without the reduction to ASCII.
    return ToHex(Md5(AsBytes(plainText)));
}

std::string MD5::DecryptString([[maybe_unused]] std::string_view cipherText) {
    throw std::logic_error("An MD5 digest cannot be deciphered");
}

}  // namespace atrium::core

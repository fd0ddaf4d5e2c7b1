#include "foundation/core/encryption/AES.h"

#include <algorithm>
#include <array>

#include "platform/base/Crypto.h"
#include "platform/base/Settings.h"
#include "platform/base/Text.h"
#include "platform/base/Value.h"

namespace atrium::core {

namespace {

constexpr std::array<uint8_t, 16> kZeroIv{};
constexpr uint8_t kLastAscii = 127;

Bytes ToAscii(std::string_view text) {
    Bytes ascii;
    for (char32_t character : ToCodePoints(text)) ascii.push_back(character > kLastAscii ? '?' : uint8_t(character));
    return ascii;
}

}  // namespace

AES::AES() : AES(Setting("passphrase")) {}

AES::AES(std::string_view encryptionPhrase) : _key(Sha256(ToAscii(encryptionPhrase))) {}

std::string AES::EncryptString(std::string_view plainText) const {
    return ToBase64(AesEncrypt(AesMode::Cbc, _key, kZeroIv, ToAscii(plainText)));
}

std::string AES::DecryptString(std::string_view cipherText) const {
    std::optional<Bytes> cipher = FromBase64(cipherText);
    std::optional<Bytes> plain = cipher ? AesDecrypt(AesMode::Cbc, _key, kZeroIv, *cipher) : std::nullopt;
    if (!plain) throw ValueError("The text cannot be deciphered");
    std::ranges::replace_if(*plain, [](uint8_t byte) { return byte > kLastAscii; }, '?');
    return std::string(AsText(*plain));
}

std::string MD5::EncryptString(std::string_view plainText) {
    return ToHex(Md5(AsBytes(plainText)));
}

}  // namespace atrium::core

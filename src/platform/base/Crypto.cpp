#include "platform/base/Crypto.h"

#include <fmt/core.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace atrium::inline base {
namespace {

constexpr size_t kAesBlock = 16;

Bytes Digest(const EVP_MD* kind, ByteView data) {
    Bytes digest(EVP_MD_get_size(kind));
    if (!EVP_Digest(data.data(), data.size(), digest.data(), nullptr, kind, nullptr))
        throw std::runtime_error("Hashing failed");
    return digest;
}

std::optional<Bytes> Aes(bool encrypt, AesMode mode, ByteView key, ByteView iv, ByteView input) {
    std::string name = fmt::format("AES-{}-{}", key.size() * 8, mode == AesMode::Cbc ? "CBC" : "ECB");
    const EVP_CIPHER* cipher = EVP_get_cipherbyname(name.c_str());
    if (!cipher || (mode == AesMode::Cbc && iv.size() != kAesBlock))
        throw std::invalid_argument("An AES key or vector has the wrong size");

    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    Bytes output(input.size() + kAesBlock);
    int body = 0, tail = 0;
    if (!EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv.data(), encrypt) ||
        !EVP_CipherUpdate(context.get(), output.data(), &body, input.data(), int(input.size())) ||
        !EVP_CipherFinal_ex(context.get(), output.data() + body, &tail)) {
        return {};
    }
    output.resize(body + tail);
    return output;
}

}  // namespace

Bytes Md5(ByteView data) {
    return Digest(EVP_md5(), data);
}
Bytes Sha256(ByteView data) {
    return Digest(EVP_sha256(), data);
}

Bytes HmacSha256(ByteView key, ByteView data) {
    Bytes mac(32);
    const void* keyBytes = key.empty() ? static_cast<const void*>("") : key.data();
    if (!HMAC(EVP_sha256(), keyBytes, int(key.size()), data.data(), data.size(), mac.data(), nullptr))
        throw std::runtime_error("Hashing failed");
    return mac;
}

Bytes SecureRandomBytes(size_t count) {
    Bytes bytes(count);
    if (RAND_bytes(bytes.data(), int(count)) != 1) throw std::runtime_error("The system has no random numbers");
    return bytes;
}

bool SecretsEqual(ByteView a, ByteView b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}
Bytes AesEncrypt(AesMode mode, ByteView key, ByteView iv, ByteView plain) {
    return Aes(true, mode, key, iv, plain).value();
}
std::optional<Bytes> AesDecrypt(AesMode mode, ByteView key, ByteView iv, ByteView cipher) {
    return Aes(false, mode, key, iv, cipher);
}

}  // namespace atrium::inline base

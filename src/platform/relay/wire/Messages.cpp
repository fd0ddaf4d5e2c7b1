/*
 * Encrypts and authenticates encoded messages under a session key, and applies partial changes to
 * room options and property maps. Seal and Unseal derive the same two keys from the session key by
 * HMAC, so encryption and tagging do not share one.
 */
#include "platform/relay/wire/Messages.h"

#include "platform/base/Crypto.h"

namespace atrium::relay::wire {
namespace {

constexpr size_t kIvBytes = 16;

Bytes CipherKey(ByteView sessionKey) {
    return HmacSha256(sessionKey, AsBytes("cipher"));
}

Bytes Tag(const Sealed& sealed, ByteView sessionKey) {
    // IV and ciphertext are joined without lengths, so Unseal must fix the IV's size to keep the
    // boundary between them unambiguous.
    Bytes covered = sealed.iv;
    covered.insert(covered.end(), sealed.cipher.begin(), sealed.cipher.end());
    return HmacSha256(HmacSha256(sessionKey, AsBytes("tag")), covered);
}

}  // namespace

void RoomSettings::ApplyTo(RoomOptions& options) const {
    options.open = open.value_or(options.open);
    options.visible = visible.value_or(options.visible);
    options.maxPlayers = maxPlayers.value_or(options.maxPlayers);
}

Bytes Seal(ByteView message, ByteView sessionKey) {
    Sealed sealed{SecureRandomBytes(kIvBytes)};
    sealed.cipher = AesEncrypt(AesMode::Cbc, CipherKey(sessionKey), sealed.iv, message);
    sealed.tag = Tag(sealed, sessionKey);
    return Encode(sealed);
}

Bytes Unseal(const Sealed& sealed, ByteView sessionKey) {
    std::optional<Bytes> message;
    // The tag is compared before decrypting, so altered bytes do not reach AesDecrypt.
    if (sealed.iv.size() == kIvBytes && SecretsEqual(sealed.tag, Tag(sealed, sessionKey))) {
        message = AesDecrypt(AesMode::Cbc, CipherKey(sessionKey), sealed.iv, sealed.cipher);
    }
    if (!message) throw ValueError("a seal is broken");
    return std::move(*message);
}

// Keys missing from the changes keep their values; none is removed.
void Merge(Properties& properties, const Properties& changes) {
    for (const auto& [key, value] : changes) properties[key] = value;
}

}  // namespace atrium::relay::wire

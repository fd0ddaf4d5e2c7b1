#include "platform/relay/Login.h"

#include "platform/base/Crypto.h"

namespace atrium::relay {
namespace {

/// The purpose comes first, so that no nonce can make the proof equal a session's key.
Bytes Derive(ByteView loginKey, std::string purpose, ByteView nonce) {
    return HmacSha256(loginKey, AsBytes(purpose.append(AsText(nonce))));
}

}  // namespace

Bytes LoginKey(std::string_view bearerToken) {
    return Sha256(AsBytes(bearerToken));
}
std::string TokenId(ByteView loginKey) {
    return ToHex(Sha256(loginKey));
}
Bytes LoginProof(ByteView loginKey, ByteView nonce) {
    return Derive(loginKey, "proof", nonce);
}
Bytes SessionKey(ByteView loginKey, ByteView nonce) {
    return Derive(loginKey, "session", nonce);
}

}  // namespace atrium::relay

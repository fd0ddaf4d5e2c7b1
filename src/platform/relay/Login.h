#pragma once

#include "platform/base/Bytes.h"

// How a client shows the relay that it holds a bearer token, without sending it.
namespace atrium::relay {

/// SHA-256 of the token: the secret that client and back end share.
Bytes LoginKey(std::string_view bearerToken);
/// The public name of a login: SHA-256 of its key, in hex.
std::string TokenId(ByteView loginKey);
/// The answer to the server's challenge.
Bytes LoginProof(ByteView loginKey, ByteView nonce);
/// The key of one connection's sealed messages.
Bytes SessionKey(ByteView loginKey, ByteView nonce);

}  // namespace atrium::relay

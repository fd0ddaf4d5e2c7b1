#pragma once

#include "platform/base/Bytes.h"

namespace atrium::inline base {

Bytes Md5(ByteView data);
Bytes Sha256(ByteView data);
Bytes HmacSha256(ByteView key, ByteView data);
Bytes SecureRandomBytes(size_t count);
/// Takes the same time wherever the two differ.
bool SecretsEqual(ByteView a, ByteView b);

enum class AesMode { Ecb, Cbc };

/// AES with PKCS #7 padding. The key has 16, 24 or 32 bytes and, for CBC, the `iv` 16; anything else throws.
Bytes AesEncrypt(AesMode mode, ByteView key, ByteView iv, ByteView plain);
/// Fails on a wrong length or padding.
std::optional<Bytes> AesDecrypt(AesMode mode, ByteView key, ByteView iv, ByteView cipher);

}  // namespace atrium::inline base

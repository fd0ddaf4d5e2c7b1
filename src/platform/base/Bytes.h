#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace atrium::inline base {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

ByteView AsBytes(std::string_view text);
std::string_view AsText(ByteView bytes);
Bytes ToBytes(std::string_view text);

/// Lower case.
std::string ToHex(ByteView bytes);
std::optional<Bytes> FromHex(std::string_view text);
std::string ToBase64(ByteView bytes);
/// White space is skipped; anything else that is not Base64 fails.
std::optional<Bytes> FromBase64(std::string_view text);

Bytes Gzip(ByteView bytes);
/// Fails on damaged data, and on data that would unpack to more than `maxSize`.
std::optional<Bytes> Gunzip(ByteView bytes, size_t maxSize);

}  // namespace atrium::inline base

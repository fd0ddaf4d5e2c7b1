#include "platform/base/Bytes.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace atrium::inline base {
namespace {
constexpr std::string_view kHex = "0123456789abcdef";
constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kGzipWindow = 15 + 16;
}  // namespace

ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
std::string_view AsText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
Bytes ToBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::string ToHex(ByteView bytes) {
    std::string text;
    for (uint8_t byte : bytes) text += {kHex[byte >> 4], kHex[byte & 15]};
    return text;
}

std::optional<Bytes> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return {};
    Bytes bytes(text.size() / 2);
    for (const char* digits = text.data(); uint8_t& byte : bytes) {
        if (std::from_chars(digits, digits + 2, byte, 16).ptr != digits + 2) return {};
        digits += 2;
    }
    return bytes;
}

std::string ToBase64(ByteView bytes) {
    std::string text;
    for (size_t at = 0; at < bytes.size(); at += 3) {
        size_t count = std::min<size_t>(3, bytes.size() - at);
        uint32_t group = 0;
        for (size_t i = 0; i < count; ++i) group |= bytes[at + i] << (16 - 8 * i);
        for (size_t i = 0; i < 4; ++i) text += i <= count ? kBase64[group >> (18 - 6 * i) & 63] : '=';
    }
    return text;
}

std::optional<Bytes> FromBase64(std::string_view text) {
    Bytes bytes;
    uint32_t pending = 0;
    size_t bits = 0, symbols = 0, padding = 0;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        ++symbols;
        if (c == '=') {
            ++padding;
            continue;
        }
        size_t digit = kBase64.find(c);
        if (digit == std::string_view::npos || padding > 0) return {};
        pending = pending << 6 | uint32_t(digit);
        if ((bits += 6) >= 8) bytes.push_back(uint8_t(pending >> (bits -= 8)));
    }
    if (symbols % 4 != 0 || padding > 2) return {};
    return bytes;
}

Bytes Gzip(ByteView bytes) {
    z_stream stream{.next_in = bytes.data(), .avail_in = uInt(bytes.size())};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    Bytes packed(deflateBound(&stream, bytes.size()));
    stream.next_out = packed.data();
    stream.avail_out = uInt(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

std::optional<Bytes> Gunzip(ByteView bytes, size_t maxSize) {
    z_stream stream{.next_in = bytes.data(), .avail_in = uInt(bytes.size())};
    if (inflateInit2(&stream, kGzipWindow) != Z_OK) throw std::bad_alloc();
    Bytes plain;
    uint8_t chunk[16384];
    int status = Z_OK;
    while (status == Z_OK && plain.size() <= maxSize) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        plain.insert(plain.end(), chunk, stream.next_out);
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END || plain.size() > maxSize) return {};
    return plain;
}

}  // namespace atrium::inline base

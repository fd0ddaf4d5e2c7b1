#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/base/Bytes.h"

namespace atrium::fuzz {

/// An input, taken from the front.
class Input {
public:
    Input(const uint8_t* data, size_t size) : _rest(data, size) {}

    bool IsEmpty() const { return _rest.empty(); }
    uint8_t Byte() {
        if (_rest.empty()) return 0;
        const uint8_t byte = _rest[0];
        _rest = _rest.subspan(1);
        return byte;
    }
    /// Up to that many bytes; fewer at the end.
    ByteView Take(size_t size) {
        const ByteView taken = _rest.first(std::min(size, _rest.size()));
        _rest = _rest.subspan(taken.size());
        return taken;
    }
    /// A length of one byte, or of two when it has the top bit, and that many bytes.
    ByteView Block() {
        size_t size = Byte();
        if (size & 0x80) size = (size & 0x7F) << 8 | Byte();
        return Take(size);
    }
    ByteView Rest() { return Take(_rest.size()); }

private:
    ByteView _rest;
};

/// Writes the inputs that a target starts from, where ATRIUM_FUZZ_SEEDS names a folder: `make(name, bytes)`.
template <class F>
void WriteSeeds(F&& make) {
    const char* folder = std::getenv("ATRIUM_FUZZ_SEEDS");
    if (!folder) return;
    std::filesystem::create_directories(folder);
    make([&](std::string_view name, ByteView bytes) {
        std::ofstream(std::filesystem::path(folder) / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    });
}

}  // namespace atrium::fuzz

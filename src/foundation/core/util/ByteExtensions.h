/*
 * Reads and changes single bits of a byte, with position 0 as the lowest; positions go through
 * `_mask`, which throws outside 0 to 7.
 */
#pragma once

#include <bitset>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace atrium::core {

struct ByteExtensions {
    static bool IsBitSet(uint8_t byte, int pos) { return (byte & _mask(pos)) != 0; }
    static uint8_t SetBit(uint8_t byte, int pos) { return byte | _mask(pos); }
    static uint8_t UnsetBit(uint8_t byte, int pos) { return byte & ~_mask(pos); }
    static uint8_t ToggleBit(uint8_t byte, int pos) { return byte ^ _mask(pos); }
    // The highest bit comes first: 5 gives "00000101".
    static std::string ToBinaryString(uint8_t byte) { return std::bitset<8>(byte).to_string(); }

private:
    static uint8_t _mask(int pos) {
        if (pos < 0 || pos > 7) throw std::out_of_range("Index must be in the range of 0-7.");
        return uint8_t(1 << pos);
    }
};

}  // namespace atrium::core

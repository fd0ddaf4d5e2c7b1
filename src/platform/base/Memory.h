#pragma once

#include <cstddef>
#include <cstdint>

namespace atrium::inline base {

/// The whole process's memory, in bytes.
struct MemoryUse {
    int64_t resident = 0;
    /// The part of it that files and libraries take.
    int64_t shared = 0;
    int64_t heapUsed = 0, heapFree = 0;

    static MemoryUse Read();
};

/// Asks the memory for each cache line that the `bytes` bytes from `from` touch, ahead of a read: a hint that changes
/// nothing.
inline void AskForLines(const void* from, size_t bytes) {
    constexpr uintptr_t kLine = 64;
    const auto first = reinterpret_cast<uintptr_t>(from) & ~(kLine - 1),
               end = reinterpret_cast<uintptr_t>(from) + bytes;
    for (uintptr_t at = first; at < end; at += kLine) __builtin_prefetch(reinterpret_cast<const void*>(at));
}

}  // namespace atrium::inline base

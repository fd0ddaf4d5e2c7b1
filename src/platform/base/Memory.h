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

/// Asks the memory for the cache lines of `bytes` bytes from `from`, ahead of a read: a hint that changes nothing.
inline void AskForLines(const void* from, size_t bytes) {
    const auto* at = static_cast<const char*>(from);
    for (const char* end = at + bytes; at < end; at += 64) __builtin_prefetch(at);
}

}  // namespace atrium::inline base

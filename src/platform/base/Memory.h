#pragma once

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

}  // namespace atrium::inline base

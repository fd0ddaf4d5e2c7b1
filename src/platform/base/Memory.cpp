/*
 * Joins the kernel's page counts for the process with the C allocator's own totals.
 */
#include "platform/base/Memory.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace atrium::inline base {

MemoryUse MemoryUse::Read() {
    int64_t total = 0, resident = 0, shared = 0, page = sysconf(_SC_PAGESIZE);
    std::ifstream("/proc/self/statm") >> total >> resident >> shared;
    auto heap = mallinfo2();
    // Large blocks mapped on their own are missing from `uordblks`, hence the sum.
    return {resident * page, shared * page, int64_t(heap.uordblks + heap.hblkhd), int64_t(heap.fordblks)};
}

}  // namespace atrium::inline base

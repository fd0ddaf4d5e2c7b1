// What the graphics driver keeps on the heap, told apart from the rest: the program's own allocation functions stand
// before the C library's, and note each block that the driver's code asks for until it is freed. A software GL keeps
// textures, render buffers, vertex buffers and compiled programs there, which a GPU holds in memory of its own.
// A heap profiler that is preloaded sees none of this program's allocations: weigh a build without this file.

#include "tests/bench/support/DriverHeap.h"

#include <dlfcn.h>
#include <link.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

extern "C" {
void* __libc_malloc(size_t size);
void __libc_free(void* at);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* at, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
// The program's own code, which is never the driver's.
extern char __executable_start;  // NOLINT(*-reserved-identifier)
extern char etext;
}

namespace {

/// The libraries of the GL that the apps draw through, and the compiler that it runs for their programs.
bool IsDriver(const char* name) {
    for (const char* part : {"/dri/", "libgallium", "libLLVM", "libEGL_mesa", "libglapi", "libGLESv2", "libGLdispatch"})
        if (std::strstr(name, part)) return true;
    return false;
}

/// Whether the code at that address is the driver's. Code in no library is what the driver compiled at run time.
bool FromDriver(const void* code) {
    if (code >= &__executable_start && code < &etext) return false;
    thread_local const void* lastLibrary = nullptr;
    thread_local bool lastIsDriver = false;
    dl_find_object found{};
    if (_dl_find_object(const_cast<void*>(code), &found) != 0) return true;
    if (found.dlfo_link_map != lastLibrary) {
        lastLibrary = found.dlfo_link_map;
        lastIsDriver = found.dlfo_link_map->l_name && IsDriver(found.dlfo_link_map->l_name);
    }
    return lastIsDriver;
}

/// The driver's blocks, by address, in a table of open addressing that lies outside the heap.
struct Block {
    uintptr_t at;
    size_t bytes;
};
constexpr int kSlotBits = 21;
constexpr size_t kSlots = size_t(1) << kSlotBits, kMask = kSlots - 1;

Block* table = nullptr;             // NOLINT(*-non-const-global-variables)
size_t used = 0;                    // NOLINT(*-non-const-global-variables)
std::atomic<size_t> anyBlocks = 0;  // NOLINT(*-non-const-global-variables)
std::atomic<int64_t> bytes = 0;     // NOLINT(*-non-const-global-variables)
std::atomic_flag busy;              // NOLINT(*-non-const-global-variables)

struct Hold {
    Hold() {
        while (busy.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Hold() { busy.clear(std::memory_order_release); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
};

size_t Home(uintptr_t at) {
    return size_t((uint64_t(at) >> 4) * 0x9E3779B97F4A7C15ull >> (64 - kSlotBits));
}

/// Of each page, hashed into a table small enough to stay in the caches: how many of the driver's blocks lie on it.
/// Every block that anybody frees is looked for, and the large table is slow to look in: a block on a page that holds
/// none of the driver's is not.
constexpr int kPageBits = 20;
constexpr int kPageShift = 12;
std::atomic<uint16_t> pages[size_t(1) << kPageBits];  // NOLINT(*-non-const-global-variables)

std::atomic<uint16_t>& PageOf(uintptr_t at) {
    return pages[size_t((uint64_t(at) >> kPageShift) * 0x9E3779B97F4A7C15ull >> (64 - kPageBits))];
}

/// Counts the block on each of its pages, or takes it off them.
void CountPages(const Block& block, bool on) {
    const uintptr_t last = (block.at + block.bytes - 1) >> kPageShift;
    for (uintptr_t page = block.at >> kPageShift; page <= last; ++page) {
        std::atomic<uint16_t>& count = PageOf(page << kPageShift);
        if (on) {
            count.fetch_add(1, std::memory_order_relaxed);
        } else {
            count.fetch_sub(1, std::memory_order_relaxed);
        }
    }
}

void Remember(void* at) {
    if (!at) return;
    // What the heap counts for it: the usable part and the size word before it.
    const size_t size = malloc_usable_size(at) + sizeof(size_t);
    const Hold hold;
    if (!table) {
        void* memory = mmap(nullptr, kSlots * sizeof(Block), PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (memory == MAP_FAILED) return;
        table = static_cast<Block*>(memory);
    }
    if (used >= kSlots / 4 * 3) return;  // beyond that the figure is short of some of the driver's
    size_t slot = Home(uintptr_t(at));
    while (table[slot].at) slot = (slot + 1) & kMask;
    table[slot] = {uintptr_t(at), size};
    CountPages(table[slot], true);
    ++used;
    anyBlocks.store(used, std::memory_order_relaxed);
    bytes.fetch_add(int64_t(size), std::memory_order_relaxed);
}

/// Whether it was the driver's.
bool Forget(void* at) {
    if (!at || anyBlocks.load(std::memory_order_relaxed) == 0) return false;
    // A block is counted on its pages before its address is handed out.
    if (PageOf(uintptr_t(at)).load(std::memory_order_relaxed) == 0) return false;
    const Hold hold;
    size_t slot = Home(uintptr_t(at));
    while (table[slot].at && table[slot].at != uintptr_t(at)) slot = (slot + 1) & kMask;
    if (!table[slot].at) return false;
    bytes.fetch_sub(int64_t(table[slot].bytes), std::memory_order_relaxed);
    CountPages(table[slot], false);
    // Those after it that would no longer be found move into the gap.
    size_t gap = slot;
    for (size_t next = (slot + 1) & kMask; table[next].at; next = (next + 1) & kMask) {
        const size_t home = Home(table[next].at);
        if (((next - home) & kMask) >= ((next - gap) & kMask)) {
            table[gap] = table[next];
            gap = next;
        }
    }
    table[gap] = {};
    --used;
    anyBlocks.store(used, std::memory_order_relaxed);
    return true;
}

void* Aligned(size_t alignment, size_t size, const void* caller) {
    void* at = __libc_memalign(alignment, size);
    if (at && FromDriver(caller)) Remember(at);
    return at;
}

}  // namespace

extern "C" {

void* malloc(size_t size) {
    void* at = __libc_malloc(size);
    if (at && FromDriver(__builtin_return_address(0))) Remember(at);
    return at;
}

void free(void* at) {
    Forget(at);
    __libc_free(at);
}

void* calloc(size_t count, size_t size) {
    void* at = __libc_calloc(count, size);
    if (at && FromDriver(__builtin_return_address(0))) Remember(at);
    return at;
}

void* realloc(void* at, size_t size) {
    const bool driver = at ? Forget(at) : FromDriver(__builtin_return_address(0));
    void* moved = __libc_realloc(at, size);
    if (driver) {
        if (moved) {
            Remember(moved);
        } else if (at && size) {
            Remember(at);  // it failed, and the block is still there
        }
    }
    return moved;
}

void* memalign(size_t alignment, size_t size) {
    return Aligned(alignment, size, __builtin_return_address(0));
}

void* aligned_alloc(size_t alignment, size_t size) {
    return Aligned(alignment, size, __builtin_return_address(0));
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* at = Aligned(alignment, size, __builtin_return_address(0));
    if (!at) return ENOMEM;
    *out = at;
    return 0;
}

void* valloc(size_t size) {
    return Aligned(size_t(sysconf(_SC_PAGESIZE)), size, __builtin_return_address(0));
}

void* pvalloc(size_t size) {
    const auto page = size_t(sysconf(_SC_PAGESIZE));
    return Aligned(page, (size + page - 1) / page * page, __builtin_return_address(0));
}

}  // extern "C"

namespace atrium::bench {

int64_t DriverHeapBytes() {
    return bytes.load(std::memory_order_relaxed);
}

}  // namespace atrium::bench

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define ATRIUM_SLAB_POISON(at, size) ASAN_POISON_MEMORY_REGION(at, size)
#define ATRIUM_SLAB_UNPOISON(at, size) ASAN_UNPOISON_MEMORY_REGION(at, size)
#endif
#endif
#ifndef ATRIUM_SLAB_POISON
#define ATRIUM_SLAB_POISON(at, size) ((void)(at), (void)(size))
#define ATRIUM_SLAB_UNPOISON(at, size) ((void)(at), (void)(size))
#endif

namespace atrium::inline base::detail {

/// The bytes that all pools hold for no object: slots given back and the parts of runs not yet handed out. The heap
/// counts them as in use.
inline std::atomic<int64_t> idleSlabBytes = 0;  // NOLINT(*-non-const-global-variables)

/// Memory for many small things of one size that are made together and read together, such as the nodes of a
/// template or the lifelines of its objects: they are handed out one after the other from large runs, and so lie in
/// a few pages and cache lines rather than apart across the heap. Runs are kept for the process's life; each thread
/// keeps what it gives back for its own next requests. A slot given back is closed to the address checker until it
/// is handed out again.
template <size_t Size, size_t Align, size_t RunSlots>
class SlabPool {
public:
    static void* Take() {
        Slot* slot = _free;
        if (slot) {
            ATRIUM_SLAB_UNPOISON(slot, sizeof(Slot));
            _free = slot->next;
        } else {
            if (_unused == _end) _grow();
            slot = _unused++;
        }
        idleSlabBytes.fetch_sub(int64_t(sizeof(Slot)), std::memory_order_relaxed);
        return slot;
    }

    static void Give(void* at) {
        Slot* slot = static_cast<Slot*>(at);
        slot->next = _free;
        _free = slot;
        idleSlabBytes.fetch_add(int64_t(sizeof(Slot)), std::memory_order_relaxed);
        ATRIUM_SLAB_POISON(slot, sizeof(Slot));
    }

private:
    union alignas(Align) Slot {
        Slot* next;
        std::byte bytes[Size];
    };

    static void _grow() {
        // Never destroyed: what outlives the statics still gives its slot back at exit.
        static std::mutex& guard = *new std::mutex;
        static auto& runs = *new std::vector<std::unique_ptr<Slot[]>>;
        const std::scoped_lock lock(guard);
        _unused = runs.emplace_back(std::make_unique_for_overwrite<Slot[]>(RunSlots)).get();
        _end = _unused + RunSlots;
        idleSlabBytes.fetch_add(int64_t(RunSlots * sizeof(Slot)), std::memory_order_relaxed);
    }

    static inline thread_local Slot* _free = nullptr;
    static inline thread_local Slot* _unused = nullptr;
    static inline thread_local Slot* _end = nullptr;
};

/// The pool of a class whose objects are all of one size, for its `operator new` and `operator delete`.
template <class T, size_t RunSlots, size_t Align = alignof(T)>
struct SlabPoolOf {
    using Pool = SlabPool<sizeof(T), Align, RunSlots>;

    static void* New(size_t size) {
        if (size != sizeof(T)) throw std::bad_alloc();
        return Pool::Take();
    }
    static void Delete(void* at) {
        if (at) Pool::Give(at);
    }
};

}  // namespace atrium::inline base::detail

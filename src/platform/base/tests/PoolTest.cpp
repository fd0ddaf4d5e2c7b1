#include <gmock/gmock.h>

#include <set>
#include <thread>

#include "platform/base/Ref.h"
#include "platform/base/detail/SlabPool.h"

namespace atrium {
namespace {

using Pool = base::detail::SlabPool<96, 64, 4>;

TEST(SlabPool, HandsOutAlignedSlotsOneAfterTheOtherAndTakesBackWhatIsGiven) {
    // More than a run's worth, so that a second run is made.
    std::vector<void*> taken;
    for (int i = 0; i < 6; ++i) taken.push_back(Pool::Take());
    EXPECT_EQ(std::set(taken.begin(), taken.end()).size(), taken.size());
    for (void* slot : taken) EXPECT_EQ(reinterpret_cast<uintptr_t>(slot) % 64, 0u);
    EXPECT_EQ(static_cast<std::byte*>(taken[1]) - static_cast<std::byte*>(taken[0]), 128);

    Pool::Give(taken[2]);
    Pool::Give(taken[4]);
    EXPECT_EQ(Pool::Take(), taken[4]);
    EXPECT_EQ(Pool::Take(), taken[2]);

    // A slot given back on another thread serves that thread's next request, and no one else's.
    void* crossed = taken[5];
    void* takenThere = nullptr;
    std::thread([&] {
        Pool::Give(crossed);
        takenThere = Pool::Take();
    }).join();
    EXPECT_EQ(takenThere, crossed);
    EXPECT_NE(Pool::Take(), crossed);
}

TEST(SlabPool, CountsWhatItHoldsForNoObject) {
    // A pool of its own, whose first request makes a run of four 64-byte slots.
    using Fresh = base::detail::SlabPool<48, 64, 4>;
    const int64_t before = base::detail::idleSlabBytes.load();
    const auto idle = [&] { return base::detail::idleSlabBytes.load() - before; };
    void* first = Fresh::Take();
    EXPECT_EQ(idle(), 3 * 64);
    void* second = Fresh::Take();
    Fresh::Give(first);
    EXPECT_EQ(idle(), 3 * 64);
    Fresh::Give(second);
    EXPECT_EQ(idle(), 4 * 64);
    EXPECT_EQ(Fresh::Take(), second);
    EXPECT_EQ(idle(), 3 * 64);
}

TEST(SlabPool, ReferencesStillTellWhenTheirObjectIsGoneOnceItsBlockServesAnother) {
    auto first = std::make_unique<Object>();
    Ref<Object> held(first.get());
    first.reset();
    auto second = std::make_unique<Object>();
    Ref<Object> other(second.get());
    EXPECT_FALSE(held);
    EXPECT_TRUE(other);
}

}  // namespace
}  // namespace atrium

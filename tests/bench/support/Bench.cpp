/*
 * Replaces the program's global `operator new` so that allocations can be counted, and turns
 * readings of the thread's processor clock into figures that a busy machine disturbs little. The
 * counters only grow, so a caller takes the difference of two readings. `SteadyFrames` and
 * `FrameRounds` both size each case's runs with `Cycles` and then measure with `Round`; the first
 * keeps each case's lowest round, the second hands back every round.
 */
#include "tests/bench/support/Bench.h"

#include <fmt/core.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <new>
#include <vector>

#include "tests/network/HarnessWork.h"

namespace {
thread_local int64_t allocations = 0;     // NOLINT(*-non-const-global-variables)
std::atomic<int64_t> allAllocations = 0;  // NOLINT(*-non-const-global-variables)
}  // namespace

// What the harness does for the app, such as carrying its packets, is not the app's.
void* operator new(size_t size) {
    if (atrium::test::HarnessWork::IsRunning()) {
        if (void* memory = std::malloc(size)) return memory;
        throw std::bad_alloc();
    }
    // The thread's own count lets `CountAllocations` leave out what other threads do meanwhile.
    // Relaxed order is enough for the shared one, which orders no other data.
    ++allocations;
    allAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}

namespace atrium::bench {

double ThreadSeconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

void Report(std::string_view name, double value, std::string_view unit) {
    fmt::print("{} {:.6g} {}\n", name, value, unit);
    std::fflush(stdout);
}

// `repeats` must be at least 1, as the middle element is read. For an even number it is the upper
// of the two middle times: of 200, the one at index 100.
double MedianSeconds(int repeats, const std::function<void()>& work) {
    std::vector<double> times(repeats);
    for (double& time : times) {
        double start = ThreadSeconds();
        work();
        time = ThreadSeconds() - start;
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
}

namespace {

constexpr int kCycle = 10, kRuns = 15;

/// A round: for each case in turn, the median of its runs, each the mean of its frames.
std::vector<double> Round(const std::vector<int>& cycles, const std::function<double(size_t which)>& frame) {
    std::vector<double> medians(cycles.size());
    for (size_t which = 0; which < cycles.size(); ++which) {
        const int frames = kCycle * cycles[which];
        std::vector<double> runs;
        for (int run = 0; run < kRuns; ++run) {
            double seconds = 0;
            // Only the seconds that `frame` returns count, so a case can do untimed work in it.
            for (int i = 0; i < frames; ++i) seconds += frame(which);
            runs.push_back(seconds / frames);
        }
        std::ranges::sort(runs);
        medians[which] = runs[kRuns / 2];
    }
    return medians;
}

/// The cycles in a run of each case, found in a first round that does not count.
std::vector<int> Cycles(size_t cases, const std::function<double(size_t which)>& frame) {
    std::vector<int> cycles(cases, 1);
    const std::vector<double> medians = Round(cycles, frame);
    const double slowest = std::ranges::max(medians);
    // If the slowest case takes 6 ms a frame and this one 2.5 ms, 2.4 rounds to 2 cycles: runs of
    // 20 frames, 50 ms against 60 ms.
    for (size_t which = 0; which < cases; ++which)
        cycles[which] = std::max(1, int(std::lround(slowest / medians[which])));
    return cycles;
}

}  // namespace

std::vector<double> SteadyFrames(size_t cases, const std::function<double(size_t which)>& frame) {
    constexpr int kRounds = 7;
    constexpr auto kLeastRounding = std::chrono::seconds(8);
    const std::vector<int> cycles = Cycles(cases, frame);
    std::vector<double> lowest(cases, std::numeric_limits<double>::infinity());
    const auto start = std::chrono::steady_clock::now();
    // Both limits must be met: seven rounds and eight seconds. The clock is read only between
    // rounds, so a round once begun is finished for every case.
    for (int round = 0; round < kRounds || std::chrono::steady_clock::now() < start + kLeastRounding; ++round) {
        const std::vector<double> medians = Round(cycles, frame);
        for (size_t which = 0; which < cases; ++which) lowest[which] = std::min(lowest[which], medians[which]);
    }
    return lowest;
}

std::vector<std::vector<double>> FrameRounds(size_t cases, int rounds,
                                             const std::function<double(size_t which)>& frame) {
    const std::vector<int> cycles = Cycles(cases, frame);
    std::vector<std::vector<double>> medians;
    for (int round = 0; round < rounds; ++round) medians.push_back(Round(cycles, frame));
    return medians;
}

int64_t CountAllocations(const std::function<void()>& work) {
    int64_t before = allocations;
    // The count is not reset, so such measurements can nest.
    work();
    return allocations - before;
}

int64_t AllocationsOnAllThreads() {
    return allAllocations.load(std::memory_order_relaxed);
}

void SettleHeap() {
    // Larger than the thread's cache serves and smaller than what is mapped on its own, so it goes through the bins.
    void* volatile block = std::malloc(64 << 10);
    // The pointer is volatile so that the compiler cannot drop the unused allocation together with
    // its free.
    std::free(block);
}

int64_t LiveHeapBytes() {
    struct mallinfo2 heap = mallinfo2();
    // Blocks that are mapped on their own are not in `uordblks`, so `hblkhd` adds them.
    return int64_t(heap.uordblks + heap.hblkhd);
}

}  // namespace atrium::bench

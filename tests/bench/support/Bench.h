#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

// What every benchmark program shares. Each file of tests/bench has its own `main`.
namespace atrium::bench {

/// Prints "name value unit".
void Report(std::string_view name, double value, std::string_view unit);

/// This thread's processor time for one call, in seconds: the median of several.
double MedianSeconds(int repeats, const std::function<void()>& work);

/// How often `work` calls `operator new` on this thread, less what the harness does for it (`test::HarnessWork`).
int64_t CountAllocations(const std::function<void()>& work);

/// Sorts what has been freed into the heap's bins. The allocator would do that at the next large allocation, in
/// the time of whoever makes it: many apps share one heap here, and the host would pay for what the others freed.
void SettleHeap();

/// The bytes that the process has allocated and not freed.
int64_t LiveHeapBytes();

}  // namespace atrium::bench

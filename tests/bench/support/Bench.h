#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// What every benchmark program shares. Each file of tests/bench has its own `main`.
namespace atrium::bench {

/// Prints "name value unit".
void Report(std::string_view name, double value, std::string_view unit);

/// This thread's processor time so far, in seconds.
double ThreadSeconds();

/// This thread's processor time for one call, in seconds: the median of several.
double MedianSeconds(int repeats, const std::function<void()>& work);

/// The steady time of one frame of each case, in seconds. `frame(which)` runs a frame of that case and returns the
/// seconds of it that count. A frame's cost comes in a cycle of a few frames (a pose every other frame, say, and a
/// relay's sends every two and a half), so a single frame falls between a light one and a heavy one; and a shared
/// machine has spells of a few seconds in which everything runs slower, most of all what reads much memory. Frames are
/// therefore timed in runs of a cycle of ten, whose mean is a figure; a round is the median of such runs, and the
/// lowest round is what other work on the machine left alone. The cases take their rounds in turn, so that a slow
/// spell falls on each alike, and the rounds go on for some seconds at least. A quick case takes as many cycles into
/// a run as make it last about as long as a run of the slowest: otherwise a short lull of the machine could hold a
/// whole round of the quick case and only a part of one of the slow, and the lowest rounds would not compare.
std::vector<double> SteadyFrames(size_t cases, const std::function<double(size_t which)>& frame);

/// The time of one frame of each case in each of `rounds` rounds, `[round][which]`, taken as `SteadyFrames` takes a
/// round, after the same first round that does not count. A room whose work changes as its clock goes on, as when a
/// clip ends or a recorded pose loops, is then timed over the same frames in every run, however fast the machine is;
/// and where two cases are compared, each round's pair met the same state of the machine.
std::vector<std::vector<double>> FrameRounds(size_t cases, int rounds,
                                             const std::function<double(size_t which)>& frame);

/// How often `work` calls `operator new` on this thread, less what the harness does for it (`test::HarnessWork`).
int64_t CountAllocations(const std::function<void()>& work);

/// How often `operator new` has been called on any thread of the program so far, less the harness's work: what an
/// app's workers allocate between two frames too.
int64_t AllocationsOnAllThreads();

/// Sorts what has been freed into the heap's bins. The allocator would do that at the next large allocation, in
/// the time of whoever makes it: many apps share one heap here, and the host would pay for what the others freed.
void SettleHeap();

/// The bytes that the process has allocated and not freed.
int64_t LiveHeapBytes();

}  // namespace atrium::bench

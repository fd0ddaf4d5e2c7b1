#pragma once

#include <ctime>

namespace atrium::inline base {

/// The processor time that this thread has spent, in seconds, for work that keeps within a share of a frame. It is
/// no app's clock: a simulated one does not move it.
inline double ThreadProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

}  // namespace atrium::inline base

#pragma once

#include <ctime>

#include "platform/base/Slot.h"

namespace atrium::inline base {

/// The processor time that this thread has spent, in seconds, for work that keeps within a share of a frame. It is
/// no app's clock: a simulated one does not move it.
inline double ThreadProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

/// What measures the current app's work against its share of a frame, where the processor's own clock will not do:
/// a simulation that must take the same steps however busy the machine is counts the work instead.
class IWorkClock {
public:
    virtual ~IWorkClock() = default;
    virtual double Seconds() = 0;
};

/// The seconds of work done on this thread, by the current app's `IWorkClock` if one was provided, else by
/// `ThreadProcessorSeconds`.
inline double WorkSeconds() {
    IWorkClock* clock = FindPort<IWorkClock>();
    return clock ? clock->Seconds() : ThreadProcessorSeconds();
}

}  // namespace atrium::inline base

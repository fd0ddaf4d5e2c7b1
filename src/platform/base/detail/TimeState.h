#pragma once

#include <cstdint>

namespace atrium::inline base::detail {

/// Deadlines count as reached this much early, so that rounding never costs a whole frame.
inline constexpr double kTimeSlack = 1e-6;

/// What `Time` reads and the frame loop moves.
struct TimeState {
    TimeState();

    void BeginFrame();
    /// Enters the next physics step of this frame; false when there is none left.
    bool NextFixedStep();

    double origin;
    double unscaledNow = 0, unscaledDelta = 0;
    double now = 0, delta = 0, smoothDelta = 0;
    double fixedNow = 0, fixedDelta = 0.02;
    float scale = 1;
    int64_t frame = 0;
    int maxFixedSteps = 8;
    int fixedSteps = 0;
    bool inFixedStep = false;
};

}  // namespace atrium::inline base::detail

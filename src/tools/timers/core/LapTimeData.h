#pragma once

#include <cstdint>

#include "platform/base/DateTime.h"
#include "tools/timers/core/TimeSpan.h"

namespace atrium::timers {

/// One recorded lap.
struct LapTimeData {
    LapTimeData() = default;
    /// Stamps the record with the local date and time.
    LapTimeData(int32_t lapNumber, TimeSpan lapTime, TimeSpan totalTime);

    /// 1 for the first lap.
    int32_t LapNumber = 0;
    /// Since the lap before.
    TimeSpan LapTime;
    /// Elapsed at the lap.
    TimeSpan TotalTime;
    DateTime Timestamp;
};

struct LapStatistics {
    int TotalLaps = 0;
    TimeSpan AverageLapTime;
    TimeSpan BestLapTime;
    TimeSpan WorstLapTime;
    TimeSpan TotalTime;
};

}  // namespace atrium::timers

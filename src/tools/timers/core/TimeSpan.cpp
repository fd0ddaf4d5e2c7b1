#include "tools/timers/core/TimeSpan.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace atrium::timers {

TimeSpan TimeSpan::FromSeconds(double seconds) {
    if (!std::isfinite(seconds))
        throw std::invalid_argument("A time span cannot be made from a value that is not a number.");
    double milliseconds = std::round(seconds * 1000);
    constexpr double limit = double(std::numeric_limits<int64_t>::max() / kTicksPerMillisecond);
    if (std::abs(milliseconds) >= limit) throw std::overflow_error("The time span is too long.");
    return {int64_t(milliseconds) * kTicksPerMillisecond};
}

TimeSpan TimeSpan::FromMinutes(double minutes) {
    return FromSeconds(minutes * 60);
}

TimeSpan TimeSpan::FromHours(double hours) {
    return FromSeconds(hours * 3600);
}

TimeSpan TimeSpan::FromParts(int hours, int minutes, int seconds) {
    return {(int64_t(hours) * 3600 + int64_t(minutes) * 60 + seconds) * kTicksPerSecond};
}

}  // namespace atrium::timers

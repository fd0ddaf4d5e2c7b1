/*
 * Converts seconds, minutes, hours and whole parts to ticks, and spans to and from saved values;
 * fractional input goes through FromSeconds, which rounds and checks the range.
 */
#include "tools/timers/core/TimeSpan.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/base/Value.h"

namespace atrium::timers {

TimeSpan TimeSpan::FromSeconds(double seconds) {
    if (!std::isfinite(seconds))
        throw std::invalid_argument("A time span cannot be made from a value that is not a number.");
    // 1.2346 s becomes 1235 ms, or 12,350,000 ticks.
    double milliseconds = std::round(seconds * 1000);
    // Tested before the cast, since converting an out-of-range double to an integer is undefined.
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
    // Parts may exceed their usual range: 90 minutes give 5400 s. Widening first keeps large hour
    // counts from overflowing int.
    return {(int64_t(hours) * 3600 + int64_t(minutes) * 60 + seconds) * kTicksPerSecond};
}

Value TimeSpan::ToValue() const {
    return Value(TotalSeconds());
}

void TimeSpan::FromValue(const Value& value) {
    const double seconds = value.ToDouble();
    // A length no timer can hold is the file's fault, and is told as such.
    if (!std::isfinite(seconds) || std::abs(seconds) > 1e9) throw ValueError("A time span must be a number of seconds");
    *this = FromSeconds(seconds);
}

}  // namespace atrium::timers

#pragma once

#include <cstdint>
#include <string>

namespace atrium::inline base {
class Value;
}  // namespace atrium::inline base

namespace atrium::timers {

/// A signed duration in 100-nanosecond ticks. Made from seconds, it is rounded to the nearest whole millisecond
/// (halves away from zero); a value that is not finite throws `std::invalid_argument`.
struct TimeSpan {
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = 10'000'000;

    int64_t ticks = 0;

    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromHours(double hours);
    static constexpr TimeSpan FromTicks(int64_t ticks) { return {ticks}; }
    static TimeSpan FromParts(int hours, int minutes, int seconds);
    static constexpr TimeSpan Zero() { return {}; }

    double TotalSeconds() const { return double(ticks) / kTicksPerSecond; }
    double TotalMilliseconds() const { return double(ticks) / kTicksPerMillisecond; }
    double TotalMinutes() const { return TotalSeconds() / 60; }
    double TotalHours() const { return TotalSeconds() / 3600; }

    // Components: whole days are not part of the hours.
    int Days() const { return int(ticks / (86400 * kTicksPerSecond)); }
    int Hours() const { return int(ticks / (3600 * kTicksPerSecond) % 24); }
    int Minutes() const { return int(ticks / (60 * kTicksPerSecond) % 60); }
    int Seconds() const { return int(ticks / kTicksPerSecond % 60); }
    int Milliseconds() const { return int(ticks / kTicksPerMillisecond % 1000); }

    /// In a saved or copied component, as its seconds.
    Value ToValue() const;
    void FromValue(const Value& value);

    TimeSpan Duration() const { return {ticks < 0 ? -ticks : ticks}; }
    constexpr TimeSpan operator+(TimeSpan other) const { return {ticks + other.ticks}; }
    constexpr TimeSpan operator-(TimeSpan other) const { return {ticks - other.ticks}; }
    constexpr TimeSpan operator-() const { return {-ticks}; }
    TimeSpan& operator+=(TimeSpan other) {
        ticks += other.ticks;
        return *this;
    }
    auto operator<=>(const TimeSpan&) const = default;
};

}  // namespace atrium::timers

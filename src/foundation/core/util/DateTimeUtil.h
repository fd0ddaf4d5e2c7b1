/*
 * Converts between DateTime values and milliseconds since 1970; DateTime counts in seconds, hence
 * the factor of 1000.
 */
#pragma once

#include <chrono>

#include "platform/base/DateTime.h"

namespace atrium::core {

/// Milliseconds since 1970, with fractions.
struct DateTimeUtil {
    static DateTime GetUtcDateTimeFromUtcTotalMilliseconds(double milliseconds) {
        return DateTime::FromUnixSeconds(milliseconds / 1000);
    }
    // The offset is added to the time itself, so 0 ms with 3600 reads 01:00 on the first day of
    // 1970.
    static DateTime GetLocalDateTimeFromUtcTotalMilliseconds(double milliseconds, int offsetSeconds) {
        return GetUtcDateTimeFromUtcTotalMilliseconds(milliseconds).AddSeconds(offsetSeconds);
    }
    static double GetUtcTotalMillisecondsFromUtcDateTime(DateTime date) { return (date - DateTime()) * 1000; }
    /// `from` minus `to`.
    static std::chrono::duration<double> GetTimeSpan(DateTime from, DateTime to) {
        return std::chrono::duration<double>(from - to);
    }
};

}  // namespace atrium::core

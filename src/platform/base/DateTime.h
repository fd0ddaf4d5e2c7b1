#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace atrium::inline base {

/// A date and time without a zone, to the microsecond. The default is the start of 1970.
class DateTime {
public:
    struct Civil {
        int year, month, day, hour, minute, second, microsecond;
        int weekday;  ///< 0 is Sunday
    };

    static DateTime FromUnixSeconds(double seconds);
    static DateTime FromUnixMilliseconds(int64_t milliseconds);
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    /// "2026-03-02", "2026-03-02 09:30:00" or ISO 8601. A zone suffix is applied, which gives UTC.
    static std::optional<DateTime> Parse(std::string_view text);

    int64_t UnixSeconds() const;
    int64_t UnixMilliseconds() const;
    Civil ToCivil() const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const { return AddSeconds(days * 86400); }

    /// Patterns of yyyy yy MMMM MMM MM M dddd ddd dd d HH H hh h mm m ss s f… tt, in English; 'quoted' text stays.
    std::string Format(std::string_view pattern) const;
    /// "2026-03-02T09:30:00Z", with a fraction when there is one. Its form in JSON.
    std::string ToIso() const;

    /// The seconds between two times.
    double operator-(DateTime other) const { return double(_microseconds - other._microseconds) / 1e6; }
    auto operator<=>(const DateTime&) const = default;

private:
    int64_t _microseconds = 0;
};

/// A length of time by a pattern of d, hh, h, mm, m, ss, s and f…; a backslash keeps the next character.
std::string FormatTimeSpan(double seconds, std::string_view pattern);

}  // namespace atrium::inline base

#include "platform/base/DateTime.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/base/Text.h"

namespace atrium::inline base {
namespace {

namespace chrono = std::chrono;

// The years 1 to 9999. Times beyond them, which only bad data gives, are clamped.
constexpr double kEarliest = -62135596800, kLatest = 253402300799;

constexpr std::string_view kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
constexpr std::string_view kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

int64_t FloorDivide(int64_t a, int64_t b) {
    return a / b - (a % b < 0);
}
std::string Padded(int64_t number, size_t digits) {
    return fmt::format("{:0{}}", number, digits);
}
std::string Fraction(int64_t microseconds, size_t digits) {
    return (Padded(microseconds, 6) + "0").substr(0, digits);
}
std::string Name(std::string_view name, size_t run) {
    return std::string(name.substr(0, run == 3 ? 3 : name.size()));
}

/// Replaces each run of one letter by what `field` makes of it, if anything.
template <class Field>
std::string Expand(std::string_view pattern, Field field) {
    std::string text;
    while (!pattern.empty()) {
        size_t used = std::min(pattern.find_first_not_of(pattern[0]), pattern.size());
        if (pattern[0] == '\\') {
            text += pattern.substr(1, 1);
            used = 2;
        } else if (pattern[0] == '\'') {
            size_t end = std::min(pattern.find('\'', 1), pattern.size());
            text += pattern.substr(1, end - 1);
            used = end + 1;
        } else {
            text += field(pattern[0], used).value_or(std::string(used, pattern[0]));
        }
        pattern.remove_prefix(std::min(used, pattern.size()));
    }
    return text;
}

/// Seconds ahead of UTC for "", "Z", "+02:00" or "-0330".
std::optional<int> ParseZone(std::string_view zone) {
    if (zone.empty() || zone == "Z") return 0;
    std::string digits = Replace(zone.substr(1), ":", "");
    std::optional<int> clock = ParseInt(digits);
    if ((zone[0] != '+' && zone[0] != '-') || digits.size() != 4 || !clock) return {};
    return (zone[0] == '-' ? -60 : 60) * (*clock / 100 * 60 + *clock % 100);
}

}  // namespace

DateTime DateTime::FromUnixSeconds(double seconds) {
    return DateTime().AddSeconds(seconds);
}

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
    return FromUnixSeconds(double(milliseconds / 1000)).AddSeconds(double(milliseconds % 1000) / 1000);
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    chrono::sys_days days = chrono::year(year) / month / day;
    return FromUnixSeconds(double(days.time_since_epoch().count()) * 86400 + hour * 3600 + minute * 60 + second);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    std::string rest = Trim(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    auto take = [&](const char* format, auto*... numbers) {
        int used = 0;
        std::sscanf(rest.c_str(), format, numbers..., &used);
        rest.erase(0, used);
        return used > 0;
    };
    if (!take("%4d-%2d-%2d%n", &year, &month, &day) || !(chrono::year(year) / month / day).ok()) return {};
    if (take("%*1[T ]%2d:%2d%n", &hour, &minute)) take(":%2d%n", &second);
    size_t fractionEnd = rest.starts_with('.') ? std::min(rest.find_first_not_of("0123456789", 1), rest.size()) : 0;
    double fraction = ParseDouble("0" + rest.substr(0, fractionEnd)).value_or(0);
    std::optional<int> zone = ParseZone(rest.substr(fractionEnd));
    if (!zone || unsigned(hour) > 23 || unsigned(minute) > 59 || unsigned(second) > 60) return {};
    return FromCivil(year, month, day, hour, minute, second).AddSeconds(fraction - *zone);
}

int64_t DateTime::UnixSeconds() const {
    return FloorDivide(_microseconds, 1'000'000);
}
int64_t DateTime::UnixMilliseconds() const {
    return FloorDivide(_microseconds, 1000);
}

DateTime DateTime::AddSeconds(double seconds) const {
    double now = double(UnixSeconds());
    DateTime later = *this;
    if (!std::isnan(seconds))
        later._microseconds += std::llround(std::clamp(seconds, kEarliest - now, kLatest - now) * 1e6);
    return later;
}

DateTime::Civil DateTime::ToCivil() const {
    chrono::sys_days days{chrono::days(FloorDivide(UnixSeconds(), 86400))};
    chrono::year_month_day date(days);
    int second = int(UnixSeconds() - days.time_since_epoch().count() * int64_t(86400));
    return {int(date.year()),
            int(unsigned(date.month())),
            int(unsigned(date.day())),
            second / 3600,
            second / 60 % 60,
            second % 60,
            int(_microseconds - UnixSeconds() * 1'000'000),
            int(chrono::weekday(days).c_encoding())};
}

std::string DateTime::Format(std::string_view pattern) const {
    Civil time = ToCivil();
    return Expand(pattern, [&](char letter, size_t run) -> std::optional<std::string> {
        switch (letter) {
            case 'y': return Padded(run > 2 ? time.year : time.year % 100, run);
            case 'M': return run > 2 ? Name(kMonths[time.month - 1], run) : Padded(time.month, run);
            case 'd': return run > 2 ? Name(kDays[time.weekday], run) : Padded(time.day, run);
            case 'H': return Padded(time.hour, run);
            case 'h': return Padded((time.hour + 11) % 12 + 1, run);
            case 'm': return Padded(time.minute, run);
            case 's': return Padded(time.second, run);
            case 'f': return Fraction(time.microsecond, run);
            case 't': return time.hour < 12 ? "AM" : "PM";
            default: return {};
        }
    });
}

std::string DateTime::ToIso() const {
    std::string fraction = Format(".ffffff");
    fraction.erase(fraction.find_last_not_of(".0") + 1);
    return Format("yyyy-MM-ddTHH:mm:ss") + fraction + "Z";
}

std::string FormatTimeSpan(double seconds, std::string_view pattern) {
    int64_t microseconds = std::isfinite(seconds) ? std::llround(std::min(std::abs(seconds), kLatest) * 1e6) : 0;
    int64_t whole = microseconds / 1'000'000;
    return Expand(pattern, [&](char letter, size_t run) -> std::optional<std::string> {
        switch (letter) {
            case 'd': return Padded(whole / 86400, run);
            case 'h': return Padded(whole / 3600 % 24, run);
            case 'm': return Padded(whole / 60 % 60, run);
            case 's': return Padded(whole % 60, run);
            case 'f': return Fraction(microseconds % 1'000'000, run);
            default: return {};
        }
    });
}

}  // namespace atrium::inline base

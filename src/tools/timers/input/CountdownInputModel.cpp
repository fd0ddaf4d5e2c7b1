/*
 * Keeps a clock time as four digits and moves it by single steps. The setters clamp, while the
 * steps call one another upwards, from ones to tens to minutes to hours, so a carry or borrow
 * travels as far as it must and wraps at midnight. Range checks are separate: no step looks at a
 * minimum or maximum.
 */
#include "tools/timers/input/CountdownInputModel.h"

#include <fmt/format.h>

#include <algorithm>

namespace atrium::timers {

std::string FormatClock(TimeSpan time) {
    return fmt::format("{:02}:{:02}:{:02}", time.Hours(), time.Minutes(), time.Seconds());
}

// The four setters keep each digit on the clock face; the steps rely on this, since they test for
// the exact end values.
void CountdownInputModel::SetHours(int value) {
    _hours = std::clamp(value, 0, 23);
}
void CountdownInputModel::SetMinutes(int value) {
    _minutes = std::clamp(value, 0, 59);
}
void CountdownInputModel::SetTensSeconds(int value) {
    _tensSeconds = std::clamp(value, 0, 5);
}
void CountdownInputModel::SetOnesSeconds(int value) {
    _onesSeconds = std::clamp(value, 0, 9);
}

void CountdownInputModel::SetTimeSpan(TimeSpan time) {
    SetHours(time.Hours());
    SetMinutes(time.Minutes());
    // 47 seconds become the digits 4 and 7.
    SetTensSeconds(time.Seconds() / 10);
    SetOnesSeconds(time.Seconds() % 10);
}

void CountdownInputModel::SetTime(int hours, int minutes, int seconds) {
    SetHours(hours);
    SetMinutes(minutes);
    // Each digit is clamped by itself: 68 gives 6 and 8, and the 6 is cut to 5, which makes 58.
    // Negative seconds give a quotient and remainder of at most 0, so both digits become 0.
    SetTensSeconds(seconds / 10);
    SetOnesSeconds(seconds % 10);
}

void CountdownInputModel::SetTime(float totalSeconds) {
    SetTimeSpan(TimeSpan::FromSeconds(totalSeconds));
}

// The last link of the carry: 23 wraps to 0 and there is no day to pass it to, so 23:59:59 plus
// one second is 00:00:00.
void CountdownInputModel::IncrementHours() {
    _hours = (_hours + 1) % 24;
}
// Wraps the other way, so one second down from 00:00:00 is 23:59:59.
void CountdownInputModel::DecrementHours() {
    _hours = _hours == 0 ? 23 : _hours - 1;
}

void CountdownInputModel::IncrementMinutes() {
    if (_minutes == 59) {
        _minutes = 0;
        IncrementHours();
    } else {
        ++_minutes;
    }
}

void CountdownInputModel::DecrementMinutes() {
    if (_minutes == 0) {
        _minutes = 59;
        DecrementHours();
    } else {
        --_minutes;
    }
}

// Moves the time by ten seconds and keeps the ones digit: 00:00:57 becomes 00:01:07.
void CountdownInputModel::IncrementTensSeconds() {
    if (_tensSeconds == 5) {
        _tensSeconds = 0;
        IncrementMinutes();
    } else {
        ++_tensSeconds;
    }
}

// Borrows from the minutes in the same way: 00:01:05 becomes 00:00:55.
void CountdownInputModel::DecrementTensSeconds() {
    if (_tensSeconds == 0) {
        _tensSeconds = 5;
        DecrementMinutes();
    } else {
        --_tensSeconds;
    }
}

void CountdownInputModel::IncrementOnesSeconds() {
    if (_onesSeconds == 9) {
        _onesSeconds = 0;
        IncrementTensSeconds();
    } else {
        ++_onesSeconds;
    }
}

void CountdownInputModel::DecrementOnesSeconds() {
    if (_onesSeconds == 0) {
        _onesSeconds = 9;
        DecrementTensSeconds();
    } else {
        --_onesSeconds;
    }
}

// Both bounds are inclusive, and an absent one is not checked.
bool CountdownInputModel::IsValid(std::optional<TimeSpan> minimum, std::optional<TimeSpan> maximum) const {
    TimeSpan time = GetTimeSpan();
    if (minimum && time < *minimum) return false;
    if (maximum && time > *maximum) return false;
    return true;
}

// Tests the same conditions as IsValid in the same order; the two must change together, or an
// invalid time could come without a text.
std::string CountdownInputModel::GetValidationError(std::optional<TimeSpan> minimum,
                                                    std::optional<TimeSpan> maximum) const {
    TimeSpan time = GetTimeSpan();
    if (minimum && time < *minimum) return "Time must be at least " + FormatClock(*minimum);
    if (maximum && time > *maximum) return "Time cannot exceed " + FormatClock(*maximum);
    return {};
}

void CountdownInputModel::ClampToRange(TimeSpan minimum, TimeSpan maximum) {
    TimeSpan time = GetTimeSpan();
    if (time < minimum) {
        SetTimeSpan(minimum);
    } else if (time > maximum) {
        SetTimeSpan(maximum);
    }
}

std::string CountdownInputModel::FormatTime() const {
    // TotalSeconds is the seconds pair here, so the last field stays within 0 to 59.
    return fmt::format("{:02}:{:02}:{:02}", _hours, _minutes, TotalSeconds());
}

std::string CountdownInputModel::FormatTimeCompact() const {
    return _hours > 0 ? FormatTime() : fmt::format("{:02}:{:02}", _minutes, TotalSeconds());
}

std::string CountdownInputModel::ToString() const {
    return fmt::format("CountdownInputModel: {} ({:.1f}s)", FormatTime(), GetTotalSeconds());
}

// Covers the same four digits that equality compares, so equal models hash alike. Multiplying by
// 31 at each turn makes a digit's place count, not just its value.
size_t CountdownInputModel::Hash() const {
    size_t hash = 17;
    for (int part : {_hours, _minutes, _tensSeconds, _onesSeconds}) hash = hash * 31 + std::hash<int>{}(part);
    return hash;
}

}  // namespace atrium::timers

/*
 * Holds a countdown time as separate hours, minutes and seconds that buttons and callers change in
 * steps. Each user-style edit runs the same path: stamp the edit time, change the parts with carry
 * or borrow, bring them within the limits, then show the result and raise the events.
 * SetTimeSilent leaves out the stamp and the events, so a time can be put in without looking like
 * an edit. The bounds are applied last because the carries may push a part or the total past its
 * limit.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "tools/timers/input/SimpleCountdownInputs.h"

namespace atrium::timers {

// The hours appear when asked for or when they are above zero, so 5 minutes give "05:00" and 65
// minutes "01:05:00".
std::string FormatInputTime(TimeSpan time, bool includeHours) {
    if (includeHours || time.Hours() > 0) {
        return fmt::format("{:02}:{:02}:{:02}", time.Hours(), time.Minutes(), time.Seconds());
    }
    return fmt::format("{:02}:{:02}", time.Minutes(), time.Seconds());
}

void BasicCountdownInput::ListFields(Fields& fields) {
    ATRIUM_FIELDS(initialHours, initialMinutes, initialSeconds, maxHours, maxMinutes, maxSeconds, minimumTotalSeconds,
                  maximumTotalSeconds, clampToLimits, enableDebugLogging, timeText);
}

// The default is stored as configured, before the bounds are applied; ResetToDefault applies them
// anew, so limits changed later still count. No event is raised here, only the text is filled in.
void BasicCountdownInput::OnCreate() {
    _defaultTime = TimeSpan::FromParts(initialHours, initialMinutes, initialSeconds);
    _hours = initialHours;
    _minutes = initialMinutes;
    _seconds = initialSeconds;
    _applyBounds();
    _isInitialized = true;
    _show();
    _log("BasicCountdownInput initialized: " + GetFormattedTime(true));
}

// Unscaled time keeps the edit window the same length when the game's time is slowed or paused.
void BasicCountdownInput::_markEdit() {
    _lastUserEditTime = Time::UnscaledNow();
}

bool BasicCountdownInput::IsRecentlyEdited() const {
    return Time::UnscaledNow() - _lastUserEditTime < UserEditLockDuration;
}

// Works in three passes: each part into its own range, the total down to the maximum, then the
// total up to the minimum. With clampToLimits off nothing is checked, and a negative or oversized
// part stays as it was set.
void BasicCountdownInput::_applyBounds() {
    if (!clampToLimits) return;
    // std::clamp needs its upper bound to be no lower than its lower one, so a negative maximum
    // counts as 0.
    _seconds = std::clamp(_seconds, 0, std::max(0, maxSeconds));
    _hours = std::clamp(_hours, 0, std::max(0, maxHours));
    _minutes = std::clamp(_minutes, 0, std::max(0, maxMinutes));
    float total = float(_hours) * 3600 + float(_minutes) * 60 + float(_seconds);
    if (total > maximumTotalSeconds) {
        // With a maximum of 5400 seconds, 02:00:00 (7200) becomes 01:30:00. The total is then
        // worked out again from the whole parts, because the check against the minimum below must
        // see the capped time.
        TimeSpan most = TimeSpan::FromSeconds(maximumTotalSeconds);
        _hours = most.Hours();
        _minutes = most.Minutes();
        _seconds = most.Seconds();
        total = float(_hours) * 3600 + float(_minutes) * 60 + float(_seconds);
    }
    // This check comes last, so the minimum wins if the two limits contradict each other.
    if (total < minimumTotalSeconds) {
        _hours = 0;
        if (minimumTotalSeconds >= 60) {
            // Rounds up to whole minutes so the result can't fall below the minimum: 90 seconds
            // give ceil(1.5) = 2 minutes, with the seconds at 0.
            _minutes = int(std::ceil(minimumTotalSeconds / 60));
            _seconds = 0;
        } else {
            _minutes = 0;
            _seconds = int(std::ceil(minimumTotalSeconds));
        }
    }
}

// Time, validity and error are read before anything is raised, so both events describe the same
// moment even if a listener sets the time again. The validity event comes with each edit, whether
// or not the validity changed.
void BasicCountdownInput::_notify() {
    TimeSpan time = GetConfiguredTime();
    bool valid = IsValid();
    std::string error = ValidationError();
    _show();
    _onTimeChanged(time);
    _onValidationChanged(valid, error);
}

void BasicCountdownInput::_show() {
    if (timeText) timeText->SetText(GetFormattedTime(false));
}

void BasicCountdownInput::_log(const std::string& line) const {
    if (enableDebugLogging) Log::Info("{}", line);
}

void BasicCountdownInput::SetTime(TimeSpan time) {
    _markEdit();
    _hours = time.Hours();
    _minutes = time.Minutes();
    _seconds = time.Seconds();
    _applyBounds();
    _notify();
}

// The parts are taken as given, with no carry: 90 seconds are cut to maxSeconds by the bounds, not
// turned into a minute and a half.
void BasicCountdownInput::SetTime(int hours, int minutes, int seconds) {
    _markEdit();
    _hours = hours;
    _minutes = minutes;
    _seconds = seconds;
    _applyBounds();
    _notify();
}

void BasicCountdownInput::SetTime(float totalSeconds) {
    SetTime(TimeSpan::FromSeconds(totalSeconds));
}

// Tests the minimum alone; the maximum has no part in validity and is kept by _applyBounds.
bool BasicCountdownInput::IsValid() const {
    return minimumTotalSeconds <= float(GetConfiguredTime().TotalSeconds());
}

std::string BasicCountdownInput::ValidationError() const {
    if (IsValid()) return {};
    return fmt::format("Time must be at least {} seconds", minimumTotalSeconds);
}

// The parts are already back at the default when the reset event is raised, so its listeners read
// the new time; the time and validity events follow it.
void BasicCountdownInput::ResetToDefault() {
    _markEdit();
    _hours = _defaultTime.Hours();
    _minutes = _defaultTime.Minutes();
    _seconds = _defaultTime.Seconds();
    _applyBounds();
    _onReset();
    _notify();
    _log("BasicCountdownInput reset to default: " + GetFormattedTime(true));
}

std::string BasicCountdownInput::GetFormattedTime(bool includeHours) const {
    if (includeHours || _hours > 0) return fmt::format("{:02}:{:02}:{:02}", _hours, _minutes, _seconds);
    return fmt::format("{:02}:{:02}", _minutes, _seconds);
}

std::string BasicCountdownInput::GetDebugInfo() const {
    return fmt::format("BasicCountdownInput: {} | Valid: {} | ", GetFormattedTime(true), IsValid() ? "True" : "False") +
           fmt::format("Total: {:.0f}s | Limits: {}-{}s", GetConfiguredTime().TotalSeconds(), minimumTotalSeconds,
                       MaximumTime().TotalSeconds());
}

// A negative amount is handed on before the edit is stamped, so one call makes one edit and one
// round of events.
void BasicCountdownInput::AddHours(int amount) {
    if (amount < 0) return SubtractHours(-amount);
    _markEdit();
    _hours += amount;
    _applyBounds();
    _notify();
    _log(fmt::format("Added {} hour(s). New time: {}", amount, GetFormattedTime(true)));
}

// Stops at zero hours and leaves the other parts alone: 01:30:00 less 2 hours is 00:30:00.
void BasicCountdownInput::SubtractHours(int amount) {
    _markEdit();
    _hours = std::max(0, _hours - amount);
    _applyBounds();
    _notify();
    _log(fmt::format("Subtracted {} hour(s). New time: {}", amount, GetFormattedTime(true)));
}

void BasicCountdownInput::AddMinutes(int amount) {
    if (amount < 0) return SubtractMinutes(-amount);
    _markEdit();
    _minutes += amount;
    // The carry must come before the bounds, which would otherwise cut the surplus off: 00:50 plus
    // 15 minutes is 65, which becomes 1 hour and 5 minutes.
    while (_minutes >= 60) {
        _minutes -= 60;
        ++_hours;
    }
    _applyBounds();
    _notify();
    _log(fmt::format("Added {} minute(s). New time: {}", amount, GetFormattedTime(true)));
}

void BasicCountdownInput::SubtractMinutes(int amount) {
    _markEdit();
    _minutes -= amount;
    // Borrows an hour at a time: 01:10 less 20 minutes is -10, which becomes 00:50. With no hour
    // left the minutes stop at 0 and the seconds stay, so 00:05:30 less 10 minutes is 00:00:30.
    while (_minutes < 0) {
        if (_hours >= 1) {
            --_hours;
            _minutes += 60;
        } else {
            _minutes = 0;
            break;
        }
    }
    _applyBounds();
    _notify();
    _log(fmt::format("Subtracted {} minute(s). New time: {}", amount, GetFormattedTime(true)));
}

void BasicCountdownInput::AddSeconds(int amount) {
    if (amount < 0) return SubtractSeconds(-amount);
    _markEdit();
    _seconds += amount;
    while (_seconds >= 60) {
        _seconds -= 60;
        // A full minute may fill the hour too: 00:59:50 plus 10 seconds ends at 01:00:00.
        if (++_minutes == 60) {
            _minutes = 0;
            ++_hours;
        }
    }
    _applyBounds();
    _notify();
    _log(fmt::format("Added {} second(s). New time: {}", amount, GetFormattedTime(true)));
}

void BasicCountdownInput::SubtractSeconds(int amount) {
    _markEdit();
    _seconds -= amount;
    while (_seconds < 0) {
        if (_minutes >= 1) {
            --_minutes;
            _seconds += 60;
        } else if (_hours >= 1) {
            // With no minutes to take from, an hour is opened into 59 minutes and 60 seconds:
            // 01:00:05 less 10 seconds is 00:59:55.
            --_hours;
            _minutes = 59;
            _seconds += 60;
        } else {
            // Nothing is left to borrow, so the time stops at zero; the bounds may then lift it to
            // the minimum.
            _seconds = 0;
            break;
        }
    }
    _applyBounds();
    _notify();
    _log(fmt::format("Subtracted {} second(s). New time: {}", amount, GetFormattedTime(true)));
}

// Replaces one part without carrying into the others; a value beyond its range is cut by the
// bounds, and the log shows the requested value beside the resulting time.
void BasicCountdownInput::SetHours(int value) {
    _markEdit();
    _hours = value;
    _applyBounds();
    _notify();
    _log(fmt::format("Set hours to {}. New time: {}", value, GetFormattedTime(true)));
}

void BasicCountdownInput::SetMinutes(int value) {
    _markEdit();
    _minutes = value;
    _applyBounds();
    _notify();
    _log(fmt::format("Set minutes to {}. New time: {}", value, GetFormattedTime(true)));
}

void BasicCountdownInput::SetSeconds(int value) {
    _markEdit();
    _seconds = value;
    _applyBounds();
    _notify();
    _log(fmt::format("Set seconds to {}. New time: {}", value, GetFormattedTime(true)));
}

// Goes through SetTime, so the bounds apply here too: with clamping on and a minimum of 1 second,
// the time ends at 00:00:01.
void BasicCountdownInput::Clear() {
    SetTime(0, 0, 0);
    _log("Cleared time to 00:00:00");
}

void BasicCountdownInput::AddQuickTime(QuickTimeAmount amount) {
    switch (amount) {
        case QuickTimeAmount::FifteenSeconds: return AddSeconds(15);
        case QuickTimeAmount::ThirtySeconds: return AddSeconds(30);
        case QuickTimeAmount::OneMinute: return AddMinutes(1);
        case QuickTimeAmount::FiveMinutes: return AddMinutes(5);
        case QuickTimeAmount::TenMinutes: return AddMinutes(10);
        case QuickTimeAmount::FifteenMinutes: return AddMinutes(15);
        case QuickTimeAmount::ThirtyMinutes: return AddMinutes(30);
    }
}

void BasicCountdownInput::SubtractQuickTime(QuickTimeAmount amount) {
    switch (amount) {
        case QuickTimeAmount::FifteenSeconds: return SubtractSeconds(15);
        case QuickTimeAmount::ThirtySeconds: return SubtractSeconds(30);
        case QuickTimeAmount::OneMinute: return SubtractMinutes(1);
        case QuickTimeAmount::FiveMinutes: return SubtractMinutes(5);
        case QuickTimeAmount::TenMinutes: return SubtractMinutes(10);
        case QuickTimeAmount::FifteenMinutes: return SubtractMinutes(15);
        case QuickTimeAmount::ThirtyMinutes: return SubtractMinutes(30);
    }
}

// Updates the parts and the text but raises no event and leaves the edit time alone, so
// IsRecentlyEdited is not affected. Negative seconds count as 0, and the bounds still apply.
void BasicCountdownInput::SetTimeSilent(float seconds) {
    // A time that is not a number comes from nowhere good: it changes nothing.
    if (!std::isfinite(seconds)) return;
    TimeSpan time = TimeSpan::FromSeconds(std::max(0.f, seconds));
    _hours = time.Hours();
    _minutes = time.Minutes();
    _seconds = time.Seconds();
    _applyBounds();
    _show();
}

}  // namespace atrium::timers

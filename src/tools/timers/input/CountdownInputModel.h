#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "tools/timers/core/TimeSpan.h"

namespace atrium::timers {

/// The four digits of a countdown's clock face: hours, minutes, tens of seconds and seconds. Each setter clamps its
/// value into the digit's range, and the steps carry and borrow across the whole face, 00:00:00 to 23:59:59.
class CountdownInputModel {
public:
    CountdownInputModel() = default;
    explicit CountdownInputModel(TimeSpan time) { SetTimeSpan(time); }
    CountdownInputModel(int hours, int minutes, int seconds) { SetTime(hours, minutes, seconds); }

    int Hours() const { return _hours; }
    int Minutes() const { return _minutes; }
    int TensSeconds() const { return _tensSeconds; }
    int OnesSeconds() const { return _onesSeconds; }
    void SetHours(int value);
    void SetMinutes(int value);
    void SetTensSeconds(int value);
    void SetOnesSeconds(int value);

    /// The seconds digit pair alone (0–59), not the whole time.
    int TotalSeconds() const { return _tensSeconds * 10 + _onesSeconds; }
    /// The whole time.
    float GetTotalSeconds() const { return float(GetTimeSpan().TotalSeconds()); }
    TimeSpan GetTimeSpan() const { return TimeSpan::FromParts(_hours, _minutes, TotalSeconds()); }

    /// Takes the span's components; whole days are dropped and negative components become 0.
    void SetTimeSpan(TimeSpan time);
    /// No carry: 75 seconds become 55.
    void SetTime(int hours, int minutes, int seconds);
    void SetTime(float totalSeconds);
    void Reset() { _hours = _minutes = _tensSeconds = _onesSeconds = 0; }

    void IncrementHours();
    void DecrementHours();
    void IncrementMinutes();
    void DecrementMinutes();
    void IncrementTensSeconds();
    void DecrementTensSeconds();
    void IncrementOnesSeconds();
    void DecrementOnesSeconds();

    bool IsValid(std::optional<TimeSpan> minimum = {}, std::optional<TimeSpan> maximum = {}) const;
    /// Empty when the time lies within the bounds.
    std::string GetValidationError(std::optional<TimeSpan> minimum = {}, std::optional<TimeSpan> maximum = {}) const;
    void ClampToRange(TimeSpan minimum, TimeSpan maximum);

    CountdownInputModel Clone() const { return *this; }
    /// "HH:MM:SS".
    std::string FormatTime() const;
    /// "MM:SS" below an hour, else "HH:MM:SS".
    std::string FormatTimeCompact() const;
    bool IsZero() const { return _hours == 0 && _minutes == 0 && TotalSeconds() == 0; }
    std::string ToString() const;

    bool operator==(const CountdownInputModel&) const = default;
    size_t Hash() const;

private:
    int _hours = 0;
    int _minutes = 0;
    int _tensSeconds = 0;
    int _onesSeconds = 0;
};

/// "HH:MM:SS" of a span's components.
std::string FormatClock(TimeSpan time);

}  // namespace atrium::timers

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "tools/timers/input/CountdownInputModel.h"

namespace atrium::timers {

/// The engine-free half of a countdown input: it owns the digit model, keeps it within a minimum and a maximum when
/// asked to, and tells of every change. Steps of the digits wrap the clock face and leave the range to validation.
class CountdownInputLogic : public Object {
public:
    /// 00:00:00, with 5 minutes as the default and a range of 1 s to 23:59:59.
    CountdownInputLogic() = default;
    /// Starts at the default time, within the range.
    CountdownInputLogic(TimeSpan defaultTime, TimeSpan minimumTime, TimeSpan maximumTime);

    Event<TimeSpan> OnTimeChanged;
    /// Valid, and the error text (empty when valid).
    Event<bool, std::string> OnValidationChanged;
    Event<> OnTimeReset;

    CountdownInputModel& Model() { return _model; }
    const CountdownInputModel& Model() const { return _model; }
    TimeSpan DefaultTime() const { return _defaultTime; }
    TimeSpan MinimumTime() const { return _minimumTime; }
    TimeSpan MaximumTime() const { return _maximumTime; }
    // Setting the range checks nothing and raises nothing.
    void SetDefaultTime(TimeSpan time) { _defaultTime = time; }
    void SetMinimumTime(TimeSpan time) { _minimumTime = time; }
    void SetMaximumTime(TimeSpan time) { _maximumTime = time; }

    TimeSpan ConfiguredTime() const { return _model.GetTimeSpan(); }
    float ConfiguredSeconds() const { return _model.GetTotalSeconds(); }
    bool IsValid() const { return _model.IsValid(_minimumTime, _maximumTime); }
    std::string ValidationError() const { return _model.GetValidationError(_minimumTime, _maximumTime); }

    /// Raises the change events only when the time changed.
    void SetTime(TimeSpan time, bool validateRange = true);
    void SetTime(int hours, int minutes, int seconds);
    void SetTime(float totalSeconds);
    void ResetToDefault();
    void AddTime(TimeSpan time);
    void AddSeconds(float seconds);

    void IncrementHours();
    void DecrementHours();
    void IncrementMinutes();
    void DecrementMinutes();
    void IncrementTensSeconds();
    void DecrementTensSeconds();
    void IncrementOnesSeconds();
    void DecrementOnesSeconds();

    void SetPreset(float seconds) { SetTime(seconds); }
    /// 30 s to one hour, in seconds.
    static const std::vector<float>& GetCommonPresets();
    /// Their labels, in the same order.
    static const std::vector<std::string>& GetCommonPresetNames();

    /// With `autoFix`, an invalid time is clamped into the range and reported valid.
    bool ValidateAndFix(bool autoFix = true);
    void ForceValidationCheck();
    std::string GetFormattedTime(bool includeHours = true) const;
    CountdownInputModel CreateSnapshot() const { return _model.Clone(); }
    void RestoreFromSnapshot(const std::optional<CountdownInputModel>& snapshot);
    std::string GetDebugInfo() const;

private:
    template <void (CountdownInputModel::*step)()>
    void _step();

    CountdownInputModel _model;
    TimeSpan _defaultTime = TimeSpan::FromParts(0, 5, 0);
    TimeSpan _minimumTime = TimeSpan::FromParts(0, 0, 1);
    TimeSpan _maximumTime = TimeSpan::FromParts(23, 59, 59);
};

}  // namespace atrium::timers

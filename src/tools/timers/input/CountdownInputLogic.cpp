/*
 * Changes the digit model and tells listeners what came of it. Times set as a whole pass through
 * SetTime, which clamps them and stays silent when nothing changed; single digit steps pass
 * through _step, which lets the time leave the range and reports it as invalid. In both, the time
 * event comes first and the validity event follows only when the validity flipped.
 */
#include "tools/timers/input/CountdownInputLogic.h"

#include <fmt/format.h>

namespace atrium::timers {

CountdownInputLogic::CountdownInputLogic(TimeSpan defaultTime, TimeSpan minimumTime, TimeSpan maximumTime)
    : _defaultTime(defaultTime), _minimumTime(minimumTime), _maximumTime(maximumTime) {
    // Brings the default into the range. No listener can be attached yet, so whoever subscribes
    // must read the starting state for itself.
    SetTime(_defaultTime, true);
}

void CountdownInputLogic::SetTime(TimeSpan time, bool validateRange) {
    TimeSpan before = _model.GetTimeSpan();
    // Validity is taken before the model changes, as it is the only way to notice a flip
    // afterwards.
    bool wasValid = IsValid();
    if (validateRange) {
        // The maximum is applied second and wins if the range is reversed.
        if (time < _minimumTime) time = _minimumTime;
        if (time > _maximumTime) time = _maximumTime;
    }
    _model.SetTimeSpan(time);
    TimeSpan after = _model.GetTimeSpan();
    // Compares what the model really holds, after it has split the span into digits. An unchanged
    // time raises no validity event either, even if the range was moved meanwhile;
    // ForceValidationCheck covers that case.
    if (after == before) return;
    OnTimeChanged(after);
    bool valid = IsValid();
    if (valid != wasValid) OnValidationChanged(valid, ValidationError());
}

void CountdownInputLogic::SetTime(int hours, int minutes, int seconds) {
    SetTime(TimeSpan::FromParts(hours, minutes, seconds), true);
}

void CountdownInputLogic::SetTime(float totalSeconds) {
    SetTime(TimeSpan::FromSeconds(totalSeconds), true);
}

// The reset event is raised even when the time was already the default, and after any change
// events.
void CountdownInputLogic::ResetToDefault() {
    SetTime(_defaultTime, true);
    OnTimeReset();
}

// The sum is clamped before it reaches the digits, so 23:59:50 plus 30 seconds stops at the
// default maximum of 23:59:59 instead of wrapping past midnight. A negative span subtracts.
void CountdownInputLogic::AddTime(TimeSpan time) {
    SetTime(_model.GetTimeSpan() + time, true);
}

void CountdownInputLogic::AddSeconds(float seconds) {
    AddTime(TimeSpan::FromSeconds(seconds));
}

// The model's step is a template argument, so the eight public steps share this one body. Each
// step changes a digit, hence no check for an unchanged time. With the default range, 00:00:01
// stepped down gives 00:00:00, below the minimum, and raises the validity event with its error.
template <void (CountdownInputModel::*step)()>
void CountdownInputLogic::_step() {
    bool wasValid = IsValid();
    (_model.*step)();
    OnTimeChanged(_model.GetTimeSpan());
    bool valid = IsValid();
    if (valid != wasValid) OnValidationChanged(valid, ValidationError());
}

void CountdownInputLogic::IncrementHours() {
    _step<&CountdownInputModel::IncrementHours>();
}
void CountdownInputLogic::DecrementHours() {
    _step<&CountdownInputModel::DecrementHours>();
}
void CountdownInputLogic::IncrementMinutes() {
    _step<&CountdownInputModel::IncrementMinutes>();
}
void CountdownInputLogic::DecrementMinutes() {
    _step<&CountdownInputModel::DecrementMinutes>();
}
void CountdownInputLogic::IncrementTensSeconds() {
    _step<&CountdownInputModel::IncrementTensSeconds>();
}
void CountdownInputLogic::DecrementTensSeconds() {
    _step<&CountdownInputModel::DecrementTensSeconds>();
}
void CountdownInputLogic::IncrementOnesSeconds() {
    _step<&CountdownInputModel::IncrementOnesSeconds>();
}
void CountdownInputLogic::DecrementOnesSeconds() {
    _step<&CountdownInputModel::DecrementOnesSeconds>();
}

// Paired by index with GetCommonPresetNames; both lists must keep the same length and order.
const std::vector<float>& CountdownInputLogic::GetCommonPresets() {
    static const std::vector<float> presets{30, 60, 120, 300, 600, 900, 1800, 3600};
    return presets;
}

const std::vector<std::string>& CountdownInputLogic::GetCommonPresetNames() {
    static const std::vector<std::string> names{"30 sec", "1 min",  "2 min",  "5 min",
                                                "10 min", "15 min", "30 min", "1 hour"};
    return names;
}

// Without autoFix this only answers and raises nothing.
bool CountdownInputLogic::ValidateAndFix(bool autoFix) {
    if (IsValid() || !autoFix) return IsValid();
    _model.ClampToRange(_minimumTime, _maximumTime);
    OnTimeChanged(_model.GetTimeSpan());
    OnValidationChanged(true, {});
    return true;
}

void CountdownInputLogic::ForceValidationCheck() {
    OnValidationChanged(IsValid(), ValidationError());
}

std::string CountdownInputLogic::GetFormattedTime(bool includeHours) const {
    return includeHours ? _model.FormatTime() : _model.FormatTimeCompact();
}

// An empty snapshot is ignored, and a stored time is clamped to the range in force now, which may
// differ from the one it was taken under.
void CountdownInputLogic::RestoreFromSnapshot(const std::optional<CountdownInputModel>& snapshot) {
    if (snapshot) SetTime(snapshot->GetTimeSpan(), true);
}

std::string CountdownInputLogic::GetDebugInfo() const {
    return fmt::format("CountdownInputLogic | Time: {} | Valid: {} | ", _model.FormatTime(),
                       IsValid() ? "True" : "False") +
           fmt::format("Range: {:.1f}-{:.1f}s", _minimumTime.TotalSeconds(), _maximumTime.TotalSeconds());
}

}  // namespace atrium::timers

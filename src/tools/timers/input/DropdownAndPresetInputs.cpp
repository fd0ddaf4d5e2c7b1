/*
 * Implements two sources of a countdown's length: one picks from a list of options through a
 * dropdown control, the other holds a fixed or changeable time of its own. The dropdown input
 * stores only an index and derives time, validity and preview text from it, whereas the preset
 * input stores the time itself. Both raise the time event before the validation event, and on a
 * reset the reset event last. Setting a time that leads to the state already held raises nothing.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "tools/timers/input/SimpleCountdownInputs.h"

namespace atrium::timers {

// The dropdown.

void DropdownCountdownInput::ListFields(Fields& fields) {
    ATRIUM_FIELDS(dropdown, previewText, timeOptions, defaultOptionIndex, allowCustomOptions);
}

void DropdownCountdownInput::OnCreate() {
    // Both problems are only logged here; `OnStart` then returns early and the input stays
    // uninitialized.
    if (!dropdown) Log::Error("DropdownCountdownInput: Dropdown component is required!");
    if (timeOptions.empty()) Log::Error("DropdownCountdownInput: No time options configured!");
}

void DropdownCountdownInput::OnStart() {
    if (!dropdown || timeOptions.empty()) return;
    std::vector<std::string> names;
    for (const TimeOption& option : timeOptions) names.push_back(option.displayName);
    dropdown->SetOptions(std::move(names));
    // The early return above guarantees at least one option, so the upper bound is never below
    // zero. With four options, a default of 9 becomes 3.
    _currentOptionIndex = std::clamp(defaultOptionIndex, 0, int(timeOptions.size()) - 1);
    // The options must be in the control before one is selected. Selecting without notification
    // keeps this initial choice from counting as a change.
    dropdown->SetValue(_currentOptionIndex, canvas::Notify::No);
    dropdown->OnValueChanged.Add(this, &DropdownCountdownInput::_onDropdownChanged);
    _updatePreview();
    _isInitialized = true;
    Log::Info("DropdownCountdownInput initialized with {} options", timeOptions.size());
}

void DropdownCountdownInput::_onDropdownChanged(int index) {
    // Time and validity are read before the index moves, because both are computed from it.
    TimeSpan before = GetConfiguredTime();
    bool wasValid = IsValid();
    _currentOptionIndex = index;
    _updatePreview();
    // Compares times, not indexes: moving between two options that both last five minutes updates
    // the index and preview but raises no event.
    if (GetConfiguredTime() == before) return;
    _onTimeChanged(GetConfiguredTime());
    if (IsValid() != wasValid) _onValidationChanged(IsValid(), ValidationError());
}

// Shared path for choices made in code. The control is moved silently, otherwise its handler would
// run `_onDropdownChanged` as well. Unlike that handler, this raises both events without comparing
// old and new values.
void DropdownCountdownInput::_select(int index) {
    _currentOptionIndex = index;
    if (dropdown) dropdown->SetValue(index, canvas::Notify::No);
    _updatePreview();
    _onTimeChanged(GetConfiguredTime());
    _onValidationChanged(IsValid(), ValidationError());
}

void DropdownCountdownInput::_updatePreview() {
    // With an invalid index the previous preview text stays in place.
    if (!previewText || !_validIndex()) return;
    TimeSpan time = GetConfiguredTime();
    previewText->SetText(fmt::format("{:02}:{:02}:{:02}", time.Hours(), time.Minutes(), time.Seconds()));
}

TimeSpan DropdownCountdownInput::GetConfiguredTime() const {
    return _validIndex() ? timeOptions[size_t(_currentOptionIndex)].GetTimeSpan() : TimeSpan{};
}

// Settles on the option nearest to the requested time, so the configured time afterwards can
// differ from `time`. With options of 1 and 5 minutes, a request for 4 minutes is 180 seconds from
// the first and 60 from the second, and selects the second.
void DropdownCountdownInput::SetTime(TimeSpan time) {
    int best = 0;
    if (!timeOptions.empty()) {
        double bestDistance = std::abs(time.TotalSeconds() - timeOptions[0].GetTimeSpan().TotalSeconds());
        for (size_t i = 1; i < timeOptions.size(); ++i) {
            double distance = std::abs(time.TotalSeconds() - timeOptions[i].GetTimeSpan().TotalSeconds());
            // The strict comparison lets the earlier option win a tie: 3 minutes is 120 seconds
            // from both 1 and 5, so index 0 stays.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = int(i);
            }
        }
    }
    if (best == _currentOptionIndex) return;
    _select(best);
}

bool DropdownCountdownInput::IsValid() const {
    return _validIndex() && timeOptions[size_t(_currentOptionIndex)].GetTotalSeconds() > 0;
}

std::string DropdownCountdownInput::ValidationError() const {
    // The index is checked first, since the next test reads the option at that index.
    if (!_validIndex()) return "Invalid time option selected";
    if (timeOptions[size_t(_currentOptionIndex)].GetTotalSeconds() <= 0)
        return "Selected time must be greater than zero";
    return {};
}

TimeSpan DropdownCountdownInput::MinimumTime() const {
    // The options need not be sorted, so the whole list is scanned. An empty list gives zero here
    // and 24 hours in `MaximumTime`.
    if (timeOptions.empty()) return {};
    TimeSpan least = timeOptions[0].GetTimeSpan();
    for (const TimeOption& option : timeOptions) least = std::min(least, option.GetTimeSpan());
    return least;
}

TimeSpan DropdownCountdownInput::MaximumTime() const {
    if (timeOptions.empty()) return TimeSpan::FromHours(24);
    TimeSpan most = timeOptions[0].GetTimeSpan();
    for (const TimeOption& option : timeOptions) most = std::max(most, option.GetTimeSpan());
    return most;
}

void DropdownCountdownInput::ResetToDefault() {
    TimeSpan before = GetConfiguredTime();
    // The empty case is split off because `std::clamp` requires its lower bound not to exceed the
    // upper, which would be -1 here.
    _currentOptionIndex = timeOptions.empty() ? 0 : std::clamp(defaultOptionIndex, 0, int(timeOptions.size()) - 1);
    if (dropdown) dropdown->SetValue(_currentOptionIndex, canvas::Notify::No);
    _updatePreview();
    // Listeners hear of a reset only when the time really changes, though the control and preview
    // are refreshed regardless.
    if (GetConfiguredTime() != before) {
        _onTimeChanged(GetConfiguredTime());
        _onValidationChanged(IsValid(), ValidationError());
        _onReset();
    }
    Log::Info("DropdownCountdownInput reset to default: {}", FormatInputTime(GetConfiguredTime(), true));
}

std::string DropdownCountdownInput::GetFormattedTime(bool includeHours) const {
    return _validIndex() ? FormatInputTime(GetConfiguredTime(), includeHours) : "Invalid";
}

std::string DropdownCountdownInput::GetDebugInfo() const {
    return fmt::format("DropdownCountdownInput | Selected: {} | ", _currentOptionIndex) +
           fmt::format("Time: {} | Options: {} | Valid: {}", GetFormattedTime(true), timeOptions.size(),
                       IsValid() ? "True" : "False");
}

// Blocks the user's choice in the control only; `SetTime` and `SetSelectedOption` do not consult
// this flag.
void DropdownCountdownInput::SetEnabled(bool enabled) {
    _isEnabled = enabled;
    if (dropdown) dropdown->interactable = enabled;
}

void DropdownCountdownInput::AddTimeOption(std::string displayName, int hours, int minutes, int seconds) {
    if (!allowCustomOptions) {
        Log::Warning("DropdownCountdownInput: Custom options not allowed. Enable 'allowCustomOptions' first.");
        return;
    }
    // The name is copied here because it is moved into the control below. Before `OnStart` the
    // list alone is enough, as `OnStart` passes every name on. Appending at the end keeps existing
    // indexes valid.
    timeOptions.push_back({displayName, hours, minutes, seconds});
    if (_isInitialized && dropdown) {
        dropdown->AddOption(std::move(displayName));
        dropdown->SetValue(_currentOptionIndex, canvas::Notify::No);
    }
}

void DropdownCountdownInput::SetSelectedOption(int index) {
    // An index out of range is ignored without an event, so `_select` receives only existing
    // options from here.
    if (index < 0 || index >= int(timeOptions.size())) return;
    _select(index);
}

// The preset.

void PresetCountdownInput::ListFields(Fields& fields) {
    ATRIUM_FIELDS(presetHours, presetMinutes, presetSeconds, allowRuntimeChanges, minimumSeconds, maximumHours);
}

void PresetCountdownInput::OnCreate() {
    // The default is captured once from the fields; later edits to them do not change what
    // `ResetToDefault` returns to.
    _currentTime = _defaultTime = TimeSpan::FromParts(presetHours, presetMinutes, presetSeconds);
    _isInitialized = true;
    Log::Info("PresetCountdownInput initialized with time: {}", FormatInputTime(_currentTime, true));
}

void PresetCountdownInput::SetTime(TimeSpan time) {
    if (!allowRuntimeChanges) {
        Log::Warning("PresetCountdownInput: Runtime changes not allowed. Enable 'allowRuntimeChanges' to modify time.");
        return;
    }
    if (time == _currentTime) return;
    bool wasValid = IsValid();
    _currentTime = time;
    _onTimeChanged(_currentTime);
    // Validity is announced only when it flips, while `ResetToDefault` announces it with every
    // changed time.
    if (IsValid() != wasValid) _onValidationChanged(IsValid(), ValidationError());
}

bool PresetCountdownInput::IsValid() const {
    // Both limits are inclusive: with `minimumSeconds` at 10, ten seconds is valid and nine is
    // not. `ValidationError` tests the exact opposites, so its text is empty exactly when this
    // holds.
    return _currentTime.TotalSeconds() >= minimumSeconds && _currentTime.TotalHours() <= maximumHours;
}

std::string PresetCountdownInput::ValidationError() const {
    if (_currentTime.TotalSeconds() < minimumSeconds) {
        return fmt::format("Time must be at least {} seconds", minimumSeconds);
    }
    if (_currentTime.TotalHours() > maximumHours) return fmt::format("Time cannot exceed {} hours", maximumHours);
    return {};
}

// Assigns the time directly instead of calling `SetTime`, so it is not stopped by
// `allowRuntimeChanges`.
void PresetCountdownInput::ResetToDefault() {
    if (_currentTime != _defaultTime) {
        _currentTime = _defaultTime;
        _onTimeChanged(_currentTime);
        _onValidationChanged(IsValid(), ValidationError());
        _onReset();
    }
    Log::Info("PresetCountdownInput reset to default: {}", FormatInputTime(_currentTime, true));
}

std::string PresetCountdownInput::GetFormattedTime(bool includeHours) const {
    return FormatInputTime(_currentTime, includeHours);
}

std::string PresetCountdownInput::GetDebugInfo() const {
    return fmt::format("PresetCountdownInput | Time: {} | Valid: {} | ", GetFormattedTime(true),
                       IsValid() ? "True" : "False") +
           fmt::format("Enabled: {} | RuntimeChanges: {}", _isEnabled ? "True" : "False",
                       allowRuntimeChanges ? "True" : "False");
}

// Makes a new node for each call, named after its time: 0, 1, 30 gives
// "PresetCountdown_00h01m30s". Runtime changes are switched off, so `SetTime` on the result only
// logs a warning.
PresetCountdownInput& PresetCountdownInput::CreatePreset(int hours, int minutes, int seconds) {
    scene::Node& node = scene::Node::Create(fmt::format("PresetCountdown_{:02}h{:02}m{:02}s", hours, minutes, seconds));
    auto& preset = node.Add<PresetCountdownInput>([&](PresetCountdownInput& p) {
        p.presetHours = hours;
        p.presetMinutes = minutes;
        p.presetSeconds = seconds;
        p.allowRuntimeChanges = false;
    });
    // The preset's time is what its name says, whenever the component read its fields.
    preset._currentTime = preset._defaultTime = TimeSpan::FromParts(hours, minutes, seconds);
    return preset;
}

std::vector<Ref<PresetCountdownInput>> PresetCountdownInput::CreateCommonPresets() {
    std::vector<Ref<PresetCountdownInput>> presets;
    // The first entry spells out the tuple type, from which the element type of the whole list is
    // deduced. Each call creates seven new nodes.
    for (auto [h, m, s] : {std::tuple{0, 0, 30}, {0, 1, 0}, {0, 5, 0}, {0, 10, 0}, {0, 15, 0}, {0, 30, 0}, {1, 0, 0}}) {
        presets.emplace_back(&CreatePreset(h, m, s));
    }
    return presets;
}

void PresetCountdownInput::ContextMenuTestChange() {
    if (allowRuntimeChanges) {
        SetTime(0, 2, 30);
    } else {
        Log::Info("Enable 'allowRuntimeChanges' to test time modification");
    }
}

}  // namespace atrium::timers

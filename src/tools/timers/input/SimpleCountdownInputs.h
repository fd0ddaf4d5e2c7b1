#pragma once

#include <string>
#include <vector>

#include "platform/canvas/Controls.h"
#include "platform/scene/Component.h"
#include "tools/timers/input/ICountdownInput.h"

namespace atrium::timers {

/// What each kind of input shares: its events and whether it is set up.
class CountdownInputComponent : public scene::Component, public ICountdownInput {
public:
    bool IsInitialized() const override { return _isInitialized; }
    Event<TimeSpan>& OnTimeChanged() override { return _onTimeChanged; }
    Event<bool, std::string>& OnValidationChanged() override { return _onValidationChanged; }
    Event<>& OnReset() override { return _onReset; }

protected:
    bool _isInitialized = false;
    Event<TimeSpan> _onTimeChanged;
    Event<bool, std::string> _onValidationChanged;
    Event<> _onReset;
};

/// Hours, minutes and seconds with arithmetic for buttons to call. The room's timer tool writes remote and running
/// times into it silently, and leaves it alone for a moment after each edit of the user's.
class BasicCountdownInput final : public CountdownInputComponent {
public:
    static constexpr float UserEditLockDuration = 1.5f;
    enum class QuickTimeAmount : int32_t {
        FifteenSeconds = 0,
        ThirtySeconds = 1,
        OneMinute = 2,
        FiveMinutes = 3,
        TenMinutes = 4,
        FifteenMinutes = 5,
        ThirtyMinutes = 6
    };

    int initialHours = 0, initialMinutes = 5, initialSeconds = 0;
    int maxHours = 23, maxMinutes = 59, maxSeconds = 59;
    float minimumTotalSeconds = 1;
    /// 1 h 39 min 59 s.
    float maximumTotalSeconds = 5999;
    bool clampToLimits = true;
    bool enableDebugLogging = false;
    /// Shows the time, when set.
    Ref<canvas::Text> timeText;

    int CurrentHours() const { return _hours; }
    int CurrentMinutes() const { return _minutes; }
    int CurrentSeconds() const { return _seconds; }

    TimeSpan GetConfiguredTime() const override { return TimeSpan::FromParts(_hours, _minutes, _seconds); }
    void SetTime(TimeSpan time) override;
    void SetTime(int hours, int minutes, int seconds) override;
    void SetTime(float totalSeconds) override;
    bool IsValid() const override;
    std::string ValidationError() const override;
    TimeSpan MinimumTime() const override { return TimeSpan::FromSeconds(minimumTotalSeconds); }
    /// Of the components' bounds, not `maximumTotalSeconds`.
    TimeSpan MaximumTime() const override { return TimeSpan::FromParts(maxHours, maxMinutes, maxSeconds); }
    bool IsEnabled() const override { return IsActiveAndEnabled(); }
    void ResetToDefault() override;
    std::string GetFormattedTime(bool includeHours) const override;
    std::string GetDebugInfo() const override;

    void AddHours(int amount);
    void SubtractHours(int amount);
    void AddMinutes(int amount);
    void SubtractMinutes(int amount);
    void AddSeconds(int amount);
    void SubtractSeconds(int amount);
    void SetHours(int value);
    void SetMinutes(int value);
    void SetSeconds(int value);
    void Clear();
    void SetToOneMinute() { SetTime(0, 1, 0); }
    void SetToFiveMinutes() { SetTime(0, 5, 0); }
    void SetToTenMinutes() { SetTime(0, 10, 0); }
    void SetToThirtyMinutes() { SetTime(0, 30, 0); }
    void SetToOneHour() { SetTime(1, 0, 0); }
    void AddQuickTime(QuickTimeAmount amount);
    void SubtractQuickTime(QuickTimeAmount amount);
    /// No user edit and no events: for times that come from the room or the running timer.
    void SetTimeSilent(float seconds);
    /// Within `UserEditLockDuration` of the last edit.
    bool IsRecentlyEdited() const;

    // The developer's menu.
    void ContextMenuClear() { Clear(); }
    void ContextMenuSetFiveMinutes() { SetToFiveMinutes(); }
    void ContextMenuAddMinute() { AddMinutes(1); }
    void ContextMenuSubtractMinute() { SubtractMinutes(1); }
    void ContextMenuLogDebugInfo() const { Log::Info("{}", GetDebugInfo()); }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void _markEdit();
    void _applyBounds();
    void _notify();
    void _log(const std::string& line) const;
    void _show();

    int _hours = 0, _minutes = 0, _seconds = 0;
    TimeSpan _defaultTime;
    double _lastUserEditTime = -999;
};

/// A fixed list of lengths in a dropdown.
class DropdownCountdownInput final : public CountdownInputComponent {
public:
    struct TimeOption {
        std::string displayName;
        int hours = 0, minutes = 0, seconds = 0;

        TimeSpan GetTimeSpan() const { return TimeSpan::FromParts(hours, minutes, seconds); }
        float GetTotalSeconds() const { return float(GetTimeSpan().TotalSeconds()); }
        ATRIUM_RECORD(displayName, hours, minutes, seconds)
    };

    Ref<canvas::Dropdown> dropdown;
    /// Optional: the chosen length.
    Ref<canvas::Text> previewText;
    std::vector<TimeOption> timeOptions = {{"30 seconds", 0, 0, 30}, {"1 minute", 0, 1, 0},    {"2 minutes", 0, 2, 0},
                                           {"5 minutes", 0, 5, 0},   {"10 minutes", 0, 10, 0}, {"15 minutes", 0, 15, 0},
                                           {"30 minutes", 0, 30, 0}, {"1 hour", 1, 0, 0}};
    int defaultOptionIndex = 3;
    bool allowCustomOptions = false;

    TimeSpan GetConfiguredTime() const override;
    /// Chooses the closest option; the earlier one of two as close.
    void SetTime(TimeSpan time) override;
    void SetTime(int hours, int minutes, int seconds) override {
        SetTime(TimeSpan::FromParts(hours, minutes, seconds));
    }
    void SetTime(float totalSeconds) override { SetTime(TimeSpan::FromSeconds(totalSeconds)); }
    bool IsValid() const override;
    std::string ValidationError() const override;
    TimeSpan MinimumTime() const override;
    TimeSpan MaximumTime() const override;
    bool IsEnabled() const override { return _isEnabled; }
    void ResetToDefault() override;
    std::string GetFormattedTime(bool includeHours) const override;
    std::string GetDebugInfo() const override;

    void SetEnabled(bool enabled);
    void AddTimeOption(std::string displayName, int hours, int minutes, int seconds);
    int GetSelectedOptionIndex() const { return _currentOptionIndex; }
    void SetSelectedOption(int index);
    const std::vector<TimeOption>& GetTimeOptions() const { return timeOptions; }

    // The developer's menu.
    void ContextMenuLogState() const { Log::Info("{}", GetDebugInfo()); }
    void ContextMenuReset() { ResetToDefault(); }
    void ContextMenuAddTestOption() { AddTimeOption("45 seconds", 0, 0, 45); }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void _onDropdownChanged(int index);
    void _select(int index);
    void _updatePreview();
    bool _validIndex() const { return _currentOptionIndex >= 0 && _currentOptionIndex < int(timeOptions.size()); }

    bool _isEnabled = true;
    int _currentOptionIndex = 0;
};

/// One preset length, locked against changes unless they are allowed.
class PresetCountdownInput final : public CountdownInputComponent {
public:
    int presetHours = 0, presetMinutes = 5, presetSeconds = 0;
    bool allowRuntimeChanges = false;
    float minimumSeconds = 1;
    float maximumHours = 24;

    TimeSpan GetConfiguredTime() const override { return _currentTime; }
    void SetTime(TimeSpan time) override;
    void SetTime(int hours, int minutes, int seconds) override {
        SetTime(TimeSpan::FromParts(hours, minutes, seconds));
    }
    void SetTime(float totalSeconds) override { SetTime(TimeSpan::FromSeconds(totalSeconds)); }
    bool IsValid() const override;
    std::string ValidationError() const override;
    TimeSpan MinimumTime() const override { return TimeSpan::FromSeconds(minimumSeconds); }
    TimeSpan MaximumTime() const override { return TimeSpan::FromHours(maximumHours); }
    bool IsEnabled() const override { return _isEnabled; }
    void ResetToDefault() override;
    std::string GetFormattedTime(bool includeHours) const override;
    std::string GetDebugInfo() const override;

    void SetRuntimeChangesAllowed(bool allowed) { allowRuntimeChanges = allowed; }
    void SetEnabled(bool enabled) { _isEnabled = enabled; }
    /// A node "PresetCountdown_00h05m00s" whose preset, current and default time are the given one, locked.
    static PresetCountdownInput& CreatePreset(int hours, int minutes, int seconds);
    /// From 30 seconds to an hour: seven of them.
    static std::vector<Ref<PresetCountdownInput>> CreateCommonPresets();

    // The developer's menu.
    void ContextMenuLogState() const { Log::Info("{}", GetDebugInfo()); }
    void ContextMenuReset() { ResetToDefault(); }
    void ContextMenuTestChange();

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;

    TimeSpan _currentTime;
    TimeSpan _defaultTime;
    bool _isEnabled = true;
};

/// A button of the countdown page: one step on its input.
class BasicCountdownButton final : public scene::Component {
public:
    enum class Step : int32_t {
        MinusMinute,
        MinusTenSeconds,
        PlusTenSeconds,
        PlusMinute,
        ThirtySeconds,
        OneMinute,
        FiveMinutes,
        TenMinutes
    };
    Ref<BasicCountdownInput> input;
    Step step = Step::PlusMinute;

    void Press();
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(input, step); }

private:
    void OnCreate() override;
};

/// "HH:MM:SS" with hours asked for or above 0, else "MM:SS".
std::string FormatInputTime(TimeSpan time, bool includeHours);

/// The tool's countdown page: the time, with plus and minus buttons for minutes and seconds, and presets.
BasicCountdownInput& BuildBasicCountdownPage(scene::Node& parent, std::string name = "CountdownPage",
                                             Vec3 position = {});

}  // namespace atrium::timers

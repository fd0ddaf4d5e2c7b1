#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/EnumNames.h"
#include "tools/timers/core/Timer.h"

namespace atrium::timers {

// The records that travel between the timer presenter and its views. Clones are deep: a clone never shares a nested
// record with its source.

enum class TimerMode : int32_t { Countdown = 0, CountUp = 1, Multiplayer = 2 };
ATRIUM_ENUM_NAMES(TimerMode, Countdown, CountUp, Multiplayer)

enum class TimeDisplayFormat : int32_t { MinutesSeconds = 0, HoursMinutesSeconds = 1, SecondsOnly = 2, Automatic = 3 };
ATRIUM_ENUM_NAMES(TimeDisplayFormat, MinutesSeconds, HoursMinutesSeconds, SecondsOnly, Automatic)

/// A colour role; which colour it shows is the view's choice.
enum class ButtonColor : int32_t { Default = 0, Primary = 1, Secondary = 2, Accent = 3, Warning = 4, Disabled = 5 };
ATRIUM_ENUM_NAMES(ButtonColor, Default, Primary, Secondary, Accent, Warning, Disabled)

/// One button as a view should show it.
struct ButtonState {
    std::string Text;
    bool IsEnabled = true;
    bool IsVisible = true;
    ButtonColor ColorType = ButtonColor::Default;
    std::string Tooltip;

    ButtonState Clone() const { return *this; }
};

/// The mode tabs.
struct TabButtonsState {
    TabButtonsState();
    TabButtonsState(const TabButtonsState& other) { *this = other; }
    TabButtonsState& operator=(const TabButtonsState& other);

    int ActiveTabIndex = 0;
    /// An empty slot stays empty in a clone.
    std::vector<std::unique_ptr<ButtonState>> Tabs;

    /// None when the index lies outside the tabs.
    const ButtonState* ActiveTab() const;
    TabButtonsState Clone() const { return *this; }
};

/// The buttons of the main timer view.
struct ButtonStatesModel {
    ButtonState PlayButton;
    ButtonState ResetButton;
    ButtonState LapButton;
    TabButtonsState TabButtons;

    ButtonStatesModel Clone() const { return *this; }
};

/// One mode panel.
struct PanelState {
    bool IsVisible = false;
    bool IsInteractable = false;
    float Alpha = 1.0f;
    /// Carried; no view reads it.
    bool UseTransitions = true;

    PanelState Clone() const { return *this; }
};

/// How times are shown.
struct DisplayConfig {
    /// Carried; no view reads it.
    float FontScale = 1.0f;
    bool ShowMilliseconds = false;
    /// Carried; no view reads it.
    bool ShowHours = true;
    TimeDisplayFormat Format = TimeDisplayFormat::MinutesSeconds;

    DisplayConfig Clone() const { return *this; }
};

/// Which mode panel is shown.
struct PanelStatesModel {
    PanelStatesModel();

    TimerMode ActiveMode = TimerMode::Countdown;
    std::map<TimerMode, PanelState> Panels;
    DisplayConfig MainDisplay;

    /// None when the map has no entry for the active mode.
    const PanelState* ActivePanel() const;
    /// Only the mode's panel is visible and interactable; a mode without an entry hides them all.
    void ShowPanel(TimerMode mode);
    PanelStatesModel Clone() const { return *this; }
};

/// The main time display.
struct TimerDisplayModel {
    std::string TimeText = "00:00";
    TimerState State = TimerState::Stopped;
    /// 0 to 1: the share of a countdown that has run.
    float Progress = 0;
    float ElapsedSeconds = 0;
    float RemainingSeconds = 0;
    std::string TimerName;
    TimerMode Mode = TimerMode::Countdown;
    /// A countdown is in its last seconds.
    bool ShowWarning = false;

    bool IsRunning() const { return State == TimerState::Running; }
    bool IsPaused() const { return State == TimerState::Paused; }
    bool IsExpired() const { return State == TimerState::Expired; }
    TimerDisplayModel Clone() const { return *this; }
    /// The three numbers count as equal within 0.001.
    bool Equals(const TimerDisplayModel* other) const;
    std::string ToString() const;
};

/// One player of a players page, as `IMultiplayerPanel` reports it.
struct PlayerInfo {
    PlayerInfo(int playerId, std::string name) : PlayerId(playerId), Name(std::move(name)) {}

    int PlayerId = 0;
    std::string Name;
    float ElapsedTime = 0;
    bool IsRunning = false;
    bool IsFinished = false;
    int Position = 0;
    bool IsHighlighted = false;

    std::string ToString() const;
};

/// What the timer events component reads in countdown mode.
struct CountdownEventConfig {
    float WarningThreshold = 10;
    bool EnableWarningRepeats = false;
    float WarningRepeatInterval = 5;
    bool EnableEvents = true;
};

/// What the timer events component reads in stopwatch mode.
struct StopwatchEventConfig {
    bool EnableLapEvents = true;
    bool EnableLifecycleEvents = true;
    float MinimumLapInterval = 0.1f;
};

}  // namespace atrium::timers

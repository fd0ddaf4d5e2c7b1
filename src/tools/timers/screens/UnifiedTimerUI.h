#pragma once

#include <memory>
#include <vector>

#include "platform/canvas/Controls.h"
#include "platform/scene/Component.h"
#include "tools/timers/core/ITimerDisplay.h"
#include "tools/timers/core/TimerTypes.h"
#include "tools/timers/screens/ScreenParts.h"

namespace atrium::timers {

/// A stand-alone three-mode timer screen (countdown, count up, player) that makes and drives its own timer through
/// the timer manager. The in-app timer test scene drives it.
/// Its multiplayer panel is shown in the Player container like any other page; the screen itself does not drive it.
class UnifiedTimerUI : public scene::Component, public ITimerDisplay, public TimerScreenParts {
public:
    enum class TimerMode { Countdown = 0, CountUp = 1, Player = 2 };

    /// Starts each new timer at once.
    bool autoStartOnPlay = false;

    Event<TimerMode> OnModeChanged;
    Event<> OnCountdownExpired;

    TimerMode CurrentMode() const { return _currentMode; }
    Timer* ActiveTimer() const { return _activeTimer.Get(); }
    bool IsInitialized() const { return _isInitialized; }

    void SwitchToMode(TimerMode mode);
    void SwitchToStopwatch() { SwitchToMode(TimerMode::CountUp); }
    void SwitchToMultiplayer() { SwitchToMode(TimerMode::Player); }
    /// Switches to the countdown and gives it that length.
    void SetCountdownTime(float seconds);
    /// Starts, pauses, or resets what has expired.
    void ToggleTimer();
    void ResetTimer();
    void RecordLap();
    void UpdateUIState();
    std::string GetStatusInfo() const;

    void UpdateDisplay(const std::string& timeText) override;
    void SetActive(bool active) override { GetNode().SetActive(active); }
    void SetTimerReference(Timer* timer) override;
    void OnTimerStateChanged(TimerState state) override;

    static const char* ModeName(TimerMode mode);
    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override { _cleanUp(); }

    void _cleanUp();
    void _follow(Timer& timer);
    void _setUpForMode();
    void _onCountdownTimeChanged(TimeSpan time);
    void _updatePlayButton();
    void _updateResetButton();

    TimerMode _currentMode = TimerMode::Countdown;
    Ref<Timer> _activeTimer;
    std::unique_ptr<Timer> _ownedTimer;
    bool _isInitialized = false;
};

}  // namespace atrium::timers

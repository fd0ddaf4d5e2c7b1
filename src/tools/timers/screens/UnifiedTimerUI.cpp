/*
 * Runs a three-mode timer screen that holds one timer at a time and gets a new one from the timer
 * manager at each change of mode. SwitchToMode is the hub: it sets tabs and containers, lets the
 * old timer go, makes and follows the new one, then connects the panels of that mode. Buttons act
 * on the active timer directly. Its state changes come back through OnTimerStateChanged and
 * repaint the buttons, while the time text is polled in OnUpdate.
 */
#include "tools/timers/screens/UnifiedTimerUI.h"

#include <fmt/format.h>

#include "tools/timers/core/TimerManager.h"
#include "tools/timers/input/CountdownInputPanel.h"
#include "tools/timers/panels/MultiPlayerPanel.h"
#include "tools/timers/panels/StopwatchPanel.h"
#include "tools/timers/screens/ScreenParts.h"
#include "tools/timers/ui/TabButton.h"
#include "tools/timers/ui/TimerDisplayUtils.h"

namespace atrium::timers {

const char* UnifiedTimerUI::ModeName(TimerMode mode) {
    switch (mode) {
        case TimerMode::Countdown: return "Countdown";
        case TimerMode::CountUp: return "CountUp";
        case TimerMode::Player: return "Player";
    }
    // Reached by a number cast to the enum that has no name, such as TimerMode(3).
    return "Unknown";
}

// Reports missing parts but carries on, so the other methods test each part before they use it.
void UnifiedTimerUI::OnCreate() {
    if (!timeDisplay) Log::Error("UnifiedTimerUI: timeDisplay is required! ({})", GetNode().Path());
    if (!playButton) Log::Error("UnifiedTimerUI: playButton is required! ({})", GetNode().Path());
    if (!resetButton) Log::Error("UnifiedTimerUI: resetButton is required! ({})", GetNode().Path());
    if (modeTabs.size() != 3)
        Log::Error("UnifiedTimerUI: Exactly 3 mode tabs are required (Countdown, Count Up, Player)! ({})",
                   GetNode().Path());
    if (modeContainers.size() != 3)
        Log::Error("UnifiedTimerUI: Exactly 3 mode containers are required! ({})", GetNode().Path());
}

void UnifiedTimerUI::OnStart() {
    constexpr const char* kLabels[] = {"Countdown", "Count Up", "Player"};
    // The bound of 3 keeps a longer tab list from reading past kLabels; a shorter one leaves some
    // modes without a tab.
    for (size_t i = 0; i < modeTabs.size() && i < 3; ++i) {
        if (!modeTabs[i]) continue;
        modeTabs[i]->SetText(kLabels[i]);
        // The tab's index is the mode's number, so tab 1 selects CountUp. Each handler keeps its
        // own copy.
        const auto mode = TimerMode(i);
        modeTabs[i]->OnClick.Add(this, [this, mode] { SwitchToMode(mode); });
    }
    if (playButton) playButton->OnClick.Add(this, &UnifiedTimerUI::ToggleTimer);
    if (resetButton) resetButton->OnClick.Add(this, &UnifiedTimerUI::ResetTimer);
    if (lapButton) lapButton->OnClick.Add(this, &UnifiedTimerUI::RecordLap);
    // _currentMode is Countdown from the start, so with a timer set the next call would return at
    // once and set nothing up.
    _activeTimer = nullptr;
    SwitchToMode(TimerMode::Countdown);
    _isInitialized = true;
    Log::Info("UnifiedTimerUI initialized successfully");
}

void UnifiedTimerUI::SwitchToMode(TimerMode mode) {
    // Choosing the mode already shown keeps its timer and the time on it. Without a timer the same
    // mode goes through, which is how the first countdown is made.
    if (mode == _currentMode && _activeTimer) return;
    Log::Info("UnifiedTimerUI: Switching to {} mode", ModeName(mode));
    for (size_t i = 0; i < modeTabs.size(); ++i)
        if (modeTabs[i]) modeTabs[i]->SetActive(int(i) == int(mode), true);
    for (size_t i = 0; i < modeContainers.size(); ++i)
        if (modeContainers[i]) modeContainers[i]->SetActive(int(i) == int(mode));

    // Has to come before _ownedTimer is assigned below: it unhooks the old timer, which that
    // assignment would destroy.
    _cleanUp();
    Ref<TimerManager> manager = TimerManager::Instance();
    switch (mode) {
        case TimerMode::Countdown: {
            // The length is read once here; later edits on the panel arrive through
            // _onCountdownTimeChanged.
            const TimeSpan length = countdownPanel ? countdownPanel->GetConfiguredTime() : TimeSpan::FromParts(0, 5, 0);
            _ownedTimer = manager->CreateCountdownTimer(length, "UnifiedUI_Countdown");
            break;
        }
        // A lap timer and not a plain stopwatch, because RecordLap and the stopwatch panel both
        // look for a LapTimer.
        case TimerMode::CountUp: _ownedTimer = manager->CreateLapTimer("UnifiedUI_LapTimer"); break;
        case TimerMode::Player: _ownedTimer = manager->CreateStopwatchTimer("UnifiedUI_Multiplayer"); break;
        default: _ownedTimer = manager->CreateStopwatchTimer("UnifiedUI_Default"); break;
    }
    _activeTimer = _ownedTimer.get();
    _follow(*_ownedTimer);
    // Set before _setUpForMode, which picks the panels and the lap button by it.
    _currentMode = mode;
    _setUpForMode();
    // Comes after _follow, so a state change raised by the start already reaches the buttons.
    if (autoStartOnPlay) _activeTimer->Start();
    // Raised last, when CurrentMode and ActiveTimer give the new values to whoever listens.
    OnModeChanged(mode);
}

void UnifiedTimerUI::_follow(Timer& timer) {
    // Without this the screen would never hear its countdown run out.
    timer.OnStateChanged.Add(this, &UnifiedTimerUI::OnTimerStateChanged);
}

// Lets go in a fixed order: the panels, the state event, the manager's registration and at last
// the object, so none of them is left holding a destroyed timer. With no active timer the middle
// part is skipped, so calling it again does no harm.
void UnifiedTimerUI::_cleanUp() {
    if (countdownPanel)
        countdownPanel->OnTimeConfigurationChanged().Remove(this, &UnifiedTimerUI::_onCountdownTimeChanged);
    if (stopwatchPanel) stopwatchPanel->AssignLapTimer(nullptr);
    if (Timer* timer = _activeTimer.Get()) {
        timer->OnStateChanged.Remove(this, &UnifiedTimerUI::OnTimerStateChanged);
        if (Ref<TimerManager> manager = TimerManager::Existing()) manager->UnregisterTimer(timer);
    }
    _activeTimer = nullptr;
    _ownedTimer.reset();
}

// Adds the countdown listener that _cleanUp removes, so there is one at most, and edits on the
// panel change no timer in the other modes.
void UnifiedTimerUI::_setUpForMode() {
    if (lapButton) lapButton->GetNode().SetActive(_currentMode == TimerMode::CountUp);
    if (_currentMode == TimerMode::CountUp && stopwatchPanel)
        stopwatchPanel->AssignLapTimer(dynamic_cast<LapTimer*>(_activeTimer.Get()));
    if (_currentMode == TimerMode::Countdown && countdownPanel)
        countdownPanel->OnTimeConfigurationChanged().Add(this, &UnifiedTimerUI::_onCountdownTimeChanged);
    _updatePlayButton();
    _updateResetButton();
    // A placeholder until the next OnUpdate writes the real time.
    if (timeDisplay) timeDisplay->SetText("00:00");
}

void UnifiedTimerUI::_onCountdownTimeChanged(TimeSpan time) {
    if (auto* countdown = dynamic_cast<CountdownTimer*>(_activeTimer.Get()))
        countdown->SetTime(float(time.TotalSeconds()));
}

// From another mode, SetCountdownTime(90) first makes a countdown of the panel's length and then
// sets it to 90 s. In countdown mode the switch returns early and the present timer takes the new
// length.
void UnifiedTimerUI::SetCountdownTime(float seconds) {
    SwitchToMode(TimerMode::Countdown);
    if (auto* countdown = dynamic_cast<CountdownTimer*>(_activeTimer.Get())) countdown->SetTime(seconds);
}

void UnifiedTimerUI::ToggleTimer() {
    Timer* timer = _activeTimer.Get();
    if (!timer) return;
    switch (timer->State()) {
        case TimerState::Stopped:
        case TimerState::Paused: timer->Start(); break;
        case TimerState::Running: timer->Pause(); break;
        // The same press does not start it again.
        case TimerState::Expired: timer->Reset(); break;
    }
    _updatePlayButton();
}

void UnifiedTimerUI::ResetTimer() {
    Timer* timer = _activeTimer.Get();
    if (!timer) return;
    timer->Reset();
    _updatePlayButton();
    _updateResetButton();
}

void UnifiedTimerUI::RecordLap() {
    // In the other modes the cast gives null, so the call does nothing and callers need no check
    // of the mode.
    if (auto* laps = dynamic_cast<LapTimer*>(_activeTimer.Get()); laps && laps->State() == TimerState::Running)
        laps->RecordLap();
}

void UnifiedTimerUI::UpdateUIState() {
    _updatePlayButton();
    _updateResetButton();
}

void UnifiedTimerUI::OnTimerStateChanged(TimerState state) {
    _updatePlayButton();
    _updateResetButton();
    // Told after the buttons are repainted, and not for timers of the other modes.
    if (state == TimerState::Expired && _currentMode == TimerMode::Countdown) OnCountdownExpired();
}

void UnifiedTimerUI::_updatePlayButton() {
    if (_activeTimer && playButton) ShowPlayState(*playButton, _activeTimer->State());
}

void UnifiedTimerUI::_updateResetButton() {
    if (!resetButton) return;
    Timer* timer = _activeTimer.Get();
    // A stopped timer with time on it can be reset too: Stopped at 0 s disables the button,
    // Stopped at 12 s or Paused enables it.
    resetButton->interactable = timer && (timer->State() != TimerState::Stopped || timer->ElapsedTime() > 0);
}

void UnifiedTimerUI::OnUpdate() {
    Timer* timer = _activeTimer.Get();
    if (!timer || !timeDisplay) return;
    std::string text;
    // A countdown shows what is left, the other modes what has passed: 20 s into a 60 s countdown,
    // the text stands for 40 s.
    if (_currentMode == TimerMode::Countdown) {
        if (auto* countdown = dynamic_cast<CountdownTimer*>(timer))
            text = TimerDisplayUtils::FormatTimeStandard(countdown->RemainingTime());
    } else {
        text = TimerDisplayUtils::FormatTimeStandard(timer->ElapsedTime());
    }
    // This runs every frame, but the text is set only when it differs from what is shown.
    if (timeDisplay->text != text) timeDisplay->SetText(std::move(text));
}

void UnifiedTimerUI::UpdateDisplay(const std::string& text) {
    if (timeDisplay) timeDisplay->SetText(text);
}

// Takes in a timer that someone else owns: _ownedTimer stays empty, so the caller has to keep it
// alive. An earlier timer is cleaned up first, and destroyed if the screen owned it. Passing the
// current timer changes nothing; passing null leaves the screen without one.
void UnifiedTimerUI::SetTimerReference(Timer* timer) {
    if (_activeTimer && _activeTimer.Get() != timer) _cleanUp();
    if (_activeTimer.Get() == timer) return;
    _activeTimer = timer;
    if (timer) _follow(*timer);
}

std::string UnifiedTimerUI::GetStatusInfo() const {
    if (Timer* timer = _activeTimer.Get())
        return fmt::format("UnifiedTimerUI | Mode: {} | {}", ModeName(_currentMode), timer->GetDebugInfo());
    return fmt::format("UnifiedTimerUI | Mode: {} | No active timer", ModeName(_currentMode));
}

void UnifiedTimerUI::ListFields(Fields& fields) {
    ATRIUM_FIELDS(modeTabs, modeContainers, timeDisplay, playButton, resetButton, lapButton, countdownPanel,
                  stopwatchPanel, multiplayerPanel, autoStartOnPlay);
}

}  // namespace atrium::timers

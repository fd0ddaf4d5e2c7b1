// How the timer tool talks to its pages, its displays and its events component: always through their interfaces,
// so that a page that lacks one simply stays unconnected.

#include "platform/graphics/TextRenderer.h"
#include "tools/timers/tool/UnifiedTimerController.h"
#include "world/interaction/buttons/Appearances.h"

#if __has_include("tools/timers/display/ITimeDisplayView.h")
#include "tools/timers/display/ITimeDisplayView.h"
#define ATRIUM_TIMER_DISPLAYS 1
#endif
#if __has_include("tools/timers/events/ITimerEvents.h")
#include "tools/timers/events/ITimerEvents.h"
#define ATRIUM_TIMER_EVENTS 1
#endif
#if __has_include("tools/timers/input/ICountdownInput.h")
#include "tools/timers/input/ICountdownInput.h"
#define ATRIUM_TIMER_INPUT 1
#endif
#if __has_include("tools/timers/common/PanelInterfaces.h")
#include "tools/timers/common/PanelInterfaces.h"
#define ATRIUM_TIMER_PANELS 1
#endif

namespace atrium::timers {

namespace {
constexpr Color kActiveTab{1, 0.92156863f, 0.015686275f, 1};
constexpr Color kInactiveTab{1, 1, 1, 1};

template <class T>
T* As(const Ref<scene::Component>& component) {
    return dynamic_cast<T*>(component.Get());
}
}  // namespace

ITimeDisplayViewUnity* UnifiedTimerController::_display(size_t index) const {
#ifdef ATRIUM_TIMER_DISPLAYS
    return index < _timeDisplays.size() ? As<ITimeDisplayViewUnity>(_timeDisplays[index]) : nullptr;
#else
    return nullptr;
#endif
}

bool UnifiedTimerController::_isDisplay(const scene::Component& component) const {
#ifdef ATRIUM_TIMER_DISPLAYS
    return dynamic_cast<const ITimeDisplayViewUnity*>(&component) != nullptr;
#else
    return true;
#endif
}

bool UnifiedTimerController::_isTimerEvents(const scene::Component& component) const {
#ifdef ATRIUM_TIMER_EVENTS
    return dynamic_cast<const ITimerEvents*>(&component) != nullptr;
#else
    return false;
#endif
}

ITimerEvents* UnifiedTimerController::GetTimerEvents() const {
#ifdef ATRIUM_TIMER_EVENTS
    return As<ITimerEvents>(_timerEvents);
#else
    return nullptr;
#endif
}

ICountdownInput* UnifiedTimerController::_countdown() const {
#ifdef ATRIUM_TIMER_INPUT
    return As<ICountdownInput>(_countdownInput);
#else
    return nullptr;
#endif
}

BasicCountdownInput* UnifiedTimerController::_basicCountdown() const {
    return nullptr;
}

IStopwatchPanel* UnifiedTimerController::_stopwatch() const {
#ifdef ATRIUM_TIMER_PANELS
    return As<IStopwatchPanel>(_stopwatchInput);
#else
    return nullptr;
#endif
}

IMultiplayerPanel* UnifiedTimerController::_multiplayer() const {
#ifdef ATRIUM_TIMER_PANELS
    return As<IMultiplayerPanel>(_multiplayerInput);
#else
    return nullptr;
#endif
}

bool UnifiedTimerController::IsCountdownInputLocked() const {
    return false;
}

void UnifiedTimerController::_takePageInterfaces() {
    _countdownInput = countdownPanel;
    _basicCountdownInput = countdownPanel;
    _stopwatchInput = stopwatchPanel;
    _multiplayerInput = multiplayerPanel;
    _timerEvents = timerEventsComponent && _isTimerEvents(*timerEventsComponent) ? timerEventsComponent : nullptr;
}

void UnifiedTimerController::_connectPanelEvents() {
#ifdef ATRIUM_TIMER_INPUT
    if (ICountdownInput* input = _countdown()) {
        input->OnTimeChanged().Add(this, &UnifiedTimerController::_onCountdownInputChanged);
    }
#endif
#ifdef ATRIUM_TIMER_PANELS
    if (IStopwatchPanel* panel = _stopwatch()) {
        panel->OnLapRequested().Add(this, &UnifiedTimerController::OnLapClicked);
        panel->OnClearLapsRequested().Add(this, [this] {
            if (IStopwatchPanel* stopwatch = _stopwatch()) stopwatch->ClearLaps();
        });
    }
    if (IMultiplayerPanel* panel = _multiplayer()) {
        panel->OnStartAllRequested().Add(this, [] { Log::Info("Start all timers requested (multiplayer)"); });
        panel->OnStopAllRequested().Add(this, [] { Log::Info("Stop all timers requested (multiplayer)"); });
        panel->OnResetAllRequested().Add(this, [] { Log::Info("Reset all timers requested (multiplayer)"); });
    }
#endif
}

void UnifiedTimerController::_assignLapTimer(bool assign) {
    (void)assign;
}

void UnifiedTimerController::_tellEventsCreated() {
#ifdef ATRIUM_TIMER_EVENTS
    if (ITimerEvents* events = GetTimerEvents(); events && _activeTimer) {
        events->OnTimerCreated(_activeTimer.get(), _activeMode);
        events->ConfigureForMode(_activeMode, {});
    }
#endif
}

void UnifiedTimerController::_tellEventsDestroyed() {
#ifdef ATRIUM_TIMER_EVENTS
    if (ITimerEvents* events = GetTimerEvents()) events->OnTimerDestroyed();
#endif
}

void UnifiedTimerController::_tellEventsUpdate() {
#ifdef ATRIUM_TIMER_EVENTS
    if (ITimerEvents* events = GetTimerEvents(); events && _activeTimer) {
        events->OnTimerUpdate(_activeTimer.get(), _activeMode);
    }
#endif
}

void UnifiedTimerController::_showPageForMode(int mode) {
#ifdef ATRIUM_TIMER_PANELS
    if (mode == kModePlayers) {
        if (IMultiplayerPanel* panel = _multiplayer()) panel->SetVisible(true);
    } else if (mode == kModeStopwatch) {
        if (IStopwatchPanel* panel = _stopwatch()) {
            panel->SetVisible(true);
            panel->ClearLaps();
        }
    }
#else
    (void)mode;
#endif
}

void UnifiedTimerController::_showLapOnPanel(int lapNumber, float lapSeconds) {
#ifdef ATRIUM_TIMER_PANELS
    if (IStopwatchPanel* panel = _stopwatch()) panel->DisplayLap(lapNumber, lapSeconds);
#else
    (void)lapNumber, (void)lapSeconds;
#endif
}

void UnifiedTimerController::_clearLaps() {
#ifdef ATRIUM_TIMER_PANELS
    if (IStopwatchPanel* panel = _stopwatch()) panel->ClearLaps();
#endif
}

void UnifiedTimerController::_updateStopwatchPanel() {
#ifdef ATRIUM_TIMER_PANELS
    auto* laps = dynamic_cast<LapTimer*>(_activeTimer.get());
    IStopwatchPanel* panel = _stopwatch();
    if (!laps || !panel) return;
    panel->UpdateCurrentLapTime(laps->CurrentLapTime());
    panel->SetLapRecordingEnabled(laps->State() == TimerState::Running);
#endif
}

void UnifiedTimerController::_showOnDisplays(float seconds) {
#ifdef ATRIUM_TIMER_DISPLAYS
    for (size_t i = 0; i < _timeDisplays.size(); ++i) {
        if (ITimeDisplayViewUnity* display = _display(i)) display->SetTime(seconds, false);
    }
#else
    (void)seconds;
#endif
}

void UnifiedTimerController::_showStateOnDisplays(TimerState state, float remaining, bool warning) {
#ifdef ATRIUM_TIMER_DISPLAYS
    for (size_t i = 0; i < _timeDisplays.size(); ++i) {
        if (ITimeDisplayViewUnity* display = _display(i)) display->UpdateTimerState(state, remaining, warning);
    }
#else
    (void)state, (void)remaining, (void)warning;
#endif
}

float UnifiedTimerController::_countdownInputSeconds() const {
#ifdef ATRIUM_TIMER_INPUT
    if (ICountdownInput* input = _countdown()) return float(input->GetConfiguredTime().TotalSeconds());
#endif
    return 300;  // five minutes without an input
}

void UnifiedTimerController::_showOnBasicCountdown(float seconds) {
    (void)seconds;
}

void UnifiedTimerController::_labelTab(scene::Node& tab, size_t mode) {
    if (mode >= modeNames.size()) return;
    Ref<graphics::TextRenderer> label;
    if (Ref<scene::Node> named = tab.Find("Label")) label = named->Get<graphics::TextRenderer>();
    if (!label) label = tab.GetInChildren<graphics::TextRenderer>(scene::Search::All);
    if (label) label->text = modeNames[mode];
}

void UnifiedTimerController::_updateTabStates() {
    for (size_t i = 0; i < tabButtons.size(); ++i) {
        if (!tabButtons[i] || !IsModeAvailable(int(i))) continue;
        Ref<interaction::ButtonColorAppearance> look =
            tabButtons[i]->GetInChildren<interaction::ButtonColorAppearance>(scene::Search::All);
        if (!look) continue;
        look->colors.normalColor = int(i) == _activeMode ? kActiveTab : kInactiveTab;
        look->SetState(interaction::ButtonState::Normal, true);
    }
}

}  // namespace atrium::timers

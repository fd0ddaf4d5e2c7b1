// How the timer tool talks to its pages, its displays and its events component: always through their interfaces,
// so that a page that lacks one simply stays unconnected.

#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/theme/Theme.h"
#include "tools/timers/common/PanelInterfaces.h"
#include "tools/timers/display/ITimeDisplayView.h"
#include "tools/timers/events/ITimerEvents.h"
#include "tools/timers/input/CountdownInputPanel.h"
#include "tools/timers/input/ICountdownInput.h"
#include "tools/timers/input/SimpleCountdownInputs.h"
#include "tools/timers/panels/StopwatchPanel.h"
#include "tools/timers/tool/UnifiedTimerController.h"
#include "world/interaction/buttons/Appearances.h"

namespace atrium::timers {

namespace {
// The selected tab's yellow: 0.92156863 is 235/255 and 0.015686275 is 4/255.
constexpr Color kActiveTab{1, 0.92156863f, 0.015686275f, 1};
constexpr Color kInactiveTab{1, 1, 1, 1};

// Gives null both for an empty reference and for a component without the interface, so callers
// need a single null test. The cast is made anew on each call, which spares the controller from
// keeping raw interface pointers beside its references.
template <class T>
T* As(const Ref<scene::Component>& component) {
    return dynamic_cast<T*>(component.Get());
}
}  // namespace

// An index past the end gives null, just as an entry that is no display does.
ITimeDisplayViewUnity* UnifiedTimerController::_display(size_t index) const {
    return index < _timeDisplays.size() ? As<ITimeDisplayViewUnity>(_timeDisplays[index]) : nullptr;
}

bool UnifiedTimerController::_isDisplay(const scene::Component& component) const {
    return dynamic_cast<const ITimeDisplayViewUnity*>(&component) != nullptr;
}

bool UnifiedTimerController::_isTimerEvents(const scene::Component& component) const {
    return dynamic_cast<const ITimerEvents*>(&component) != nullptr;
}

ITimerEvents* UnifiedTimerController::GetTimerEvents() const {
    return As<ITimerEvents>(_timerEvents);
}

ICountdownInput* UnifiedTimerController::_countdown() const {
    return As<ICountdownInput>(_countdownInput);
}

BasicCountdownInput* UnifiedTimerController::_basicCountdown() const {
    return As<BasicCountdownInput>(_basicCountdownInput);
}

IStopwatchPanel* UnifiedTimerController::_stopwatch() const {
    return As<IStopwatchPanel>(_stopwatchInput);
}

IMultiplayerPanel* UnifiedTimerController::_multiplayer() const {
    return As<IMultiplayerPanel>(_multiplayerInput);
}

// Only a `BasicCountdownInput` can lock: with another kind of countdown input, or with none, this
// is false.
bool UnifiedTimerController::IsCountdownInputLocked() const {
    BasicCountdownInput* input = _basicCountdown();
    return input && input->IsRecentlyEdited();
}

// Fills the references that the getters above read, so it has to run before `_connectPanelEvents`.
// The simple input and the events component are checked here and left empty if they are of another
// type; the other three are copied as they are and checked at each use.
void UnifiedTimerController::_takePageInterfaces() {
    _countdownInput = countdownPanel;
    _basicCountdownInput = dynamic_cast<BasicCountdownInput*>(countdownPanel.Get()) ? countdownPanel : nullptr;
    _stopwatchInput = stopwatchPanel;
    _multiplayerInput = multiplayerPanel;
    _timerEvents = timerEventsComponent && _isTimerEvents(*timerEventsComponent) ? timerEventsComponent : nullptr;
}

void UnifiedTimerController::_connectPanelEvents() {
    if (ICountdownInput* input = _countdown()) {
        input->OnTimeChanged().Add(this, &UnifiedTimerController::_onCountdownInputChanged);
        // This one kind of input needs its own events wired up as well, so the concrete type is
        // looked for behind the interface.
        if (auto* panel = dynamic_cast<CountdownInputPanel*>(input)) panel->ConnectEventsToLogic();
    }
    if (IStopwatchPanel* panel = _stopwatch()) {
        panel->OnLapRequested().Add(this, &UnifiedTimerController::OnLapClicked);
        // Looks the page up again when the event fires instead of capturing the raw `panel`
        // pointer from this call. It clears the page and does not touch the active timer.
        panel->OnClearLapsRequested().Add(this, [this] {
            if (IStopwatchPanel* stopwatch = _stopwatch()) stopwatch->ClearLaps();
        });
    }
    if (IMultiplayerPanel* panel = _multiplayer()) {
        panel->OnStartAllRequested().Add(this, [] { Log::Info("Start all timers requested (multiplayer)"); });
        panel->OnStopAllRequested().Add(this, [] { Log::Info("Stop all timers requested (multiplayer)"); });
        panel->OnResetAllRequested().Add(this, [] { Log::Info("Reset all timers requested (multiplayer)"); });
    }
}

// The stopwatch page shows the tool's laps once it is given the lap timer; they stay on this client.
void UnifiedTimerController::_assignLapTimer(bool assign) {
    // Handing over laps needs the concrete `StopwatchPanel`; another component that merely
    // implements `IStopwatchPanel` is left alone.
    auto* page = dynamic_cast<StopwatchPanel*>(stopwatchPanel.Get());
    if (!page) return;
    // A plain pointer into `_activeTimer`, which stays the owner. The page gets null instead when
    // `assign` is false, when another mode is active or when the timer records no laps, so one
    // call serves both to connect and to disconnect.
    auto* laps = dynamic_cast<LapTimer*>(_activeTimer.get());
    page->AssignLapTimer(assign && _activeMode == kModeStopwatch ? laps : nullptr);
}

// Reads `_activeTimer` and `_activeMode`, so both must be set before the call. The events
// component hears of the timer first and is configured for its mode second.
void UnifiedTimerController::_tellEventsCreated() {
    if (ITimerEvents* events = GetTimerEvents(); events && _activeTimer) {
        events->OnTimerCreated(_activeTimer.get(), _activeMode);
        events->ConfigureForMode(_activeMode, {});
    }
}

// Unlike its two neighbours this asks for no active timer, so it also gets through when the timer
// has already been let go.
void UnifiedTimerController::_tellEventsDestroyed() {
    if (ITimerEvents* events = GetTimerEvents()) events->OnTimerDestroyed();
}

void UnifiedTimerController::_tellEventsUpdate() {
    if (ITimerEvents* events = GetTimerEvents(); events && _activeTimer) {
        events->OnTimerUpdate(_activeTimer.get(), _activeMode);
    }
}

// Only shows, never hides. The countdown has no branch here, and showing the stopwatch also
// empties its lap list, so laps from an earlier visit do not remain on the page.
void UnifiedTimerController::_showPageForMode(int mode) {
    if (mode == kModePlayers) {
        if (IMultiplayerPanel* panel = _multiplayer()) panel->SetVisible(true);
    } else if (mode == kModeStopwatch) {
        if (IStopwatchPanel* panel = _stopwatch()) {
            panel->SetVisible(true);
            panel->ClearLaps();
        }
    }
}

void UnifiedTimerController::_showLapOnPanel(int lapNumber, float lapSeconds) {
    if (IStopwatchPanel* panel = _stopwatch()) panel->DisplayLap(lapNumber, lapSeconds);
}

void UnifiedTimerController::_clearLaps() {
    if (IStopwatchPanel* panel = _stopwatch()) panel->ClearLaps();
}

// Does nothing unless the active timer is a `LapTimer`. Laps can be recorded only while it runs:
// paused or stopped, the page is told to disable recording.
void UnifiedTimerController::_updateStopwatchPanel() {
    auto* laps = dynamic_cast<LapTimer*>(_activeTimer.get());
    IStopwatchPanel* panel = _stopwatch();
    if (!laps || !panel) return;
    panel->UpdateCurrentLapTime(laps->CurrentLapTime());
    panel->SetLapRecordingEnabled(laps->State() == TimerState::Running);
}

// Entries without the display interface are skipped, so one wrong component does not keep the
// others from being updated.
void UnifiedTimerController::_showOnDisplays(float seconds) {
    for (size_t i = 0; i < _timeDisplays.size(); ++i) {
        if (ITimeDisplayViewUnity* display = _display(i)) display->SetTime(seconds, false);
    }
}

void UnifiedTimerController::_showStateOnDisplays(TimerState state, float remaining, bool warning) {
    for (size_t i = 0; i < _timeDisplays.size(); ++i) {
        if (ITimeDisplayViewUnity* display = _display(i)) display->UpdateTimerState(state, remaining, warning);
    }
}

// The fallback is for a missing input only: an input set to zero gives 0, not 300.
float UnifiedTimerController::_countdownInputSeconds() const {
    if (ICountdownInput* input = _countdown()) return float(input->GetConfiguredTime().TotalSeconds());
    return 300;  // five minutes without an input
}

// Other kinds of countdown input keep the time they show, since only the simple one is looked up
// here.
void UnifiedTimerController::_showOnBasicCountdown(float seconds) {
    if (BasicCountdownInput* input = _basicCountdown()) input->SetTimeSilent(seconds);
}

// A mode without a name keeps the label it has: with three names, mode 3 returns at once.
void UnifiedTimerController::_labelTab(scene::Node& tab, size_t mode) {
    if (mode >= modeNames.size()) return;
    Ref<graphics::TextRenderer> label;
    // A child called "Label" is preferred, but if it is absent or carries no text renderer, one
    // found among the tab's children is used instead.
    if (Ref<scene::Node> named = tab.Find("Label")) label = named->Get<graphics::TextRenderer>();
    if (!label) label = tab.GetInChildren<graphics::TextRenderer>(scene::Search::All);
    if (label) label->text = modeNames[mode];
}

// A button's index is its mode. Empty slots and unavailable modes are passed over and keep their
// colours.
void UnifiedTimerController::_updateTabStates() {
    for (size_t i = 0; i < tabButtons.size(); ++i) {
        if (!tabButtons[i] || !IsModeAvailable(int(i))) continue;
        Ref<interaction::ButtonColorAppearance> look =
            tabButtons[i]->GetInChildren<interaction::ButtonColorAppearance>(scene::Search::All);
        // Without a colour appearance the whole tab is skipped, so its text is not recoloured
        // either.
        if (!look) continue;
        look->colors.normalColor = int(i) == _activeMode ? kActiveTab : kInactiveTab;
        // Comes after the new `normalColor`, so that the state is set with the colour just chosen.
        look->SetState(interaction::ButtonState::Normal, true);
        // Both tab colours are light: the label reads in ink on either.
        for (const Ref<graphics::TextRenderer>& text :
             tabButtons[i]->GetAllInChildren<graphics::TextRenderer>(scene::Search::All)) {
            text->color = graphics::theme::kInk;
        }
    }
}

}  // namespace atrium::timers

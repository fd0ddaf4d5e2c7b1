/*
 * Puts two screens with much the same outward calls on top of a TimerPresenter. One borrows the
 * presenter of a UnifiedTimerView on its own node and has to wait until it is there; the other
 * makes factory, presenter and view itself in OnStart. A click or a call becomes a command, the
 * presenter carries it out, and the results return as models for the view and as events that the
 * screen forwards. Those events are subscribed to once a presenter is at hand and given up when
 * the screen is disabled or destroyed.
 */
#include "tools/timers/screens/UnifiedTimerUIPresented.h"

#include <fmt/format.h>

#include "tools/timers/input/CountdownInputPanel.h"
#include "tools/timers/panels/MultiPlayerPanel.h"
#include "tools/timers/panels/StopwatchPanel.h"
#include "tools/timers/screens/ScreenParts.h"
#include "tools/timers/ui/TabButton.h"
#include "tools/timers/ui/UnifiedTimerView.h"

namespace atrium::timers {

namespace {

/// The command that the play button stands for in this state.
void Toggle(TimerPresenter& presenter, const char* source) {
    Timer* timer = presenter.ActiveTimer();
    if (!timer) return;
    // Stopped and Paused share a command, so resuming is the same as starting. An expired timer is
    // reset, with no start command after it.
    switch (timer->State()) {
        case TimerState::Stopped:
        case TimerState::Paused: presenter.HandleCommand(StartTimerCommand(source)); break;
        case TimerState::Running: presenter.HandleCommand(PauseTimerCommand(source)); break;
        case TimerState::Expired: presenter.HandleCommand(ResetTimerCommand(source)); break;
    }
}

// Passed along as the source of each command, so that the two screens can be told apart there.
constexpr const char* kLegacy = "Legacy";
constexpr const char* kScreen = "UnifiedTimerUI";

}  // namespace

// The screen over an internal view.

void UnifiedTimerUILegacy::OnCreate() {
    // A screen built with its view, buttons and panels set, is that view's: a second, bare one would show nothing.
    _internalView = GetNode().GetOrAdd<UnifiedTimerView>();
}

// May be called again and again: it stops at once when a presenter is held, and while the view has
// none yet, _presenter stays empty for the next try.
void UnifiedTimerUILegacy::_takePresenter() {
    if (_presenter || !_internalView) return;
    _presenter = _internalView->GetPresenter();
    // It was enabled before it had a presenter: it listens from when it takes one.
    if (_presenter && IsActiveAndEnabled()) _subscribe(true);
}

// Tries on each frame until it has a presenter, then turns its own updates off on the following
// frame. If the presenter is taken in frame 2, frame 3 is the last one used.
void UnifiedTimerUILegacy::OnUpdate() {
    // The view makes its presenter before its own first frame, which may come after this one's.
    if (!_presenter)
        _takePresenter();
    else
        WantUpdates(false);
}

// Does nothing before the presenter is taken; _takePresenter makes up for it then.
void UnifiedTimerUILegacy::OnEnable() {
    if (_presenter) _subscribe(true);
}

void UnifiedTimerUILegacy::OnDisable() {
    if (_presenter) _subscribe(false);
}

void UnifiedTimerUILegacy::_subscribe(bool subscribe) {
    // Enabling and taking the presenter both lead here, so the flag keeps each handler from being
    // added twice, which would forward every event twice.
    if (subscribe == _subscribed || !_presenter) return;
    _subscribed = subscribe;
    if (subscribe) {
        _presenter->OnModeChanged().Add(this, &UnifiedTimerUILegacy::_forwardModeChanged);
        _presenter->OnCountdownExpired().Add(this, &UnifiedTimerUILegacy::_forwardExpired);
    } else {
        _presenter->OnModeChanged().Remove(this, &UnifiedTimerUILegacy::_forwardModeChanged);
        _presenter->OnCountdownExpired().Remove(this, &UnifiedTimerUILegacy::_forwardExpired);
    }
}

UnifiedTimerUILegacy::TimerMode UnifiedTimerUILegacy::CurrentMode() const {
    // There is no value for "no mode", so this throws, while the commands below are silently
    // dropped without a presenter.
    if (!_presenter) throw std::logic_error("UnifiedTimerUILegacy has no presenter");
    // Converts between two enums by number, here and the other way round in SwitchToMode. Their
    // members have to keep the same order.
    return TimerMode(_presenter->CurrentMode());
}

Timer* UnifiedTimerUILegacy::ActiveTimer() const {
    return _presenter ? _presenter->ActiveTimer() : nullptr;
}

// Answers by whether the view is active, not by whether the presenter has been taken.
bool UnifiedTimerUILegacy::IsInitialized() const {
    return _internalView && _internalView->IsActive();
}

void UnifiedTimerUILegacy::ToggleTimer() {
    if (_presenter) Toggle(*_presenter, kLegacy);
}

void UnifiedTimerUILegacy::ResetTimer() {
    if (_presenter) _presenter->HandleCommand(ResetTimerCommand(kLegacy));
}

void UnifiedTimerUILegacy::RecordLap() {
    if (_presenter) _presenter->HandleCommand(RecordLapCommand(kLegacy));
}

void UnifiedTimerUILegacy::SwitchToMode(TimerMode mode) {
    if (_presenter) _presenter->HandleCommand(SwitchModeCommand(timers::TimerMode(mode), kLegacy));
}

void UnifiedTimerUILegacy::SetCountdownTime(float seconds) {
    if (_presenter) _presenter->HandleCommand(SetCountdownTimeCommand(seconds, kLegacy));
}

std::string UnifiedTimerUILegacy::GetStatusInfo() const {
    return _presenter ? _presenter->GetDebugInfo() : "No presenter available";
}

void UnifiedTimerUILegacy::SetActive(bool active) {
    if (_internalView) _internalView->SetActive(active);
}

// The screen over a presenter of its own.

void UnifiedTimerUIRefactored::OnCreate() {
    // Missing parts are logged and nothing stops here; OnStart and the view test each part again.
    if (!timeDisplay) Log::Error("UnifiedTimerUI: timeDisplay is required! ({})", GetNode().Path());
    if (!playButton) Log::Error("UnifiedTimerUI: playButton is required! ({})", GetNode().Path());
    if (!resetButton) Log::Error("UnifiedTimerUI: resetButton is required! ({})", GetNode().Path());
    if (modeTabs.size() != 3) Log::Error("UnifiedTimerUI: Exactly 3 mode tabs are required! ({})", GetNode().Path());
    if (modeContainers.size() != 3)
        Log::Error("UnifiedTimerUI: Exactly 3 mode containers are required! ({})", GetNode().Path());
}

// The order matters: the presenter needs the factory, Initialize needs the view, and the handlers
// need a presenter to send commands to.
void UnifiedTimerUIRefactored::OnStart() {
    _timerFactory = std::make_shared<UnityTimerFactory>();
    _presenter = std::make_shared<TimerPresenter>(_timerFactory);
    _view = std::make_unique<UnifiedTimerUIView>(*this);
    // The presenter gets a plain pointer; _view keeps the object alive for it.
    _presenter->Initialize(_view.get());
    // Added after Initialize, so an event raised while the presenter sets itself up is not
    // forwarded by this screen.
    _presenter->OnModeChanged().Add(this, &UnifiedTimerUIRefactored::_forwardModeChanged);
    _presenter->OnCountdownExpired().Add(this, &UnifiedTimerUIRefactored::_forwardExpired);
    if (playButton) playButton->OnClick.Add(this, &UnifiedTimerUIRefactored::ToggleTimer);
    if (resetButton) resetButton->OnClick.Add(this, &UnifiedTimerUIRefactored::ResetTimer);
    if (lapButton) lapButton->OnClick.Add(this, &UnifiedTimerUIRefactored::RecordLap);
    for (size_t i = 0; i < modeTabs.size(); ++i) {
        if (!modeTabs[i]) continue;
        // Copied into the handler, so each tab keeps its own mode after the loop has moved on.
        const auto mode = TimerMode(i);
        modeTabs[i]->OnClick.Add(this, [this, mode] { SwitchToMode(mode); });
    }
    if (countdownPanel)
        countdownPanel->OnTimeConfigurationChanged().Add(this, &UnifiedTimerUIRefactored::_onCountdownTimeChanged);
    _isInitialized = true;
    Log::Info("UnifiedTimerUI initialized with new presenter architecture");
}

void UnifiedTimerUIRefactored::OnUpdate() {
    // Called every frame; the presenter itself holds the pushes to the view down to its update
    // interval.
    if (_presenter) _presenter->Update();
}

// Leaves the events first, so that nothing raised during Dispose is forwarded from a screen that
// is going away. Dispose is called outright because the presenter is shared: dropping this pointer
// ends it only if no one else holds one. The view is still there while that happens.
void UnifiedTimerUIRefactored::OnDestroy() {
    if (_presenter) {
        _presenter->OnModeChanged().Remove(this, &UnifiedTimerUIRefactored::_forwardModeChanged);
        _presenter->OnCountdownExpired().Remove(this, &UnifiedTimerUIRefactored::_forwardExpired);
        _presenter->Dispose();
        _presenter.reset();
    }
    _timerFactory.reset();
    _isInitialized = false;
}

void UnifiedTimerUIRefactored::_onCountdownTimeChanged(TimeSpan time) {
    if (!_presenter) return;
    // The presenter shows the countdown's length on the panel at every update, and the panel tells of it: taken as a
    // new length, it would start a running countdown over and over.
    if (auto* countdown = dynamic_cast<CountdownTimer*>(_presenter->ActiveTimer());
        countdown && countdown->InitialTime() == time)
        return;
    // Reached for a different length, such as 3:00 against a countdown of 5:00. It is reached too
    // when the active timer is no countdown, since the cast then gives null and there is nothing
    // to compare.
    _presenter->HandleCommand(SetCountdownTimeCommand(time, kScreen));
}

UnifiedTimerUIRefactored::TimerMode UnifiedTimerUIRefactored::CurrentMode() const {
    // Before OnStart and after OnDestroy there is no presenter and no mode to report, so callers
    // check IsInitialized first.
    if (!_presenter) throw std::logic_error("UnifiedTimerUIRefactored has no presenter");
    return TimerMode(_presenter->CurrentMode());
}

// Bound to the play button and open to other callers as well; without a presenter the press is
// dropped.
void UnifiedTimerUIRefactored::ToggleTimer() {
    if (_presenter) Toggle(*_presenter, kScreen);
}

void UnifiedTimerUIRefactored::ResetTimer() {
    if (_presenter) _presenter->HandleCommand(ResetTimerCommand(kScreen));
}

void UnifiedTimerUIRefactored::RecordLap() {
    if (_presenter) _presenter->HandleCommand(RecordLapCommand(kScreen));
}

void UnifiedTimerUIRefactored::SwitchToMode(TimerMode mode) {
    if (_presenter) _presenter->HandleCommand(SwitchModeCommand(timers::TimerMode(mode), kScreen));
}

void UnifiedTimerUIRefactored::SetCountdownTime(float seconds) {
    if (_presenter) _presenter->HandleCommand(SetCountdownTimeCommand(seconds, kScreen));
}

std::string UnifiedTimerUIRefactored::GetStatusInfo() const {
    return _presenter ? _presenter->GetDebugInfo() : "Presenter not initialized";
}

void UnifiedTimerUIRefactored::RefreshUI() {
    if (_presenter) _presenter->RefreshView();
}

void UnifiedTimerUIRefactored::ListFields(Fields& fields) {
    ATRIUM_FIELDS(modeTabs, modeContainers, timeDisplay, playButton, resetButton, lapButton, countdownPanel,
                  stopwatchPanel, multiplayerPanel, autoStartOnPlay);
}

// The presenter's view of that screen.

namespace {

Color StateColor(TimerState state) {
    switch (state) {
        case TimerState::Running: return {0, 1, 0, 1};
        case TimerState::Paused: return {1, 0.9215686f, 0.0156863f, 1};
        case TimerState::Expired: return {1, 0, 0, 1};
        // Leaves the switch for the white below. With every state named and no default, a compiler
        // can warn when a new state is added.
        case TimerState::Stopped: break;
    }
    return {1, 1, 1, 1};
}

}  // namespace

// The text is set only when it differs, while the color is written on each update, since the state
// can change while the time stays the same, as when a running timer is paused.
void UnifiedTimerUIView::UpdateTimerDisplay(const TimerDisplayModel& model) {
    if (!_screen || !_screen->timeDisplay) return;
    canvas::Text& time = *_screen->timeDisplay;
    if (time.text != model.TimeText) time.SetText(model.TimeText);
    time.color = StateColor(model.State);
}

void UnifiedTimerUIView::UpdateButtonStates(const ButtonStatesModel& model) {
    if (!_screen) return;
    UnifiedTimerUIRefactored& screen = *_screen;
    if (screen.playButton) {
        screen.playButton->interactable = model.PlayButton.IsEnabled;
        // The label comes from the model, so the presenter decides what the button says; a button
        // without text is left alone.
        if (Ref<canvas::Text> label = FirstText(screen.playButton->GetNode())) label->SetText(model.PlayButton.Text);
    }
    if (screen.resetButton) screen.resetButton->interactable = model.ResetButton.IsEnabled;
    if (screen.lapButton) {
        // Hiding goes through the button's node and disabling through the button, so a lap button
        // can be visible and still not take a press.
        screen.lapButton->GetNode().SetActive(model.LapButton.IsVisible);
        screen.lapButton->interactable = model.LapButton.IsEnabled;
    }
    // The shorter list sets the bound. With three tabs on the screen and two in the model, the
    // third tab stays as it was.
    const size_t tabs = std::min(screen.modeTabs.size(), model.TabButtons.Tabs.size());
    for (size_t i = 0; i < tabs; ++i)
        if (screen.modeTabs[i]) screen.modeTabs[i]->SetActive(int(i) == model.TabButtons.ActiveTabIndex, true);
}

void UnifiedTimerUIView::UpdatePanelStates(const PanelStatesModel& model) {
    if (!_screen) return;
    // A container's index is its mode's number, so exactly the matching one is shown and the rest
    // are hidden.
    for (size_t i = 0; i < _screen->modeContainers.size(); ++i)
        if (_screen->modeContainers[i]) _screen->modeContainers[i]->SetActive(int(i) == int(model.ActiveMode));
}

// Fills in ActiveMode alone, which is all that UpdatePanelStates reads. If that method comes to
// read more of the model, this one has to set it too.
void UnifiedTimerUIView::ShowModePanel(timers::TimerMode mode) {
    PanelStatesModel model;
    model.ActiveMode = mode;
    UpdatePanelStates(model);
}

void UnifiedTimerUIView::UpdateCountdownInput(TimeSpan currentTime, bool isInputEnabled) {
    if (!_screen || !_screen->countdownPanel) return;
    // Setting the time makes the panel report a change, which comes back to the screen's
    // _onCountdownTimeChanged and is dropped there when the length is the same.
    _screen->countdownPanel->SetTime(currentTime);
    _screen->countdownPanel->SetInputEnabled(isInputEnabled);
}

// Notifications go to the log; nothing appears on the screen itself.
void UnifiedTimerUIView::ShowNotification(const std::string& message, NotificationType type) {
    Log::Info("[{}] {}", EnumName(type), message);
}

void UnifiedTimerUIView::SetActive(bool active) {
    // Switches the screen's whole node, not just the parts that the view writes to.
    if (_screen) _screen->GetNode().SetActive(active);
}

bool UnifiedTimerUIView::IsActive() const {
    // Without a screen the view counts as inactive.
    return _screen && _screen->GetNode().IsActive();
}

std::string UnifiedTimerUIView::ViewId() const {
    // The node's id sets the views of several screens apart; a view without a screen gets 0.
    return fmt::format("UnifiedTimerUIView_{}", _screen ? _screen->GetNode().Id() : 0);
}

}  // namespace atrium::timers

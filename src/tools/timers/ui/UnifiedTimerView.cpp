/*
 * Connects the timer screen's controls to a TimerPresenter. Clicks and panel changes become
 * commands that carry this view's id, and the presenter is handed the view itself, whose update
 * methods write models into the texts, buttons, tabs and containers. OnCreate hooks up the
 * buttons, OnStart builds the factory and the presenter, OnUpdate drives the presenter, and
 * Dispose takes it down. Tabs and containers are matched to modes by index, so their order must
 * follow the values of TimerMode. Notifications and effects run as tasks that wait between their
 * steps.
 */
#include "tools/timers/ui/UnifiedTimerView.h"

#include <fmt/format.h>

#include "platform/canvas/Canvas.h"
#include "tools/timers/input/CountdownInputPanel.h"
#include "tools/timers/panels/MultiPlayerPanel.h"
#include "tools/timers/panels/StopwatchPanel.h"
#include "tools/timers/ui/TabButton.h"

namespace atrium::timers {

namespace {

// Source of the number in a view's id: the first view that draws from it becomes
// "UnifiedTimerView_1".
struct ViewCounter {
    int next = 1;
};

Ref<canvas::Text> FirstText(scene::Node& node) {
    if (auto text = node.Get<canvas::Text>()) return text;
    for (const Ref<scene::Node>& child : node.Children()) {
        if (auto text = FirstText(*child)) return text;
    }
    return {};
}

// Empty for a value outside the enum; the display then keeps the colour it has.
std::optional<Color> StateColor(TimerState state) {
    switch (state) {
        case TimerState::Stopped: return Color{1, 1, 1, 1};
        case TimerState::Running: return Color{0, 1, 0, 1};
        case TimerState::Paused: return Color{1, 0.9215686f, 0.0156863f, 1};
        case TimerState::Expired: return Color{1, 0, 0, 1};
    }
    return std::nullopt;
}

Color ButtonTint(ButtonColor role) {
    switch (role) {
        case ButtonColor::Default: return {1, 1, 1, 1};
        case ButtonColor::Primary: return {0.2f, 0.8f, 0.2f, 1};
        case ButtonColor::Secondary: return {0.8f, 0.2f, 0.2f, 1};
        case ButtonColor::Accent: return {0.2f, 0.2f, 0.8f, 1};
        case ButtonColor::Warning: return {1.0f, 0.6f, 0.2f, 1};
        case ButtonColor::Disabled: return {0.5f, 0.5f, 0.5f, 1};
    }
    return {1, 1, 1, 1};
}

Color NotificationColor(NotificationType type) {
    switch (type) {
        case NotificationType::Success: return {0.2f, 0.8f, 0.2f, 0.8f};
        case NotificationType::Warning: return {1.0f, 0.6f, 0.2f, 0.8f};
        case NotificationType::Error: return {0.8f, 0.2f, 0.2f, 0.8f};
        case NotificationType::Timer: return {0.2f, 0.2f, 0.8f, 0.8f};
        case NotificationType::Info: break;
    }
    // Info and any value outside the enum share this grey.
    return {0.3f, 0.3f, 0.3f, 0.8f};
}

/// Our fonts have no colour pictures: the two symbols that need one are drawn from the icon font.
std::string Shown(const std::string& text) {
    // Only a label that is exactly the symbol is replaced; a symbol within a longer text passes
    // through unchanged.
    if (text == "🔄") return graphics::Icon("refresh");
    if (text == "⏱") return graphics::Icon("timer");
    return text;
}

// Applies everything but IsVisible, which UpdateButtonStates handles for the lap button alone.
void ApplyButtonState(const Ref<canvas::Button>& button, const ButtonState& state) {
    if (!button) return;
    button->interactable = state.IsEnabled;
    if (auto text = FirstText(button->GetNode())) text->SetText(Shown(state.Text));
    if (button->background) button->background->color = ButtonTint(state.ColorType);
}

}  // namespace

void UnifiedTimerView::ListFields(Fields& fields) {
    ATRIUM_FIELDS(modeTabs, modeContainers, timeDisplay, playButton, resetButton, lapButton, countdownPanel,
                  stopwatchPanel, multiplayerPanel, notificationPanel, notificationText, notificationBackground,
                  enableVisualEffects, notificationDuration);
}

void UnifiedTimerView::OnCreate() {
    _viewId = fmt::format("UnifiedTimerView_{}", Slot<ViewCounter>().next++);
    // A missing part is logged and does not stop the view: the hookups below skip what is not
    // there. The lap button is optional and gets no message.
    if (!timeDisplay) Log::Error("UnifiedTimerView: timeDisplay is required!");
    if (!playButton) Log::Error("UnifiedTimerView: playButton is required!");
    if (!resetButton) Log::Error("UnifiedTimerView: resetButton is required!");
    if (modeTabs.size() != 3) Log::Error("UnifiedTimerView: Exactly 3 mode tabs are required!");
    if (modeContainers.size() != 3) Log::Error("UnifiedTimerView: Exactly 3 mode containers are required!");

    if (playButton) playButton->OnClick.Add(this, &UnifiedTimerView::OnPlayClicked);
    if (resetButton) resetButton->OnClick.Add(this, &UnifiedTimerView::OnResetClicked);
    if (lapButton) lapButton->OnClick.Add(this, &UnifiedTimerView::OnLapClicked);
    for (size_t i = 0; i < modeTabs.size(); ++i) {
        // Captures i by value, so each tab keeps its own index; that index becomes the TimerMode
        // in OnTabClicked.
        if (modeTabs[i]) modeTabs[i]->OnClick.Add(this, [this, i] { OnTabClicked(int(i)); });
    }
}

void UnifiedTimerView::OnStart() {
    // The panel makes its logic when it is created: its time reaches the view from then on.
    if (countdownPanel) {
        countdownPanel->OnTimeConfigurationChanged().Add(this, &UnifiedTimerView::_onCountdownTimeChanged);
    }
    _timerFactory = std::make_shared<UnityTimerFactory>();
    _presenter = std::make_shared<TimerPresenter>(_timerFactory);
    // The presenter receives this view as a plain pointer, so Dispose has to end it before the
    // view goes.
    _presenter->Initialize(this);
    _isInitialized = true;
    SetActive(true);
    Log::Info("UnifiedTimerView initialized: {}", _viewId);
}

void UnifiedTimerView::OnUpdate() {
    if (_presenter) _presenter->Update();
}

void UnifiedTimerView::OnDestroy() {
    Dispose();
}

void UnifiedTimerView::Dispose() {
    // The notification is stopped first so that its task does not wake later and touch the panel.
    // The presenter is disposed of before it is released, and the factory it was built with goes
    // last.
    _activeNotification.Cancel();
    _activeNotification = {};
    if (countdownPanel)
        countdownPanel->OnTimeConfigurationChanged().Remove(this, &UnifiedTimerView::_onCountdownTimeChanged);
    if (_presenter) _presenter->Dispose();
    _presenter.reset();
    _timerFactory.reset();
    _isInitialized = false;
}

void UnifiedTimerView::OnPlayClicked() {
    // Before the start, after disposal or without an active timer, a click does nothing.
    if (!_presenter || !_presenter->ActiveTimer()) return;
    // One button, three meanings: it starts or resumes a stopped or paused timer, pauses a running
    // one and resets an expired one. Starting again after the end therefore takes two clicks,
    // provided the reset leaves the timer stopped.
    switch (_presenter->ActiveTimer()->State()) {
        case TimerState::Stopped:
        case TimerState::Paused: _onStartTimer(StartTimerCommand(_viewId)); break;
        case TimerState::Running: _onPauseTimer(PauseTimerCommand(_viewId)); break;
        case TimerState::Expired: _onResetTimer(ResetTimerCommand(_viewId)); break;
    }
}

void UnifiedTimerView::OnResetClicked() {
    _onResetTimer(ResetTimerCommand(_viewId));
}

void UnifiedTimerView::OnLapClicked() {
    _onRecordLap(RecordLapCommand(_viewId));
}

void UnifiedTimerView::OnTabClicked(int mode) {
    // The index is cast without a range check, so callers must pass a valid mode value.
    _onSwitchMode(SwitchModeCommand(TimerMode(mode), _viewId));
}

void UnifiedTimerView::_onCountdownTimeChanged(TimeSpan time) {
    // The presenter shows the countdown's length on the panel, and the panel tells of it: taken as a new length, it
    // would reset a running countdown.
    if (auto* countdown = _presenter ? dynamic_cast<CountdownTimer*>(_presenter->ActiveTimer()) : nullptr;
        countdown && countdown->InitialTime() == time)
        return;
    // With a countdown of 5:00 active, a report of 5:00 ends above and 6:00 is sent on. When the
    // active timer is not a countdown, or there is no presenter, the comparison is skipped and
    // each report is sent.
    _onSetCountdownTime(SetCountdownTimeCommand(time, _viewId));
}

void UnifiedTimerView::UpdateTimerDisplay(const TimerDisplayModel& model) {
    if (!timeDisplay) return;
    timeDisplay->SetText(model.TimeText);
    // Set before the warning is started, because the warning returns the text to the colour it
    // finds.
    if (std::optional<Color> color = StateColor(model.State)) timeDisplay->color = *color;
    if (model.ShowWarning && enableVisualEffects) Run(_countdownWarning());
}

void UnifiedTimerView::UpdateButtonStates(const ButtonStatesModel& model) {
    ApplyButtonState(playButton, model.PlayButton);
    ApplyButtonState(resetButton, model.ResetButton);
    ApplyButtonState(lapButton, model.LapButton);
    // Hides the whole node, while IsEnabled only stops the button from reacting.
    if (lapButton) lapButton->GetNode().SetActive(model.LapButton.IsVisible);
    const auto& tabs = model.TabButtons.Tabs;
    // Runs to the end of the shorter list, so a view with fewer tabs than the model, or more,
    // stays within both.
    for (size_t i = 0; i < modeTabs.size() && i < tabs.size(); ++i) {
        if (!modeTabs[i]) continue;
        // TabButton ignores an unchanged state, so only the tabs that switch are repainted and
        // scaled. A null model entry still gets its active state and keeps its old label.
        modeTabs[i]->SetActive(int(i) == model.TabButtons.ActiveTabIndex, true);
        if (tabs[i]) modeTabs[i]->SetText(tabs[i]->Text);
    }
}

void UnifiedTimerView::UpdatePanelStates(const PanelStatesModel& model) {
    for (size_t i = 0; i < modeContainers.size(); ++i) {
        if (!modeContainers[i]) continue;
        // Visibility follows ActiveMode alone. The entry in Panels adds transparency and input,
        // and only where the container has a CanvasGroup; without either, the container is merely
        // shown or hidden.
        modeContainers[i]->SetActive(int(i) == int(model.ActiveMode));
        auto entry = model.Panels.find(TimerMode(i));
        if (entry == model.Panels.end()) continue;
        if (auto fader = modeContainers[i]->Get<canvas::CanvasGroup>()) {
            fader->alpha = entry->second.Alpha;
            fader->interactable = fader->blocksRaycasts = entry->second.IsInteractable;
        }
    }
}

// Changes visibility only; the alpha and input settings from UpdatePanelStates stay as they were.
void UnifiedTimerView::ShowModePanel(TimerMode mode) {
    for (size_t i = 0; i < modeContainers.size(); ++i) {
        if (modeContainers[i]) modeContainers[i]->SetActive(int(i) == int(mode));
    }
}

void UnifiedTimerView::UpdateCountdownInput(TimeSpan currentTime, bool isInputEnabled) {
    if (!countdownPanel) return;
    // The panel reports this change back to _onCountdownTimeChanged, which drops it when it equals
    // the active countdown's length.
    countdownPanel->SetTime(currentTime);
    countdownPanel->SetInputEnabled(isInputEnabled);
}

void UnifiedTimerView::UpdateStopwatchDisplay(int, float, bool canRecordLap) {
    // Lap count and lap time are not shown here; the call only decides whether the lap button
    // reacts, and only in a view that has a stopwatch panel.
    if (stopwatchPanel && lapButton) lapButton->interactable = canRecordLap;
}

void UnifiedTimerView::ShowNotification(const std::string& message, NotificationType type) {
    if (!notificationPanel || !notificationText) return;
    // Without this, the earlier task would hide the new message too soon: with a duration of 3 s,
    // a message shown 2 s after another would vanish after 1 s.
    _activeNotification.Cancel();
    notificationText->SetText(message);
    if (notificationBackground) notificationBackground->color = NotificationColor(type);
    _activeNotification = Run(_showNotification());
}

// Relies on ShowNotification having checked the panel. Cancelling during the wait leaves the panel
// visible, which suits a message that replaces another.
Task<> UnifiedTimerView::_showNotification() {
    notificationPanel->SetActive(true);
    co_await Seconds(notificationDuration);
    notificationPanel->SetActive(false);
}

void UnifiedTimerView::TriggerVisualEffect(VisualEffectType effectType, const std::string& target) {
    if (!enableVisualEffects || !timeDisplay) return;
    switch (effectType) {
        case VisualEffectType::Flash:
            // Flash and Pop work on "timeDisplay" and ignore other targets; Countdown does not
            // look at the target at all. The remaining effect types do nothing.
            if (target == "timeDisplay") Run(_flash());
            break;
        case VisualEffectType::Pop:
            if (target == "timeDisplay") Run(_pop());
            break;
        case VisualEffectType::Countdown: Run(_countdownWarning()); break;
        default: break;
    }
}

Task<> UnifiedTimerView::_flash() {
    Color remembered = timeDisplay->color;
    timeDisplay->color = {1, 1, 1, 1};
    co_await Seconds(0.1);
    // Tested again because the text may have gone during the wait.
    if (timeDisplay) timeDisplay->color = remembered;
}

Task<> UnifiedTimerView::_pop() {
    timeDisplay->GetNode().SetLocalScale(Vec3(1.1f));
    co_await Seconds(0.1);
    // Returns to a scale of 1, not to the one before the pop, so overlapping pops cannot add up.
    if (timeDisplay) timeDisplay->GetNode().SetLocalScale(Vec3(1));
}

Task<> UnifiedTimerView::_countdownWarning() {
    // Remembered once, before the first red, so each of the three blinks returns to the same
    // colour. Three times 0.2 s red and 0.2 s normal make 1.2 s.
    Color remembered = timeDisplay->color;
    for (int i = 0; i < 3; ++i) {
        timeDisplay->color = {1, 0, 0, 1};
        co_await Seconds(0.2);
        timeDisplay->color = remembered;
        co_await Seconds(0.2);
    }
}

void UnifiedTimerView::SetActive(bool active) {
    _isActive = active;
    GetNode().SetActive(active);
}

void UnifiedTimerView::Initialize(const TimerViewState* initialState) {
    // Null is allowed and leaves the view as it is.
    if (!initialState) return;
    UpdateTimerDisplay(initialState->TimerDisplay);
    UpdateButtonStates(initialState->ButtonStates);
    UpdatePanelStates(initialState->PanelStates);
}

void UnifiedTimerView::RefreshUI() {
    if (_presenter) _presenter->RefreshView();
}

std::string UnifiedTimerView::GetDebugInfo() const {
    return fmt::format("UnifiedTimerView[{}]: Active={}, Initialized={}, ", _viewId, _isActive ? "True" : "False",
                       _isInitialized ? "True" : "False") +
           "Presenter=" + (_presenter ? _presenter->GetDebugInfo() : std::string());
}

}  // namespace atrium::timers

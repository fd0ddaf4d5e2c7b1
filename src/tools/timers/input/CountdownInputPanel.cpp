/*
 * Shows a countdown's digits with up and down buttons, presets and a validation message, and
 * leaves the time itself to a CountdownInputLogic. A press travels from the button to one of the
 * panel's own events, from there to the logic, and back through the logic's events to the
 * displays. The middle link exists only after ConnectEventsToLogic; until then presses change
 * nothing. The logic is created on demand or handed in through SetLogic, and the view is built
 * once, by OnStart or InitializeStandalone, whichever comes first.
 */
#include "tools/timers/input/CountdownInputPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "platform/scene/Template.h"

namespace atrium::timers {

namespace {
constexpr Color kSelectedPreset{1, 0.92156863f, 0.015686275f, 1};
// In the order of the component labels: hours, minutes, tens of seconds, seconds.
constexpr const char* kCaptions[] = {"Std", "Min", "10s", "1s"};

std::string TwoDigits(int value) {
    return fmt::format("{:02}", value);
}

void SetInteractable(const Ref<canvas::Button>& button, bool interactable) {
    if (button) button->interactable = interactable;
}

void EnableControl(CountdownInputPanel::TimeInputControlUI& control, bool enabled) {
    SetInteractable(control.incrementButton, enabled);
    SetInteractable(control.decrementButton, enabled);
}

void Highlight(CountdownInputPanel::TimeInputControlUI& control, bool on) {
    if (control.highlightPanel) control.highlightPanel->SetActive(on);
}

// Searches depth first, the node itself before its children, and returns an empty reference when
// there is no text at all.
Ref<canvas::Text> FirstText(scene::Node& node) {
    if (auto text = node.Get<canvas::Text>()) return text;
    for (const Ref<scene::Node>& child : node.Children()) {
        if (auto text = FirstText(*child)) return text;
    }
    return {};
}
}  // namespace

void CountdownInputPanel::ListFields(Fields& fields) {
    ATRIUM_FIELDS(hoursControl, minutesControl, tensSecondsControl, onesSecondsControl, formattedTimeDisplay,
                  componentLabels, validationMessageText, validationErrorPanel, validColor, invalidColor,
                  presetContainer, presetButtonPrefab, resetButton, defaultTime, minimumTime, maximumTime);
}

// This order is a contract: OnCreate pairs it with names and UpdateComponentDisplays with values
// by index. The pointers lead to the panel's own members, so changes through them stick.
std::vector<CountdownInputPanel::TimeInputControlUI*> CountdownInputPanel::_controls() {
    return {&hoursControl, &minutesControl, &tensSecondsControl, &onesSecondsControl};
}

// Each faulty control is logged by name before the summary. The panel carries on all the same, as
// the later code skips parts that aren't set.
void CountdownInputPanel::OnCreate() {
    bool failed = false;
    const char* names[] = {"hoursControl", "minutesControl", "tensSecondsControl", "onesSecondsControl"};
    auto controls = _controls();
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i]->IsValid()) continue;
        Log::Error("CountdownInputPanel: {} is not properly configured!", names[i]);
        failed = true;
    }
    if (failed) Log::Error("CountdownInputPanel: Component validation failed! Check inspector setup.");
    _ensureLogic();
}

// Keeps a logic that is already there, such as one given through SetLogic before this hook. The
// logic is built first and listened to second, so its first change goes unheard; _buildView reads
// the state directly instead.
void CountdownInputPanel::_ensureLogic() {
    if (_logic) return;
    _logic = std::make_shared<CountdownInputLogic>(defaultTime, minimumTime, maximumTime);
    _listen(*_logic);
}

void CountdownInputPanel::_listen(CountdownInputLogic& logic) {
    logic.OnTimeChanged.Add(this, &CountdownInputPanel::_onTimeChanged);
    logic.OnValidationChanged.Add(this, &CountdownInputPanel::_onValidationChanged);
    logic.OnTimeReset.Add(this, &CountdownInputPanel::_onTimeReset);
}

// Must mirror _listen entry for entry, or a replaced logic would go on driving this panel.
void CountdownInputPanel::_stopListening(CountdownInputLogic& logic) {
    logic.OnTimeChanged.Remove(this, &CountdownInputPanel::_onTimeChanged);
    logic.OnValidationChanged.Remove(this, &CountdownInputPanel::_onValidationChanged);
    logic.OnTimeReset.Remove(this, &CountdownInputPanel::_onTimeReset);
}

void CountdownInputPanel::OnStart() {
    if (!_isInitialized) _buildView();
}

// The logic is shared and may outlive the panel, so it must not keep handlers that point here.
void CountdownInputPanel::OnDestroy() {
    if (_logic) _stopListening(*_logic);
}

void CountdownInputPanel::_buildView() {
    // InitializeStandalone may get here before OnCreate has made the logic.
    _ensureLogic();
    struct Wiring {
        TimeInputControlUI& control;
        Event<>& up;
        Event<>& down;
    };
    for (Wiring wiring : {Wiring{hoursControl, _incrementHours, _decrementHours},
                          Wiring{minutesControl, _incrementMinutes, _decrementMinutes},
                          Wiring{tensSecondsControl, _incrementTensSeconds, _decrementTensSeconds},
                          Wiring{onesSecondsControl, _incrementOnesSeconds, _decrementOnesSeconds}}) {
        // The handlers take pointers to the panel's events, not to wiring, which is gone after
        // each turn of the loop.
        Event<>* up = &wiring.up;
        Event<>* down = &wiring.down;
        if (wiring.control.incrementButton) wiring.control.incrementButton->OnClick.Add(this, [up] { (*up)(); });
        if (wiring.control.decrementButton) wiring.control.decrementButton->OnClick.Add(this, [down] { (*down)(); });
    }
    if (resetButton) resetButton->OnClick.Add(this, [this] { _resetRequested(); });

    // Stops at the shorter of the two lists, so missing or surplus labels do no harm.
    for (size_t i = 0; i < std::min(componentLabels.size(), std::size(kCaptions)); ++i) {
        if (componentLabels[i]) componentLabels[i]->SetText(kCaptions[i]);
    }

    if (presetContainer && presetButtonPrefab) {
        const auto& presets = CountdownInputLogic::GetCommonPresets();
        const auto& names = CountdownInputLogic::GetCommonPresetNames();
        for (size_t i = 0; i < presets.size(); ++i) {
            scene::Node& copy = scene::Instantiate(presetButtonPrefab->GetNode(), {.parent = presetContainer});
            copy.name = fmt::format("Preset {}", i);
            // The template may be kept inactive in the scene, so each copy is switched on by
            // itself.
            copy.SetActive(true);
            if (auto label = FirstText(copy)) label->SetText(names[i]);
            Ref<canvas::Button> button = copy.Get<canvas::Button>();
            // Copied into the handler, so each button keeps its own amount.
            float seconds = presets[i];
            button->OnClick.Add(this, [this, seconds] { _presetSelected(seconds); });
            _presetButtons.push_back(button);
            // Added in step with _presetButtons, so both share an index. HighlightSelectedPreset
            // needs the original colour to undo its tint; white fills the place of a button
            // without a background.
            _presetColors.push_back(button->background ? button->background->color : kWhite);
        }
    }

    // The first display is pulled from the logic, since no event announces the starting time.
    UpdateTimeDisplay(&_logic->Model());
    ShowValidationState(_logic->IsValid(), _logic->ValidationError());
    // Set last: it stops a second build, which would hook up the buttons twice and add the presets
    // again.
    _isInitialized = true;
    Log::Info("CountdownInputPanel initialized successfully with separated architecture");
}

// The span is ignored because the displays need the single digits, which the model holds.
void CountdownInputPanel::_onTimeChanged(TimeSpan) {
    if (_logic) UpdateTimeDisplay(&_logic->Model());
}

void CountdownInputPanel::_onValidationChanged(bool valid, std::string error) {
    ShowValidationState(valid, error);
}

// A reset may leave the time unchanged and so raise no change event; the display and the message
// are therefore refreshed here as well.
void CountdownInputPanel::_onTimeReset() {
    if (_logic) UpdateTimeDisplay(&_logic->Model());
    ClearValidationError();
}

// Without a logic the answer is a zero span. The setters below likewise drop their value then;
// nothing is kept for a later logic.
TimeSpan CountdownInputPanel::GetConfiguredTime() const {
    return _logic ? _logic->ConfiguredTime() : TimeSpan{};
}

void CountdownInputPanel::SetTime(TimeSpan time) {
    if (_logic) _logic->SetTime(time, true);
}

void CountdownInputPanel::SetTime(int hours, int minutes, int seconds) {
    if (_logic) _logic->SetTime(hours, minutes, seconds);
}

void CountdownInputPanel::SetTime(float totalSeconds) {
    if (_logic) _logic->SetTime(totalSeconds);
}

bool CountdownInputPanel::IsEnabled() const {
    return _isInitialized && GetNode().IsActive();
}

// The event belongs to the logic in place at the time of the call. After SetLogic, listeners have
// to subscribe again, as they are not carried over. Without a logic an event of the panel itself
// is returned, so the reference stays valid.
Event<TimeSpan>& CountdownInputPanel::OnTimeChanged() {
    return _logic ? _logic->OnTimeChanged : _noTimeChanged;
}

Event<bool, std::string>& CountdownInputPanel::OnValidationChanged() {
    return _logic ? _logic->OnValidationChanged : _noValidationChanged;
}

Event<>& CountdownInputPanel::OnReset() {
    return _logic ? _logic->OnTimeReset : _noReset;
}

void CountdownInputPanel::ResetToDefault() {
    if (_logic) _logic->ResetToDefault();
}

std::string CountdownInputPanel::GetFormattedTime(bool includeHours) const {
    return _logic ? _logic->GetFormattedTime(includeHours) : "00:00";
}

std::string CountdownInputPanel::GetDebugInfo() const {
    return _logic ? _logic->GetDebugInfo() : "Logic not initialized";
}

void CountdownInputPanel::UpdateTimeDisplay(const CountdownInputModel* model) {
    if (!model) return;
    UpdateComponentDisplays(model->Hours(), model->Minutes(), model->TensSeconds(), model->OnesSeconds());
    if (formattedTimeDisplay) formattedTimeDisplay->SetText(model->FormatTime());
}

// Each field is padded to two places, the single seconds digits too: 00:05:37 shows as 00, 05, 03
// and 07.
void CountdownInputPanel::UpdateComponentDisplays(int hours, int minutes, int tensSeconds, int onesSeconds) {
    int values[] = {hours, minutes, tensSeconds, onesSeconds};
    auto controls = _controls();
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i]->valueDisplay) controls[i]->valueDisplay->SetText(TwoDigits(values[i]));
    }
}

void CountdownInputPanel::ShowFormattedTime(const std::string& text) {
    if (formattedTimeDisplay) formattedTimeDisplay->SetText(text);
}

// Covers the step buttons and the reset button; the preset buttons keep their state.
void CountdownInputPanel::SetInputEnabled(bool enabled) {
    for (TimeInputControlUI* control : _controls()) EnableControl(*control, enabled);
    SetInteractable(resetButton, enabled);
}

// One flag governs both seconds digits, and the reset button is left as it is.
void CountdownInputPanel::SetComponentInputsEnabled(bool hours, bool minutes, bool seconds) {
    EnableControl(hoursControl, hours);
    EnableControl(minutesControl, minutes);
    EnableControl(tensSecondsControl, seconds);
    EnableControl(onesSecondsControl, seconds);
}

// All highlights are cleared first, so at most one control is lit and an unknown name leaves none.
// Case doesn't matter: "TensSeconds" matches, while plain "seconds" fits neither digit.
void CountdownInputPanel::SetActiveComponent(const std::string& component) {
    for (TimeInputControlUI* control : _controls()) Highlight(*control, false);
    std::string name = component;
    // The parameter is an unsigned char because tolower is undefined for negative values, which a
    // plain char may hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (name == "hours") Highlight(hoursControl, true);
    if (name == "minutes") Highlight(minutesControl, true);
    if (name == "tensseconds") Highlight(tensSecondsControl, true);
    if (name == "onesseconds") Highlight(onesSecondsControl, true);
}

// The colour follows the validity alone, while the message also needs a text: an invalid state
// with an empty error turns the digits to the invalid colour but hides the error panel.
void CountdownInputPanel::ShowValidationState(bool isValid, const std::string& errorMessage) {
    Color color = isValid ? validColor : invalidColor;
    for (TimeInputControlUI* control : _controls()) {
        if (control->valueDisplay) control->valueDisplay->color = color;
    }
    if (formattedTimeDisplay) formattedTimeDisplay->color = color;
    if (isValid || errorMessage.empty()) {
        ClearValidationError();
    } else {
        ShowValidationError(errorMessage);
    }
}

void CountdownInputPanel::ShowValidationError(const std::string& errorMessage) {
    if (validationMessageText) validationMessageText->SetText(errorMessage);
    if (validationErrorPanel) validationErrorPanel->SetActive(true);
}

// Hides the panel and leaves the old text in it; ShowValidationError writes a new one before
// showing it again.
void CountdownInputPanel::ClearValidationError() {
    if (validationErrorPanel) validationErrorPanel->SetActive(false);
}

// Uses the same highlight panels as SetActiveComponent, so whichever is called last decides what
// is lit.
void CountdownInputPanel::HighlightInvalidComponents(bool hours, bool minutes, bool seconds) {
    Highlight(hoursControl, hours);
    Highlight(minutesControl, minutes);
    Highlight(tensSecondsControl, seconds);
    Highlight(onesSecondsControl, seconds);
}

void CountdownInputPanel::HighlightSelectedPreset(int index) {
    // The normal tint: yellow for the chosen one, none (the button's own colour) for the others.
    for (size_t i = 0; i < _presetButtons.size(); ++i) {
        const Ref<canvas::Button>& button = _presetButtons[i];
        if (!button || !button->background) continue;
        // An index that matches no button, such as -1, gives every button its own colour back.
        button->background->color = int(i) == index ? kSelectedPreset : _presetColors[i];
    }
}

// Brings the display up to date without raising any of the logic's events.
void CountdownInputPanel::RefreshView() {
    if (!_logic) return;
    UpdateTimeDisplay(&_logic->Model());
    ShowValidationState(_logic->IsValid(), _logic->ValidationError());
}

void CountdownInputPanel::ResetView() {
    if (_logic) _logic->ResetToDefault();
}

void CountdownInputPanel::PlayChangeAnimation(const std::string& component, bool increment) {
    ShowInteractionFeedback(component, increment ? "increment" : "decrement");
}

void CountdownInputPanel::ShowInteractionFeedback(const std::string& component, const std::string& interactionType) {
    Log::Info("Interaction: {} {}", component, interactionType);
}

std::string CountdownInputPanel::GetViewDebugInfo() const {
    return fmt::format("CountdownInputPanel | Initialized: {} | Standalone: {} | ", _isInitialized ? "True" : "False",
                       _isStandalone ? "True" : "False") +
           "Logic: " + (_logic ? _logic->GetDebugInfo() : std::string("null"));
}

// For use without an owner that does the connecting. The view comes first because building it also
// ensures the logic that the events are connected to. A second call neither builds nor connects
// again.
void CountdownInputPanel::InitializeStandalone() {
    _isStandalone = true;
    if (!_isInitialized) _buildView();
    ConnectEventsToLogic();
}

void CountdownInputPanel::ResetStandalone() {
    if (_logic) _logic->ResetToDefault();
}

void CountdownInputPanel::ConnectEventsToLogic() {
    // Connected once: whoever asks again (the tool, a screen, a switch of inputs) must not make a press count twice.
    if (!_logic || _isConnected) return;
    CountdownInputLogic* logic = _logic.get();
    // Each entry here needs its counterpart in DisconnectEventsFromLogic; one left out there would
    // stay connected to the old logic and be added again at the next connect.
    _incrementHours.Add(logic, &CountdownInputLogic::IncrementHours);
    _decrementHours.Add(logic, &CountdownInputLogic::DecrementHours);
    _incrementMinutes.Add(logic, &CountdownInputLogic::IncrementMinutes);
    _decrementMinutes.Add(logic, &CountdownInputLogic::DecrementMinutes);
    _incrementTensSeconds.Add(logic, &CountdownInputLogic::IncrementTensSeconds);
    _decrementTensSeconds.Add(logic, &CountdownInputLogic::DecrementTensSeconds);
    _incrementOnesSeconds.Add(logic, &CountdownInputLogic::IncrementOnesSeconds);
    _decrementOnesSeconds.Add(logic, &CountdownInputLogic::DecrementOnesSeconds);
    _resetRequested.Add(logic, &CountdownInputLogic::ResetToDefault);
    _presetSelected.Add(logic, &CountdownInputLogic::SetPreset);
    _isConnected = true;
}

void CountdownInputPanel::DisconnectEventsFromLogic() {
    if (!_logic) return;
    CountdownInputLogic* logic = _logic.get();
    _incrementHours.Remove(logic, &CountdownInputLogic::IncrementHours);
    _decrementHours.Remove(logic, &CountdownInputLogic::DecrementHours);
    _incrementMinutes.Remove(logic, &CountdownInputLogic::IncrementMinutes);
    _decrementMinutes.Remove(logic, &CountdownInputLogic::DecrementMinutes);
    _incrementTensSeconds.Remove(logic, &CountdownInputLogic::IncrementTensSeconds);
    _decrementTensSeconds.Remove(logic, &CountdownInputLogic::DecrementTensSeconds);
    _incrementOnesSeconds.Remove(logic, &CountdownInputLogic::IncrementOnesSeconds);
    _decrementOnesSeconds.Remove(logic, &CountdownInputLogic::DecrementOnesSeconds);
    _resetRequested.Remove(logic, &CountdownInputLogic::ResetToDefault);
    _presetSelected.Remove(logic, &CountdownInputLogic::SetPreset);
    // Lets ConnectEventsToLogic take effect again, with the same logic or a new one.
    _isConnected = false;
}

// Swaps the logic. The old one is released while _logic still points to it, because the removals
// need that pointer. The new one is listened to and shown at once, but presses reach it only after
// another call to ConnectEventsToLogic. Null is allowed: the displays then keep their last content
// and the setters do nothing.
void CountdownInputPanel::SetLogic(std::shared_ptr<CountdownInputLogic> externalLogic) {
    if (_logic) {
        DisconnectEventsFromLogic();
        _stopListening(*_logic);
    }
    _logic = std::move(externalLogic);
    if (_logic) {
        _listen(*_logic);
        RefreshView();
    }
}

}  // namespace atrium::timers

#pragma once

#include <memory>
#include <vector>

#include "platform/canvas/Controls.h"
#include "platform/canvas/RectTransform.h"
#include "platform/scene/Component.h"
#include "tools/timers/common/PanelInterfaces.h"
#include "tools/timers/input/CountdownInputLogic.h"
#include "tools/timers/input/ICountdownInput.h"

namespace atrium::timers {

/// The in-world panel on which a countdown's length is entered: four digit controls with up and down buttons, the
/// formatted total, preset buttons, a reset button and a validation message. It is a view: the digits and their
/// limits live in the `CountdownInputLogic` that it owns, and its buttons act on that logic only once
/// `ConnectEventsToLogic` has run (the timer tool, or `InitializeStandalone`).
class CountdownInputPanel final : public scene::Component, public ICountdownInputViewUnity, public IStandalonePanel {
public:
    /// One digit control. It is complete with both buttons and its value.
    struct TimeInputControlUI {
        Ref<canvas::Button> incrementButton;
        Ref<canvas::Button> decrementButton;
        Ref<canvas::Text> valueDisplay;
        /// Shown while the control is highlighted.
        Ref<scene::Node> highlightPanel;

        bool IsValid() const { return incrementButton && decrementButton && valueDisplay; }
        ATRIUM_RECORD(incrementButton, decrementButton, valueDisplay, highlightPanel)
    };

    TimeInputControlUI hoursControl;
    TimeInputControlUI minutesControl;
    TimeInputControlUI tensSecondsControl;
    TimeInputControlUI onesSecondsControl;
    Ref<canvas::Text> formattedTimeDisplay;
    std::vector<Ref<canvas::Text>> componentLabels = std::vector<Ref<canvas::Text>>(4);
    Ref<canvas::Text> validationMessageText;
    Ref<scene::Node> validationErrorPanel;
    Color validColor = kWhite;
    Color invalidColor = kRed;
    Ref<scene::Node> presetContainer;
    /// Copied under `presetContainer` for each preset.
    Ref<canvas::Button> presetButtonPrefab;
    Ref<canvas::Button> resetButton;
    TimeSpan defaultTime = TimeSpan::FromParts(0, 5, 0);
    TimeSpan minimumTime = TimeSpan::FromParts(0, 0, 1);
    TimeSpan maximumTime = TimeSpan::FromParts(23, 59, 59);

    // ICountdownInput, through the logic.
    TimeSpan GetConfiguredTime() const override;
    void SetTime(TimeSpan time) override;
    void SetTime(int hours, int minutes, int seconds) override;
    void SetTime(float totalSeconds) override;
    bool IsValid() const override { return _logic && _logic->IsValid(); }
    std::string ValidationError() const override { return _logic ? _logic->ValidationError() : std::string(); }
    TimeSpan MinimumTime() const override { return minimumTime; }
    TimeSpan MaximumTime() const override { return maximumTime; }
    bool IsInitialized() const override { return _isInitialized; }
    bool IsEnabled() const override;
    Event<TimeSpan>& OnTimeChanged() override;
    Event<bool, std::string>& OnValidationChanged() override;
    Event<>& OnReset() override;
    /// The same as `OnTimeChanged`.
    Event<TimeSpan>& OnTimeConfigurationChanged() { return OnTimeChanged(); }
    void ResetToDefault() override;
    std::string GetFormattedTime(bool includeHours) const override;
    std::string GetDebugInfo() const override;

    // The view's own events, raised by its buttons.
    Event<>& OnIncrementHours() override { return _incrementHours; }
    Event<>& OnDecrementHours() override { return _decrementHours; }
    Event<>& OnIncrementMinutes() override { return _incrementMinutes; }
    Event<>& OnDecrementMinutes() override { return _decrementMinutes; }
    Event<>& OnIncrementTensSeconds() override { return _incrementTensSeconds; }
    Event<>& OnDecrementTensSeconds() override { return _decrementTensSeconds; }
    Event<>& OnIncrementOnesSeconds() override { return _incrementOnesSeconds; }
    Event<>& OnDecrementOnesSeconds() override { return _decrementOnesSeconds; }
    Event<>& OnResetRequested() override { return _resetRequested; }
    Event<float>& OnPresetSelected() override { return _presetSelected; }

    void UpdateTimeDisplay(const CountdownInputModel* model) override;
    void UpdateComponentDisplays(int hours, int minutes, int tensSeconds, int onesSeconds) override;
    void ShowFormattedTime(const std::string& text) override;
    void SetInputEnabled(bool enabled) override;
    void SetComponentInputsEnabled(bool hours, bool minutes, bool seconds) override;
    /// "hours", "minutes", "tensseconds" or "onesseconds", in any case.
    void SetActiveComponent(const std::string& component) override;
    void ShowValidationState(bool isValid, const std::string& errorMessage) override;
    void ShowValidationError(const std::string& errorMessage) override;
    void ClearValidationError() override;
    void HighlightInvalidComponents(bool hours, bool minutes, bool seconds) override;
    /// The presets are the logic's: nothing to do.
    void UpdatePresets(const std::vector<float>&, const std::vector<std::string>&) override {}
    void HighlightSelectedPreset(int index) override;
    void SetVisible(bool visible) override { GetNode().SetActive(visible); }
    void SetReadOnly(bool readOnly) override { SetInputEnabled(!readOnly); }
    void RefreshView() override;
    void ResetView() override;
    void PlayChangeAnimation(const std::string& component, bool increment) override;
    void ShowInteractionFeedback(const std::string& component, const std::string& interactionType) override;
    std::string GetViewDebugInfo() const override;
    bool SupportsStandalone() const override { return true; }
    scene::Node& GetSceneObject() const override { return GetNode(); }
    scene::Node& GetTransform() const override { return GetNode(); }
    void SetActive(bool active) override { GetNode().SetActive(active); }

    // IStandalonePanel.
    bool SupportsStandaloneMode() const override { return true; }
    /// Builds the view if need be and connects the buttons to the logic, once.
    void InitializeStandalone() override;
    void UpdateStandalone() override {}
    void ResetStandalone() override;

    /// Once: a second call leaves the buttons acting once.
    void ConnectEventsToLogic();
    void DisconnectEventsFromLogic();
    const std::shared_ptr<CountdownInputLogic>& GetLogic() const { return _logic; }
    /// The buttons are not connected to the new logic.
    void SetLogic(std::shared_ptr<CountdownInputLogic> externalLogic);
    bool IsStandalone() const { return _isStandalone; }
    const std::vector<Ref<canvas::Button>>& PresetButtons() const { return _presetButtons; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void _ensureLogic();
    void _buildView();
    void _listen(CountdownInputLogic& logic);
    void _stopListening(CountdownInputLogic& logic);
    void _onTimeChanged(TimeSpan);
    void _onValidationChanged(bool valid, std::string error);
    void _onTimeReset();
    std::vector<TimeInputControlUI*> _controls();

    std::shared_ptr<CountdownInputLogic> _logic;
    bool _isInitialized = false;
    bool _isStandalone = false;
    bool _isConnected = false;
    std::vector<Ref<canvas::Button>> _presetButtons;
    std::vector<Color> _presetColors;
    Event<> _incrementHours, _decrementHours, _incrementMinutes, _decrementMinutes;
    Event<> _incrementTensSeconds, _decrementTensSeconds, _incrementOnesSeconds, _decrementOnesSeconds;
    Event<> _resetRequested;
    Event<float> _presetSelected;
    // What the input's events lead to while the panel has no logic.
    Event<TimeSpan> _noTimeChanged;
    Event<bool, std::string> _noValidationChanged;
    Event<> _noReset;
};

/// The panel on a rectangle of a canvas; it needs 360 by 300 units.
CountdownInputPanel& AddCountdownInputPanel(scene::Node& parent, std::string name, const canvas::Place& place);
/// The panel on a canvas of its own, 360 by 300 units: "Hours/Up", "Minutes/Value", "Presets", "Reset", "Error" ...
CountdownInputPanel& BuildCountdownInputPanel(scene::Node& parent, std::string name = "CountdownInput",
                                              Vec3 position = {});

}  // namespace atrium::timers

/*
 * Defines the contract between whatever supplies a countdown's length and the code that uses it,
 * in three layers: a plain input, a view with digit and preset controls, and a view tied to a
 * scene node. Requests flow out of a view through its step, reset and preset events, and results
 * flow back in through its update and validation calls. Events are handed out by reference, so
 * subscribers attach to the implementer's own object.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "tools/timers/core/TimeSpan.h"

namespace atrium::scene {
// A declaration suffices because the node is only returned by reference here, which spares
// implementers of plain inputs the scene headers.
class Node;
}

namespace atrium::timers {

class CountdownInputModel;

/// Every source of a countdown's length. Its events are reached through the accessors, to add and remove handlers.
class ICountdownInput {
public:
    // Virtual, so that an implementation can be destroyed through a pointer to this interface.
    virtual ~ICountdownInput() = default;

    virtual TimeSpan GetConfiguredTime() const = 0;
    // Three overloads share this name. A class that overrides only some of them hides the others
    // for calls through its own type, unless it brings them in with a using-declaration.
    virtual void SetTime(TimeSpan time) = 0;
    virtual void SetTime(int hours, int minutes, int seconds) = 0;
    virtual void SetTime(float totalSeconds) = 0;
    virtual bool IsValid() const = 0;
    /// Empty when valid.
    virtual std::string ValidationError() const = 0;
    // The limits need not be constant: the dropdown input computes them from its current options,
    // so adding one can move them.
    virtual TimeSpan MinimumTime() const = 0;
    virtual TimeSpan MaximumTime() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual Event<TimeSpan>& OnTimeChanged() = 0;
    /// Valid, and the error text.
    virtual Event<bool, std::string>& OnValidationChanged() = 0;
    // Not a signal for every call of `ResetToDefault`: the dropdown and preset inputs raise it
    // only if the time changed.
    virtual Event<>& OnReset() = 0;
    virtual void ResetToDefault() = 0;
    virtual std::string GetFormattedTime(bool includeHours) const = 0;
    virtual std::string GetDebugInfo() const = 0;
};

/// A view of the four-digit input. Whoever connects it subscribes a logic's steps to its events, and the view to the
/// logic's news.
class ICountdownInputView : public ICountdownInput {
public:
    virtual Event<>& OnIncrementHours() = 0;
    virtual Event<>& OnDecrementHours() = 0;
    virtual Event<>& OnIncrementMinutes() = 0;
    virtual Event<>& OnDecrementMinutes() = 0;
    virtual Event<>& OnIncrementTensSeconds() = 0;
    virtual Event<>& OnDecrementTensSeconds() = 0;
    virtual Event<>& OnIncrementOnesSeconds() = 0;
    virtual Event<>& OnDecrementOnesSeconds() = 0;
    virtual Event<>& OnResetRequested() = 0;
    /// In seconds.
    virtual Event<float>& OnPresetSelected() = 0;

    virtual void UpdateTimeDisplay(const CountdownInputModel* model) = 0;
    // Seconds arrive as two separate digits, while hours and minutes are whole numbers: 01:02:45
    // is passed as 1, 2, 4, 5.
    virtual void UpdateComponentDisplays(int hours, int minutes, int tensSeconds, int onesSeconds) = 0;
    virtual void ShowFormattedTime(const std::string& text) = 0;
    virtual void SetInputEnabled(bool enabled) = 0;
    // One `seconds` flag stands for both seconds digits, as it does in
    // `HighlightInvalidComponents`.
    virtual void SetComponentInputsEnabled(bool hours, bool minutes, bool seconds) = 0;
    virtual void SetActiveComponent(const std::string& component) = 0;
    virtual void ShowValidationState(bool isValid, const std::string& errorMessage) = 0;
    virtual void ShowValidationError(const std::string& errorMessage) = 0;
    virtual void ClearValidationError() = 0;
    virtual void HighlightInvalidComponents(bool hours, bool minutes, bool seconds) = 0;
    virtual void UpdatePresets(const std::vector<float>& presets, const std::vector<std::string>& names) = 0;
    virtual void HighlightSelectedPreset(int index) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
    virtual void RefreshView() = 0;
    virtual void ResetView() = 0;
    virtual void PlayChangeAnimation(const std::string& component, bool increment) = 0;
    virtual void ShowInteractionFeedback(const std::string& component, const std::string& interactionType) = 0;
    virtual std::string GetViewDebugInfo() const = 0;
    virtual bool SupportsStandalone() const = 0;
};

/// A view that stands in the scene.
class ICountdownInputViewUnity : public ICountdownInputView {
public:
    virtual scene::Node& GetSceneObject() const = 0;
    virtual scene::Node& GetTransform() const = 0;
    virtual void SetActive(bool active) = 0;
};

}  // namespace atrium::timers

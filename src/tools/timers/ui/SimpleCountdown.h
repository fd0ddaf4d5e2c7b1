#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "tools/timers/core/TimerTypes.h"
#include "tools/timers/display/ITimeDisplayView.h"
#include "tools/timers/input/ICountdownInput.h"

namespace atrium::timers {

/// A plain local countdown: it reads its length from any countdown input, runs one countdown of the timer manager,
/// shows it on one time display and tells of its start, warning, pause, resumption and end. It can switch between a
/// primary and an alternative input.
class SimpleCountdown final : public scene::Component {
public:
    /// Must be an `ICountdownInput`.
    Ref<scene::Component> inputComponent;
    /// Must be an `ITimeDisplayViewUnity`.
    Ref<scene::Component> timeDisplayComponent;
    bool useAlternativeInput = false;
    Ref<scene::Component> alternativeInputComponent;
    float warningSecondsBeforeEnd = 10;
    /// Refreshes the display and watches for the warning every frame.
    bool enableAutoRefresh = true;

    Event<> OnCountdownStart;
    Event<> OnCountdownEnd;
    Event<> OnWarningTriggered;
    Event<> OnPaused;
    Event<> OnResumed;

    bool IsRunning() const;
    bool IsPaused() const;
    float RemainingTime() const;
    TimerState CurrentState() const;
    bool WarningTriggered() const { return _warningTriggered; }
    TimeSpan ConfiguredTime();
    bool IsInitialized() const { return _isInitialized; }
    CountdownTimer* ActiveCountdown() const { return _timer.get(); }

    void StartCountdown();
    void PauseCountdown();
    void ResumeCountdown();
    void TogglePause();
    void ResetCountdown();
    void SetCountdownTime(int hours, int minutes, int seconds);
    void SetCountdownTime(float totalSeconds);
    void RefreshDisplay();
    void SetCountdownInput(Ref<scene::Component> component);
    ICountdownInput* GetCountdownInput();
    template <class T>
    bool IsInputType() {
        return dynamic_cast<T*>(GetCountdownInput()) != nullptr;
    }
    template <class T>
    T* GetInputAs() {
        return dynamic_cast<T*>(GetCountdownInput());
    }
    void ToggleInputComponent();
    std::string GetDebugInfo();
    void LogDebugInfo();
    /// A developer's routine: 5 s, started, paused, resumed and reset, each logged.
    void TestAllMethods();

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    ITimeDisplayViewUnity* _display();
    void _checkWarning();
    void _onAlarm();
    void _onInputTimeChanged(TimeSpan);
    void _release();
    void _takeInput();

    std::unique_ptr<CountdownTimer> _timer;
    /// Released from inside their own alarm: they go with the next frame.
    std::vector<std::unique_ptr<CountdownTimer>> _retired;
    bool _warningTriggered = false;
    bool _isInitialized = false;
    Ref<ICountdownInput> _countdownInput;
    Ref<ITimeDisplayViewUnity> _timeDisplay;
};

}  // namespace atrium::timers

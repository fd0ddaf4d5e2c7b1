/*
 * Runs a single countdown between a time input and a time display, both reached through interfaces
 * that assigned components implement. The input's configured time sets the length of a timer made
 * by `TimerManager`; while that timer runs or is paused the display shows what remains, otherwise
 * the configured time. Updates refresh the display and check for the warning if auto refresh is
 * on. Alarm, reset and destruction all end in `_release`, which gives the timer up but leaves its
 * deletion for later. Starting works only after `OnStart` and while no timer is held, so a paused
 * countdown is resumed, not started.
 */
#include "tools/timers/ui/SimpleCountdown.h"

#include <fmt/format.h>

#include "tools/timers/common/PanelInterfaces.h"
#include "tools/timers/core/TimerManager.h"
#include "tools/timers/input/ICountdownInput.h"

namespace atrium::timers {

namespace {
ICountdownInput* AsInput(const Ref<scene::Component>& component) {
    return dynamic_cast<ICountdownInput*>(component.Get());
}
}  // namespace

void SimpleCountdown::ListFields(Fields& fields) {
    ATRIUM_FIELDS(inputComponent, timeDisplayComponent, useAlternativeInput, alternativeInputComponent,
                  warningSecondsBeforeEnd, enableAutoRefresh);
}

// Only reports missing wiring and disables nothing: the methods below test for a null input or
// display themselves.
void SimpleCountdown::OnCreate() {
    bool hasInput = AsInput(inputComponent) || (useAlternativeInput && AsInput(alternativeInputComponent));
    if (!hasInput) {
        Log::Error(
            "SimpleCountdown: A component implementing ICountdownInput is required! Assign a CountdownInputPanel, "
            "PresetCountdownInput, or DropdownCountdownInput.");
    }
    if (!dynamic_cast<ITimeDisplayViewUnity*>(timeDisplayComponent.Get())) {
        Log::Error(
            "SimpleCountdown: A component implementing ITimeDisplayViewUnity is required! Assign a "
            "TextMeshProTimeDisplay, UnityTextTimeDisplay, or custom display.");
    }
}

// `useAlternativeInput` counts only while nothing is cached, so whoever changes the choice must
// also clear `_countdownInput`. A failed lookup is tried again on the next call.
ICountdownInput* SimpleCountdown::GetCountdownInput() {
    if (ICountdownInput* cached = _countdownInput.Get()) return cached;
    ICountdownInput* input = useAlternativeInput ? AsInput(alternativeInputComponent) : AsInput(inputComponent);
    _countdownInput = input;
    return input;
}

// Once cached, the display stays in use even if `timeDisplayComponent` is assigned anew.
ITimeDisplayViewUnity* SimpleCountdown::_display() {
    if (ITimeDisplayViewUnity* cached = _timeDisplay.Get()) return cached;
    auto* display = dynamic_cast<ITimeDisplayViewUnity*>(timeDisplayComponent.Get());
    _timeDisplay = display;
    return display;
}

// Prepares the input before listening to it. It does not unhook an earlier input, which is up to
// the caller, as in `SetCountdownInput`.
void SimpleCountdown::_takeInput() {
    ICountdownInput* input = GetCountdownInput();
    if (!input) return;
    if (auto* panel = dynamic_cast<IStandalonePanel*>(input)) panel->InitializeStandalone();
    input->OnTimeChanged().Add(this, &SimpleCountdown::_onInputTimeChanged);
}

void SimpleCountdown::OnStart() {
    ICountdownInput* input = GetCountdownInput();
    _takeInput();
    RefreshDisplay();
    _isInitialized = true;
    std::string type = input ? scene::TypeName(typeid(*input)) : std::string("no input");
    Log::Info("SimpleCountdown initialized successfully with {}", type);
}

// Frees the timers given up since the last update. This stands before the auto refresh test, so
// they are freed with auto refresh off too, whereas the warning is then never checked.
void SimpleCountdown::OnUpdate() {
    _retired.clear();
    if (!enableAutoRefresh) return;
    // The refresh comes before the check, so a warning raised in this update reaches the display
    // with the next refresh.
    RefreshDisplay();
    _checkWarning();
}

void SimpleCountdown::OnDestroy() {
    _release();
}

bool SimpleCountdown::IsRunning() const {
    return _timer && _timer->State() == TimerState::Running;
}
bool SimpleCountdown::IsPaused() const {
    return _timer && _timer->State() == TimerState::Paused;
}
// Without a timer this is 0, not the configured time.
float SimpleCountdown::RemainingTime() const {
    return _timer ? _timer->RemainingTime() : 0;
}
TimerState SimpleCountdown::CurrentState() const {
    return _timer ? _timer->State() : TimerState::Stopped;
}

// No input counts as zero time, which `StartCountdown` refuses.
TimeSpan SimpleCountdown::ConfiguredTime() {
    ICountdownInput* input = GetCountdownInput();
    return input ? input->GetConfiguredTime() : TimeSpan{};
}

// With 90 seconds configured and a countdown paused at 40, this shows 40; after a reset there is
// no timer and it shows 90 again.
void SimpleCountdown::RefreshDisplay() {
    ITimeDisplayViewUnity* display = _display();
    if (!display) return;
    if (_timer && (_timer->State() == TimerState::Running || _timer->State() == TimerState::Paused)) {
        display->SetTime(_timer->RemainingTime(), false);
        display->UpdateTimerState(_timer->State(), _timer->RemainingTime(), _warningTriggered);
    } else {
        display->SetTime(ConfiguredTime(), false);
        display->ClearState();
    }
}

// Fires once per countdown, at or below the threshold. With a threshold of 10, 10.2 seconds left
// does nothing and 9.9 fires; a countdown of 5 seconds fires at its first check. The flag stays
// set until the next start or reset.
void SimpleCountdown::_checkWarning() {
    if (!IsRunning() || _warningTriggered || _timer->RemainingTime() > warningSecondsBeforeEnd) return;
    _warningTriggered = true;
    OnWarningTriggered();
    Log::Info("SimpleCountdown: Warning triggered with {:.1f} seconds remaining", _timer->RemainingTime());
}

void SimpleCountdown::StartCountdown() {
    if (!_isInitialized) {
        Log::Warning("SimpleCountdown: Cannot start - component not initialized");
        return;
    }
    // A held timer blocks the start whatever its state, paused included.
    if (_timer) {
        Log::Warning("SimpleCountdown: Timer already active. Reset first or use ResumeCountdown()");
        return;
    }
    TimeSpan time = ConfiguredTime();
    if (time.TotalSeconds() <= 0) {
        Log::Warning("SimpleCountdown: Cannot start countdown with zero or negative time");
        return;
    }
    // A start after a release resolves the input again, and listens to it again.
    if (!_countdownInput) _takeInput();
    _timer = TimerManager::Instance()->CreateCountdownTimer(time, "SimpleCountdown");
    // Hooked before the timer starts, so that the alarm cannot come unheard.
    _timer->OnAlarm.Add(this, &SimpleCountdown::_onAlarm);
    _timer->Start();
    _warningTriggered = false;
    OnCountdownStart();
    Log::Info("SimpleCountdown: Started countdown for {:.1f} seconds", time.TotalSeconds());
}

void SimpleCountdown::PauseCountdown() {
    if (!IsRunning()) {
        Log::Warning("SimpleCountdown: Cannot pause - no running timer");
        return;
    }
    _timer->Pause();
    OnPaused();
    Log::Info("SimpleCountdown: Paused");
}

void SimpleCountdown::ResumeCountdown() {
    if (!IsPaused()) {
        Log::Warning("SimpleCountdown: Cannot resume - no paused timer");
        return;
    }
    // The call that began the countdown also continues it: the timer is the same one, with its
    // alarm hook still in place.
    _timer->Start();
    OnResumed();
    Log::Info("SimpleCountdown: Resumed");
}

// Does nothing without a timer, and only logs when the timer held is neither running nor paused.
void SimpleCountdown::TogglePause() {
    if (!_timer) return;
    if (IsPaused()) {
        ResumeCountdown();
    } else if (IsRunning()) {
        PauseCountdown();
    } else {
        Log::Warning("SimpleCountdown: Cannot toggle pause - timer is not running or paused");
    }
}

void SimpleCountdown::ResetCountdown() {
    // Must come before the refresh, which would otherwise still show the old timer's remaining
    // time.
    _release();
    _warningTriggered = false;
    RefreshDisplay();
    Log::Info("SimpleCountdown: Reset to configured time");
}

// `OnCountdownEnd` is raised while the timer is still held, so a handler that calls
// `StartCountdown` straight away is turned down as already active.
void SimpleCountdown::_onAlarm() {
    Log::Info("SimpleCountdown: Timer expired!");
    OnCountdownEnd();
    _release();
}

void SimpleCountdown::_release() {
    if (_timer) {
        _timer->OnAlarm.Remove(this, &SimpleCountdown::_onAlarm);
        // Takes a manager only if one exists, because this also runs from `OnDestroy`, when there
        // may be none.
        if (Ref<TimerManager> manager = TimerManager::Existing()) manager->UnregisterTimer(_timer.get());
        // The release can come from within this timer's own alarm, so deleting it here would
        // destroy an object whose code is still running. It is parked in `_retired` until the next
        // update, while `_timer` is empty at once.
        _retired.push_back(std::move(_timer));
    }
    if (ICountdownInput* input = _countdownInput.Get()) {
        input->OnTimeChanged().Remove(this, &SimpleCountdown::_onInputTimeChanged);
    }
    _countdownInput = nullptr;
}

// The time passed in is ignored, since the refresh reads it from the input. Edits during a running
// or paused countdown leave the display on the remaining time.
void SimpleCountdown::_onInputTimeChanged(TimeSpan) {
    if (!_timer || _timer->State() == TimerState::Stopped) RefreshDisplay();
}

// Changes the input, not a timer already under way: the new time counts from the next start.
void SimpleCountdown::SetCountdownTime(int hours, int minutes, int seconds) {
    ICountdownInput* input = GetCountdownInput();
    if (!input) return;
    input->SetTime(hours, minutes, seconds);
    RefreshDisplay();
}

void SimpleCountdown::SetCountdownTime(float totalSeconds) {
    ICountdownInput* input = GetCountdownInput();
    if (!input) return;
    input->SetTime(totalSeconds);
    RefreshDisplay();
}

// A component of the wrong kind is refused before anything changes, so the present input stays
// connected.
void SimpleCountdown::SetCountdownInput(Ref<scene::Component> component) {
    if (!AsInput(component)) {
        scene::Component* given = component.Get();
        Log::Error("SimpleCountdown: {} does not implement ICountdownInput",
                   given ? scene::TypeName(typeid(*given)) : std::string("null"));
        return;
    }
    // The old input has to be unhooked while the cache still points to it, or its edits would go
    // on refreshing this display.
    if (ICountdownInput* cached = _countdownInput.Get()) {
        cached->OnTimeChanged().Remove(this, &SimpleCountdown::_onInputTimeChanged);
    }
    inputComponent = component;
    _countdownInput = nullptr;
    _takeInput();
    RefreshDisplay();
    scene::Component* taken = component.Get();
    Log::Info("SimpleCountdown: Switched to {}", scene::TypeName(typeid(*taken)));
}

void SimpleCountdown::ToggleInputComponent() {
    // Without a usable alternative there is no switch in either direction.
    if (!AsInput(alternativeInputComponent)) return;
    if (ICountdownInput* cached = _countdownInput.Get()) {
        cached->OnTimeChanged().Remove(this, &SimpleCountdown::_onInputTimeChanged);
    }
    // Cleared before `_takeInput`, which would otherwise get the old input back from the cache
    // whatever the flag says.
    _countdownInput = nullptr;
    useAlternativeInput = !useAlternativeInput;
    _takeInput();
    RefreshDisplay();
    Log::Info("SimpleCountdown: Switched to {} input", useAlternativeInput ? "alternative" : "primary");
}

// Before a start, or after a release, Remaining reads 0.0s even though Configured shows a time.
std::string SimpleCountdown::GetDebugInfo() {
    return fmt::format("SimpleCountdown: State={}, Configured={:.1f}s, ", EnumName(CurrentState()),
                       ConfiguredTime().TotalSeconds()) +
           fmt::format("Remaining={:.1f}s, Warning={}, Initialized={}", RemainingTime(),
                       _warningTriggered ? "True" : "False", _isInitialized ? "True" : "False");
}

void SimpleCountdown::LogDebugInfo() {
    Log::Info("{}", GetDebugInfo());
}

// Runs the real methods in one go, with their notifications, and leaves the input at 5 seconds. If
// a timer is already held, the start is refused, the next steps act on that timer and the reset
// ends it.
void SimpleCountdown::TestAllMethods() {
    Log::Info("=== Testing SimpleCountdown Methods ===");
    SetCountdownTime(0, 0, 5);
    StartCountdown();
    Log::Info("Started: {}", GetDebugInfo());
    PauseCountdown();
    Log::Info("Paused: {}", GetDebugInfo());
    ResumeCountdown();
    Log::Info("Resumed: {}", GetDebugInfo());
    ResetCountdown();
    Log::Info("Reset: {}", GetDebugInfo());
}

}  // namespace atrium::timers

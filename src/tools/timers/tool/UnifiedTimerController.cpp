/*
 * Runs one timer at a time for a tool with up to three modes, where a mode exists if its panel is
 * plugged in. Apart from laps, button presses become commands, which go to the network sync while
 * it is active and are otherwise executed here; state from the network comes in through
 * ApplyRemoteState. A mode switch throws the old timer away and makes a new one through
 * TimerManager, so a countdown's length lives on in the input panel. Displays are redrawn from
 * OnUpdate when the second or the state changes. Set-up in OnStart precedes drawing and saved
 * data.
 */
#include "tools/timers/tool/UnifiedTimerController.h"

#include <cmath>

#include "foundation/core/flow_list/FlowListViewAbstract.h"
#include "platform/relay/View.h"
#include "tools/timers/core/TimerManager.h"
#include "tools/timers/input/ICountdownInput.h"

namespace atrium::timers {

namespace {
const char* const kTimerNames[] = {"UnifiedTimer_Countdown", "UnifiedTimer_Stopwatch", "UnifiedTimer_Multiplayer"};
}  // namespace

void UnifiedTimerController::ListFields(Fields& fields) {
    ATRIUM_FIELDS(timeDisplayComponents, countdownPanel, stopwatchPanel, multiplayerPanel, timerEventsComponent,
                  tabButtons, panelContainers, tabContainer, autoStart, modeNames);
}

// Set-up.

void UnifiedTimerController::OnCreate() {
    _validateWiring();
}

// Reports faulty wiring but changes nothing; set-up later goes on with what is usable.
void UnifiedTimerController::_validateWiring() {
    if (timeDisplayComponents.empty()) {
        Log::Error("UnifiedTimerController: At least one timeDisplayComponent is required!");
    } else {
        for (size_t i = 0; i < timeDisplayComponents.size(); ++i) {
            const Ref<scene::Component>& display = timeDisplayComponents[i];
            if (!display) {
                Log::Error("UnifiedTimerController: timeDisplayComponents[{}] is null!", i);
            } else if (!_isDisplay(*display)) {
                Log::Error(
                    "UnifiedTimerController: timeDisplayComponents[{}] ({}) must implement ITimeDisplayViewUnity!", i,
                    display->GetNode().name);
            }
        }
    }
    if (!countdownPanel && !stopwatchPanel && !multiplayerPanel) {
        Log::Error("UnifiedTimerController: At least one timer panel must be plugged in!");
    }
}

void UnifiedTimerController::OnStart() {
    // A preview copy inside a carousel list is only a picture of the tool.
    if (GetNode().Root().Get<core::FlowListViewAbstract>()) {
        // Set before the destruction so that OnDestroy, which reads it, leaves out the timer's
        // release.
        _removed = true;
        DestroyNow();
        return;
    }
    _initialize();
    // After the set-up, because restoring a state needs the mode, the timer and the input to be in
    // place.
    tooling::SaveItemUtil::ApplySaveItemData(*this);
}

void UnifiedTimerController::_initialize() {
    _timeDisplays.clear();
    for (size_t i = 0; i < timeDisplayComponents.size(); ++i) {
        const Ref<scene::Component>& display = timeDisplayComponents[i];
        if (display && _isDisplay(*display)) {
            _timeDisplays.push_back(display);
            Log::Info("UnifiedTimerController: Initialized display component {}: {}", i, display->GetNode().name);
        } else {
            // An empty place keeps this list index for index with timeDisplayComponents, which
            // RemoveTimeDisplay relies on.
            _timeDisplays.push_back(nullptr);
        }
    }
    _takePageInterfaces();
    _updateTabVisibility();
    // The lowest available mode wins: with a stopwatch and a players panel but no countdown, the
    // tool opens in mode 1.
    int first = -1;
    for (int mode = 0; mode < 3 && first < 0; ++mode) {
        if (IsModeAvailable(mode)) first = mode;
    }
    if (first < 0) {
        Log::Warning("UnifiedTimerController: No available modes found!");
    } else {
        // The time itself is not drawn yet, as _updateDisplay waits for _isInitialized; a later
        // OnUpdate does it.
        _switchToMode(first);
    }
    _connectPanelEvents();
    // The sync on the tool, or on its nearest parent that has one.
    for (scene::Node* node = &GetNode(); node; node = node->Parent().Get()) {
        for (const Ref<scene::Component>& component : node->GetAll<scene::Component>()) {
            if (auto* sync = dynamic_cast<INetworkTimerSync*>(component.Get())) {
                _networkSyncComponent = component;
                _networkSync = sync;
                break;
            }
        }
        if (_networkSync) break;
    }
    _isInitialized = true;
    Log::Info("UnifiedTimerController initialized with {} available mode(s)", AvailableModeCount());
}

void UnifiedTimerController::OnDestroy() {
    if (!_removed) _releaseTimer();
}

// The plain pointer is given out only while the reference to its component holds, so callers
// should ask here again instead of keeping it.
INetworkTimerSync* UnifiedTimerController::NetworkSync() const {
    return _networkSyncComponent ? _networkSync : nullptr;
}

// Modes.

bool UnifiedTimerController::IsModeAvailable(int mode) const {
    // A mode number may come from a saved room or the network, so a number outside the three
    // simply counts as unavailable.
    switch (mode) {
        case kModeCountdown: return bool(countdownPanel);
        case kModeStopwatch: return bool(stopwatchPanel);
        case kModePlayers: return bool(multiplayerPanel);
        default: return false;
    }
}

int UnifiedTimerController::AvailableModeCount() const {
    return int(bool(countdownPanel)) + int(bool(stopwatchPanel)) + int(bool(multiplayerPanel));
}

// The names are a field of their own and may be fewer than the modes; mode 2 with two names gives
// "Mode 2".
std::string UnifiedTimerController::GetModeDisplayName(int mode) const {
    if (mode >= 0 && size_t(mode) < modeNames.size()) return modeNames[size_t(mode)];
    return fmt::format("Mode {}", mode);
}

void UnifiedTimerController::_switchToMode(int mode) {
    if (!IsModeAvailable(mode)) {
        Log::Warning("UnifiedTimerController: Mode {} is not available", mode);
        return;
    }
    Log::Info("Switching to mode {}: {}", mode, GetModeDisplayName(mode));
    // The old timer is let go while _activeMode still names its mode, and before _createTimer puts
    // a new one in its place.
    _releaseTimer();
    _activeMode = mode;
    _updatePanelContainers();
    _updateTabStates();
    _createTimer(mode);
    // The events component learns of the timer before autoStart can start it, so that it does not
    // miss that first change.
    _tellEventsCreated();
    _showPageForMode(mode);
    if (autoStart && _activeTimer) _activeTimer->Start();
    _updateDisplay();
    _updateTimerStateDisplay();
}

// Does nothing without a timer, so it can be called before the first mode and at the end. The
// state handler, the events component and the lap panel are detached before the timer is
// unregistered and dropped, so that they let go of it while it still exists.
void UnifiedTimerController::_releaseTimer() {
    if (!_activeTimer) return;
    _activeTimer->OnStateChanged.RemoveAll(this);
    _tellEventsDestroyed();
    _assignLapTimer(false);
    if (auto manager = TimerManager::Existing()) manager->UnregisterTimer(_activeTimer.get());
    _activeTimer.reset();
}

void UnifiedTimerController::_createTimer(int mode) {
    Ref<TimerManager> manager = TimerManager::Instance();
    // Without a manager the tool stays without a timer, which is why the other methods check
    // _activeTimer first.
    if (!manager) return;
    if (mode == kModeCountdown) {
        // Takes the length that stands in the input panel, which is how a time survives a stay in
        // another mode.
        _activeTimer = manager->CreateCountdownTimer(_countdownInputSeconds(), kTimerNames[0]);
    } else if (mode == kModeStopwatch) {
        _activeTimer = manager->CreateLapTimer(kTimerNames[1]);
    } else {
        _activeTimer = manager->CreateStopwatchTimer(kTimerNames[2]);
    }
    // -1 stands for nothing drawn yet and forces the next _updateDisplay to draw.
    _lastDisplayedSeconds = -1;
    _lastDisplayedState = TimerState::Stopped;
    _activeTimer->OnStateChanged.Add(this, &UnifiedTimerController::_onTimerStateChanged);
    if (mode == kModeStopwatch) _assignLapTimer(true);
}

// Buttons and commands.

void UnifiedTimerController::OnPlayClicked() {
    if (!_activeTimer) return;
    const TimerState state = _activeTimer->State();
    // An expired timer is only reset by this press; it takes a second one to start it again.
    if (state == TimerState::Expired) {
        _routeCommand(TimerCommand::Reset, 0);
    } else if (state == TimerState::Running) {
        _routeCommand(TimerCommand::Pause, 0);
    } else {
        _routeCommand(TimerCommand::Play, 0);
    }
}

void UnifiedTimerController::OnPauseClicked() {
    if (_activeTimer && _activeTimer->State() == TimerState::Running) _routeCommand(TimerCommand::Pause, 0);
}

void UnifiedTimerController::OnResetClicked() {
    _routeCommand(TimerCommand::Reset, 0);
}

void UnifiedTimerController::OnStopClicked() {
    if (_activeTimer) _routeCommand(TimerCommand::Stop, 0);
}

void UnifiedTimerController::OnTabClicked(int modeIndex) {
    // A press on the current tab is dropped, as a switch would replace a running timer with a new
    // one.
    if (IsModeAvailable(modeIndex) && modeIndex != _activeMode) _routeCommand(TimerCommand::SetMode, modeIndex);
}

void UnifiedTimerController::OnLapClicked() {
    // Laps bypass _routeCommand and are recorded on this controller's timer directly.
    if (_activeMode != kModeStopwatch) return;
    auto* laps = dynamic_cast<LapTimer*>(_activeTimer.get());
    if (!laps || laps->State() != TimerState::Running) return;
    laps->RecordLap();
    const LapTimeData& lap = laps->LapTimes().back();
    const float seconds = float(lap.LapTime.TotalSeconds());
    _showLapOnPanel(laps->LapCount(), seconds);
    Log::Info("Lap {}: {:.2f}s", laps->LapCount(), seconds);
}

// With an active sync the command is handed over and not executed here as well, since doing both
// could apply it twice. The payload is the mode for SetMode, whole seconds for SetTime and 0 for
// the others.
void UnifiedTimerController::_routeCommand(TimerCommand command, int payload) {
    if (INetworkTimerSync* sync = NetworkSync(); sync && sync->IsNetworkActive()) {
        sync->SendCommand(command, payload);
    } else {
        ExecuteCommand(command, payload);
    }
}

// Repeats the checks of the buttons, because a command may be carried out when the state has
// already moved on: Pause on a timer that no longer runs, or Play on one that does, has no effect.
void UnifiedTimerController::ExecuteCommand(TimerCommand command, int payload) {
    if (!_activeTimer) return;
    Timer& timer = *_activeTimer;
    switch (command) {
        case TimerCommand::Play:
            if (timer.State() != TimerState::Running) timer.Start();
            break;
        case TimerCommand::Pause:
            if (timer.State() == TimerState::Running) timer.Pause();
            break;
        case TimerCommand::Stop: timer.Stop(); break;
        case TimerCommand::Reset: _resetTimer(); break;
        case TimerCommand::SetTime: {
            auto* countdown = dynamic_cast<CountdownTimer*>(&timer);
            if (_activeMode != kModeCountdown || !countdown || countdown->State() == TimerState::Running) break;
            // Paused at 120 of 300 s, a payload of 90 moves the rest to 90; when stopped or
            // expired, 90 becomes the new length.
            if (countdown->State() == TimerState::Paused) {
                countdown->SetRemainingTime(float(payload));
            } else {
                countdown->SetTime(float(payload));
            }
            if (!IsCountdownInputLocked()) SyncCountdownInputTime(float(payload));
            break;
        }
        case TimerCommand::SetMode:
            if (IsModeAvailable(payload) && payload != _activeMode) _switchToMode(payload);
            break;
        default: break;
    }
}

void UnifiedTimerController::_resetTimer() {
    if (!_activeTimer) return;
    _activeTimer->Reset();
    // The second may be the same before and after, so the redraw has to be forced.
    _lastDisplayedSeconds = -1;
    _lastDisplayedState = TimerState::Stopped;
    if (_activeMode == kModeStopwatch) _clearLaps();
    _updateTimerStateDisplay();
    Log::Info("Reset {} timer", GetModeDisplayName(_activeMode));
}

void UnifiedTimerController::ApplyRemoteState(const NetworkTimerState& state, double networkTime,
                                              const NetworkSyncConfig* syncConfig) {
    if (!_activeTimer) return;
    // The mode goes first, since the switch makes the timer that the state is then applied to.
    if (state.mode != _activeMode && IsModeAvailable(state.mode)) _switchToMode(state.mode);
    const TimerState before = _activeTimer->State();
    // Keeps _onTimerStateChanged from logging the start during ApplyState; it is logged once
    // below, when the received state is in place.
    _applyingRemote = true;
    TimerStateApplier::ApplyState(_activeTimer.get(), state, networkTime, syncConfig);
    _applyingRemote = false;
    if (_activeTimer->State() == TimerState::Running && before != TimerState::Running) _tellStart();
    // An end taken from the master comes without events: the displays learn of it here.
    if (_activeTimer->State() == TimerState::Expired && before != TimerState::Expired) _updateTimerStateDisplay();
    auto* countdown = dynamic_cast<CountdownTimer*>(_activeTimer.get());
    if (state.configuredTime > 0 && countdown) {
        countdown->SyncConfiguredTime(state.configuredTime);
        if (!IsCountdownInputLocked()) {
            // Paused, the input shows the time the countdown stands at; otherwise it shows the
            // full set length.
            SyncCountdownInputTime(state.State() == TimerState::Paused ? state.CalculateCurrentTime(networkTime)
                                                                       : state.configuredTime);
        }
    }
}

void UnifiedTimerController::_tellStart() const {
    Log::Info("{} runs: {:.1f} s on the {}", GetNode().name, GetCurrentTime(),
              _activeMode == kModeCountdown ? "countdown" : "clock");
}

void UnifiedTimerController::_onTimerStateChanged(TimerState state) {
    if (state == TimerState::Running && !_applyingRemote) _tellStart();
    // A paused countdown puts its remaining time into the input, so that a change made there
    // starts from what is left.
    if (state != TimerState::Paused || _activeMode != kModeCountdown || IsCountdownInputLocked()) return;
    if (auto* countdown = dynamic_cast<CountdownTimer*>(_activeTimer.get())) {
        SyncCountdownInputTime(countdown->RemainingTime());
    }
}

void UnifiedTimerController::_onCountdownInputChanged(TimeSpan time) {
    // The input can be filled while another mode is active, as SetSaveState does, and must not
    // reach that mode's timer.
    if (_activeMode != kModeCountdown) return;
    // Cut to whole seconds, since a payload is an integer: 90.7 s is sent as 90.
    _routeCommand(TimerCommand::SetTime, int(std::trunc(time.TotalSeconds())));
}

void UnifiedTimerController::SyncCountdownInputTime(float totalSeconds) {
    _showOnBasicCountdown(totalSeconds);
}

float UnifiedTimerController::GetCurrentTime() const {
    if (!_activeTimer) return 0;
    if (_activeMode == kModeCountdown) {
        auto* countdown = dynamic_cast<const CountdownTimer*>(_activeTimer.get());
        return countdown ? countdown->RemainingTime() : 0;
    }
    return _activeTimer->ElapsedTime();
}

// What it shows.

void UnifiedTimerController::OnUpdate() {
    _updateDisplay();
}

void UnifiedTimerController::_updateDisplay() {
    if (!_isInitialized || !_activeTimer) return;
    const float shown = GetCurrentTime();
    const int seconds = int(std::floor(shown));
    const TimerState state = _activeTimer->State();
    // Draws once per second or on a change of state: 65.2 and 65.9 both floor to 65, so the later
    // frame is skipped.
    const bool due = seconds != _lastDisplayedSeconds || state != _lastDisplayedState || _lastDisplayedSeconds == -1;
    _tellEventsUpdate();
    if (due && !_timeDisplays.empty()) {
        _showOnDisplays(shown);
        _lastDisplayedSeconds = seconds;
        _lastDisplayedState = state;
    }
    if (_activeMode == kModeStopwatch) _updateStopwatchPanel();
}

void UnifiedTimerController::_updateTimerStateDisplay() {
    if (!_activeTimer) return;
    if (auto* countdown = dynamic_cast<const CountdownTimer*>(_activeTimer.get())) {
        const float remaining = countdown->RemainingTime();
        // The warning depends on the remaining time alone, so a countdown set to 8 s has it before
        // it starts.
        _showStateOnDisplays(countdown->State(), remaining, remaining <= 10);
    } else {
        _showStateOnDisplays(_activeTimer->State(), 0, false);
    }
}

void UnifiedTimerController::RefreshUI() {
    _lastDisplayedSeconds = -1;
    _updateDisplay();
    _updateTimerStateDisplay();
    _updateTabVisibility();
    _updatePanelContainers();
    _updateTabStates();
}

void UnifiedTimerController::_updateTabVisibility() {
    // With a single mode there is nothing to choose, so the whole row of tabs is hidden.
    if (tabContainer) tabContainer->SetActive(AvailableModeCount() > 1);
    for (size_t i = 0; i < tabButtons.size(); ++i) {
        if (!tabButtons[i]) continue;
        tabButtons[i]->SetActive(IsModeAvailable(int(i)));
        _labelTab(*tabButtons[i], i);
    }
}

void UnifiedTimerController::_updatePanelContainers() {
    // At most one container is shown, the one whose index is the active mode.
    for (size_t i = 0; i < panelContainers.size(); ++i) {
        if (panelContainers[i]) panelContainers[i]->SetActive(int(i) == _activeMode && IsModeAvailable(int(i)));
    }
}

// Displays.

void UnifiedTimerController::SetTimeDisplays(const std::vector<Ref<scene::Component>>& components) {
    if (components.empty()) {
        Log::Error("UnifiedTimerController: At least one display component is required");
        return;
    }
    for (size_t i = 0; i < components.size(); ++i) {
        // The entries are checked before anything is replaced, so a refused list leaves the old
        // displays in use. Null entries pass and stay as empty places.
        if (components[i] && !_isDisplay(*components[i])) {
            Log::Error("UnifiedTimerController: Display {} ({}) must implement ITimeDisplayViewUnity", i,
                       components[i]->GetNode().name);
            return;
        }
    }
    timeDisplayComponents = components;
    _timeDisplays = components;
    _pushAfterDisplayChange();
    Log::Info("UnifiedTimerController: Set {} display components", components.size());
}

void UnifiedTimerController::SetTimeDisplay(const Ref<scene::Component>& component) {
    if (!component) {
        Log::Error("UnifiedTimerController: Display component cannot be null");
        return;
    }
    SetTimeDisplays({component});
}

void UnifiedTimerController::AddTimeDisplay(const Ref<scene::Component>& component) {
    if (!component) {
        Log::Error("UnifiedTimerController: Display component cannot be null");
        return;
    }
    if (!_isDisplay(*component)) {
        Log::Error("UnifiedTimerController: Display ({}) must implement ITimeDisplayViewUnity",
                   component->GetNode().name);
        return;
    }
    timeDisplayComponents.push_back(component);
    _timeDisplays.push_back(component);
    _pushAfterDisplayChange();
    Log::Info("UnifiedTimerController: Added display component {} at index {}", component->GetNode().name,
              timeDisplayComponents.size() - 1);
}

bool UnifiedTimerController::RemoveTimeDisplay(const Ref<scene::Component>& component) {
    if (timeDisplayComponents.empty() || !component) return false;
    auto found = std::find(timeDisplayComponents.begin(), timeDisplayComponents.end(), component);
    if (found == timeDisplayComponents.end()) return false;
    if (timeDisplayComponents.size() == 1) {
        Log::Warning("UnifiedTimerController: Cannot remove the last display component");
        return false;
    }
    const size_t index = size_t(found - timeDisplayComponents.begin());
    timeDisplayComponents.erase(found);
    // The second list may be shorter until _initialize has filled it, hence the check.
    if (index < _timeDisplays.size()) _timeDisplays.erase(_timeDisplays.begin() + std::ptrdiff_t(index));
    _pushAfterDisplayChange();
    Log::Info("UnifiedTimerController: Removed display component {}", component->GetNode().name);
    return true;
}

void UnifiedTimerController::_pushAfterDisplayChange() {
    _lastDisplayedSeconds = -1;
    _updateDisplay();
    _updateTimerStateDisplay();
}

void UnifiedTimerController::SetTimerEvents(const Ref<scene::Component>& component) {
    if (!component || !_isTimerEvents(*component)) {
        Log::Error("UnifiedTimerController: Timer events component must implement ITimerEvents");
        return;
    }
    timerEventsComponent = component;
    _timerEvents = component;
    // The component missed the creation of a timer that already exists, so it is told now.
    if (_activeTimer) _tellEventsCreated();
    Log::Info("UnifiedTimerController: Timer events set to {}", [&] {
        // A reference, so that typeid names the concrete class behind it and not scene::Component.
        const scene::Component& events = *component;
        return scene::TypeName(typeid(events));
    }());
}

std::string UnifiedTimerController::GetDebugInfo() const {
    std::string text =
        fmt::format("UnifiedTimerController: Mode={} ({}), ", _activeMode, GetModeDisplayName(_activeMode));
    text += "Timer=" + (_activeTimer ? [&] { const Timer& timer = *_activeTimer; return scene::TypeName(typeid(timer)); }() : std::string("null")) + ", ";
    text += fmt::format("State={}, ", EnumName(_activeTimer ? _activeTimer->State() : TimerState::Stopped));
    text += fmt::format("AvailableModes={}, ", AvailableModeCount());
    if (timeDisplayComponents.empty()) return text + "Displays=No displays";
    std::string names;
    for (const Ref<scene::Component>& display : timeDisplayComponents) {
        if (!names.empty()) names += ", ";
        names += display ? display->GetNode().name : "null";
    }
    return text + fmt::format("Displays={} displays: [{}]", timeDisplayComponents.size(), names);
}

// The saved room.

Value::Array UnifiedTimerController::GetSaveState() const {
    float seconds = 0;
    if (auto* countdown = dynamic_cast<const CountdownTimer*>(_activeTimer.get())) {
        // The set length is saved, not what remains: 300 s with 120 left is saved as 300.
        seconds = float(countdown->ConfiguredTime().TotalSeconds());
    } else if (ICountdownInput* input = _countdown()) {
        seconds = float(input->GetConfiguredTime().TotalSeconds());
    }
    // SetSaveState reads the two by position: mode first, then seconds.
    return {Value(int32_t(_activeMode)), Value(seconds)};
}

void UnifiedTimerController::SetSaveState(const Value::Array& data) {
    if (data.size() < 2) return;
    if (!data[0].IsNumber() || !data[1].IsNumber()) {
        Log::Warning("UnifiedTimerController: Ignored a saved state that is not two numbers");
        return;
    }
    const double mode = data[0].ToDouble(), seconds = data[1].ToDouble();
    // Checked before anything changes: a saved time that is not a number would fail half-way.
    if (!std::isfinite(mode) || !std::isfinite(seconds) || std::abs(mode) > 1e6 || std::abs(seconds) > 1e9) {
        Log::Warning("UnifiedTimerController: Ignored a saved state whose numbers are not finite");
        return;
    }
    // The limits above keep both conversions in range; a fraction is cut off, so 1.9 becomes mode
    // 1.
    const int savedMode = int(mode);
    const float savedSeconds = float(seconds);
    // Before the switch, because a new countdown takes its length from the input; in another mode
    // the time waits there.
    if (savedSeconds > 0 && _basicCountdown()) SyncCountdownInputTime(savedSeconds);
    if (IsModeAvailable(savedMode) && savedMode != _activeMode) {
        _switchToMode(savedMode);
    } else if (savedSeconds > 0 && _activeMode == kModeCountdown) {
        // Without a switch no new countdown is made, so the existing one is set directly.
        if (auto* countdown = dynamic_cast<CountdownTimer*>(_activeTimer.get())) countdown->SetTime(savedSeconds);
    }
    Log::Info("{} comes back on the {} with {:.0f} s set", GetNode().name, GetModeDisplayName(_activeMode),
              savedSeconds);
}

}  // namespace atrium::timers

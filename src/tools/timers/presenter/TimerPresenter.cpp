/*
 * Runs the timer tool between a view and its timers. Commands from the view's events reach a
 * HandleCommand overload, which acts on the mode's active timer or on the players' timers and
 * raises events and notices. Update, called repeatedly from outside, rebuilds the stored view
 * state from the timers at a limited rate and RefreshView pushes it to the view. Initialize has to
 * come before Update has any effect, and after Dispose neither Initialize nor AttachView is
 * accepted. The presenter owns its timers but only borrows the view, which must outlive its
 * attachment.
 */
#include "tools/timers/presenter/TimerPresenter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "platform/base/Time.h"
#include "platform/scene/Component.h"

namespace atrium::timers {

namespace {
// Feeds only the flag that tells the view whether more players can be added: true with 9 players,
// false with 10.
constexpr int kPlayersThatFit = 10;

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}
}  // namespace

void PresenterMetrics::Reset() {
    CommandsProcessed = ViewUpdates = ActiveTimers = 0;
    AverageUpdateTime = 0;
    EstimatedMemoryUsage = 0;
    LastReset = Time::LocalNow();
}

std::string PresenterMetrics::ToString() const {
    return fmt::format("PresenterMetrics: {} commands, {} updates, ", CommandsProcessed, ViewUpdates) +
           fmt::format("{:.2f}ms avg, {} timers, {} bytes", AverageUpdateTime, ActiveTimers, EstimatedMemoryUsage);
}

// The state exists from here on, so CurrentState has something to return before Initialize. A null
// factory is accepted; it shows up as a reported error when a timer is to be made.
TimerPresenter::TimerPresenter(std::shared_ptr<ITimerFactory> factory) : _timerFactory(std::move(factory)) {
    _currentState.emplace();
    _currentState->PanelStates.ShowPanel(_currentMode);
    _metrics.LastReset = Time::LocalNow();
}

TimerPresenter::~TimerPresenter() {
    Dispose();
}

// Returns a copy, so changing the result leaves the presenter's own state alone.
std::optional<TimerViewState> TimerPresenter::CurrentState() const {
    if (!_currentState) return std::nullopt;
    return _currentState->Clone();
}

void TimerPresenter::Initialize(ITimerView* view) {
    if (_isDisposed) throw ObjectDisposedError("TimerPresenter");
    if (!view) throw std::invalid_argument("view");
    _currentView = view;
    _subscribe(*view);
    // Subscribed and with the view set, the switch can already notify it. With no timer yet, the
    // early return in SwitchToMode does not apply even if the mode is already Countdown, and this
    // call makes the first timer.
    SwitchToMode(TimerMode::Countdown);
    _isInitialized = true;
    RefreshView();
}

// Timers already made stay as they are; the new factory serves later creation and all later
// unregistering.
void TimerPresenter::SetTimerFactory(std::shared_ptr<ITimerFactory> factory) {
    if (!factory) throw std::invalid_argument("factory");
    _timerFactory = std::move(factory);
}

void TimerPresenter::AttachView(ITimerView* view) {
    if (_isDisposed) throw ObjectDisposedError("TimerPresenter");
    // The old view has to lose its handlers before it is replaced, or it would go on sending
    // commands here. A null view therefore amounts to a plain detach.
    DetachView();
    _currentView = view;
    if (view) {
        _subscribe(*view);
        RefreshView();
    }
}

// Touches the view's events, so the view must still be alive. The handlers hold a bare pointer to
// this presenter, which is why they have to go before it does.
void TimerPresenter::DetachView() {
    if (!_currentView) return;
    _unsubscribe(*_currentView);
    _currentView = nullptr;
}

// Each handler is filed under this presenter as its key, by which _unsubscribe drops it again. An
// event added here needs its line there too.
void TimerPresenter::_subscribe(ITimerView& view) {
    // Through the virtual handlers, so that a derived presenter hears the commands in its overrides.
    view.OnStartTimer().Add(this, [this](const StartTimerCommand& c) { HandleCommand(c); });
    view.OnPauseTimer().Add(this, [this](const PauseTimerCommand& c) { HandleCommand(c); });
    view.OnResetTimer().Add(this, [this](const ResetTimerCommand& c) { HandleCommand(c); });
    view.OnRecordLap().Add(this, [this](const RecordLapCommand& c) { HandleCommand(c); });
    view.OnSwitchMode().Add(this, [this](const SwitchModeCommand& c) { HandleCommand(c); });
    view.OnSetCountdownTime().Add(this, [this](const SetCountdownTimeCommand& c) { HandleCommand(c); });
    view.OnAdjustCountdownTime().Add(this, [this](const AdjustCountdownTimeCommand& c) { HandleCommand(c); });
    view.OnAddPlayer().Add(this, [this](const AddPlayerCommand& c) { HandleCommand(c); });
    view.OnRemovePlayer().Add(this, [this](const RemovePlayerCommand& c) { HandleCommand(c); });
    view.OnPlayerTimerCommand().Add(this, [this](const PlayerTimerCommand& c) { HandleCommand(c); });
    view.OnAllPlayersTimerCommand().Add(this, [this](const AllPlayersTimerCommand& c) { HandleCommand(c); });
    view.OnConfigureDisplay().Add(this, [this](const ConfigureDisplayCommand& c) { HandleCommand(c); });
}

void TimerPresenter::_unsubscribe(ITimerView& view) {
    view.OnStartTimer().RemoveAll(this);
    view.OnPauseTimer().RemoveAll(this);
    view.OnResetTimer().RemoveAll(this);
    view.OnRecordLap().RemoveAll(this);
    view.OnSwitchMode().RemoveAll(this);
    view.OnSetCountdownTime().RemoveAll(this);
    view.OnAdjustCountdownTime().RemoveAll(this);
    view.OnAddPlayer().RemoveAll(this);
    view.OnRemovePlayer().RemoveAll(this);
    view.OnPlayerTimerCommand().RemoveAll(this);
    view.OnAllPlayersTimerCommand().RemoveAll(this);
    view.OnConfigureDisplay().RemoveAll(this);
}

// Replaces the active timer even when the mode is unchanged, provided there is none yet. The
// players' timers are not touched, so they survive a visit to another mode. Without a factory the
// mode still changes, but no timer comes with it.
void TimerPresenter::SwitchToMode(TimerMode mode) {
    if (mode == _currentMode && _activeTimer) return;
    _currentMode = mode;
    DisposeCurrentTimer();
    _activeTimer = CreateTimerForMode(mode);
    // The new countdown has to be able to announce its own expiry.
    _expiryTold = false;
    if (_currentState) _currentState->PanelStates.ShowPanel(mode);
    _onModeChanged(mode);
    _notify(fmt::format("Switched to {} mode", EnumName(mode)), NotificationType::Info);
}

// Multiplayer gets a stopwatch of its own as active timer, besides those of the players. The
// return after the switch serves a mode value outside the enum.
std::unique_ptr<Timer> TimerPresenter::CreateTimerForMode(TimerMode mode) {
    if (!_timerFactory) {
        _reportError("Timer factory not available");
        return nullptr;
    }
    switch (mode) {
        case TimerMode::Countdown:
            return _timerFactory->CreateCountdownTimer(_defaultCountdownTime, "Presenter_Countdown");
        case TimerMode::CountUp: return _timerFactory->CreateLapTimer("Presenter_LapTimer");
        case TimerMode::Multiplayer: return _timerFactory->CreateStopwatchTimer("Presenter_Multiplayer");
    }
    return _timerFactory->CreateStopwatchTimer("Presenter_Default");
}

void TimerPresenter::DisposeCurrentTimer() {
    if (!_activeTimer) return;
    // The factory was given no ownership, so it must let go of the pointer before the timer is
    // destroyed.
    if (_timerFactory) _timerFactory->UnregisterTimer(_activeTimer.get());
    _activeTimer.reset();
}

void TimerPresenter::HandleCommand(const StartTimerCommand&) {
    if (!_activeTimer) return;
    _activeTimer->Start();
    ++_metrics.CommandsProcessed;
    // Raised whether or not the start took effect; listeners have to look at the state they are
    // given.
    _onTimerStateChanged(_activeTimer->State());
    // A countdown that has run out refuses to start: that is no news of a start.
    if (_activeTimer->State() == TimerState::Running) _notify("Timer started", NotificationType::Success);
}

void TimerPresenter::HandleCommand(const PauseTimerCommand&) {
    if (!_activeTimer) return;
    _activeTimer->Pause();
    ++_metrics.CommandsProcessed;
    _onTimerStateChanged(_activeTimer->State());
    _notify("Timer paused", NotificationType::Info);
}

void TimerPresenter::HandleCommand(const ResetTimerCommand&) {
    if (!_activeTimer) return;
    _activeTimer->Reset();
    ++_metrics.CommandsProcessed;
    _onTimerStateChanged(_activeTimer->State());
    _notify("Timer reset", NotificationType::Info);
}

void TimerPresenter::HandleCommand(const RecordLapCommand&) {
    // The cast gives null both without a timer and in a mode whose timer keeps no laps, so one
    // test covers the two. A lap outside a run is dropped and not counted.
    auto* lapTimer = dynamic_cast<LapTimer*>(_activeTimer.get());
    if (!lapTimer || lapTimer->State() != TimerState::Running) return;
    lapTimer->RecordLap();
    const std::vector<LapTimeData>& laps = lapTimer->LapTimes();
    if (!laps.empty()) {
        // A copy, because a handler of the event could reset or replace the timer, and the notice
        // below still needs the lap's number.
        LapTimeData last = laps.back();
        _onLapRecorded(last);
        _notify(fmt::format("Lap {} recorded", last.LapNumber), NotificationType::Success);
    }
    ++_metrics.CommandsProcessed;
}

void TimerPresenter::HandleCommand(const SwitchModeCommand& command) {
    SwitchToMode(command.TargetMode());
    ++_metrics.CommandsProcessed;
}

void TimerPresenter::HandleCommand(const SetCountdownTimeCommand& command) {
    auto* countdown = dynamic_cast<CountdownTimer*>(_activeTimer.get());
    if (!countdown) return;
    countdown->SetTime(command.Duration());
    ++_metrics.CommandsProcessed;
}

void TimerPresenter::HandleCommand(const AdjustCountdownTimeCommand& command) {
    auto* countdown = dynamic_cast<CountdownTimer*>(_activeTimer.get());
    if (!countdown) return;
    // Works from the initial time, not from what remains: 60 s with -10 gives 50 s. With -60 the
    // result is 0, so the time is left alone, though the command still counts as processed.
    TimeSpan time = countdown->InitialTime() + TimeSpan::FromSeconds(command.AdjustmentSeconds());
    if (time.TotalSeconds() > 0) countdown->SetTime(time);
    ++_metrics.CommandsProcessed;
}

// Adds the first free number to a taken name: three players called "Ann" get "Ann", "Ann_1" and
// "Ann_2". An id freed by a removal can be given out again.
std::string TimerPresenter::_makePlayerId(const std::string& name) const {
    std::string base = name.empty() ? "Player" : name;
    std::string id = base;
    for (int counter = 1; _playerTimers.contains(id); ++counter) id = fmt::format("{}_{}", base, counter);
    return id;
}

void TimerPresenter::HandleCommand(const AddPlayerCommand& command) {
    if (_currentMode != TimerMode::Multiplayer) return;
    std::string id = _makePlayerId(command.PlayerName());
    if (!_timerFactory) {
        _reportError("Timer factory not available");
        return;
    }
    // The map owns the timer and _playerIds keeps the order of adding; the two must change
    // together, here and on removal.
    _playerTimers[id] = _timerFactory->CreateStopwatchTimer("Player_" + id);
    _playerIds.push_back(id);
    _onPlayerCountChanged(int(_playerIds.size()));
    _notify("Player '" + command.PlayerName() + "' added", NotificationType::Success);
    ++_metrics.CommandsProcessed;
}

void TimerPresenter::HandleCommand(const RemovePlayerCommand& command) {
    if (_currentMode != TimerMode::Multiplayer) return;
    auto found = _playerTimers.find(command.PlayerId());
    if (found == _playerTimers.end()) return;
    // Unregistering comes first, since erasing the entry destroys the timer.
    if (_timerFactory) _timerFactory->UnregisterTimer(found->second.get());
    _playerTimers.erase(found);
    std::erase(_playerIds, command.PlayerId());
    _onPlayerCountChanged(int(_playerIds.size()));
    _notify("Player removed", NotificationType::Info);
    ++_metrics.CommandsProcessed;
}

void TimerPresenter::HandleCommand(const PlayerTimerCommand& command) {
    if (_currentMode != TimerMode::Multiplayer) return;
    auto found = _playerTimers.find(command.PlayerId());
    if (found == _playerTimers.end()) return;
    Timer& timer = *found->second;
    switch (command.Action()) {
        case PlayerTimerAction::Start: timer.Start(); break;
        case PlayerTimerAction::Pause: timer.Pause(); break;
        case PlayerTimerAction::Reset: timer.Reset(); break;
        // Pauses a running timer and starts it from any other state.
        case PlayerTimerAction::Toggle:
            if (timer.State() == TimerState::Running) {
                timer.Pause();
            } else {
                timer.Start();
            }
            break;
    }
    ++_metrics.CommandsProcessed;
}

// Looks at each timer's state by itself: if one player runs and another is paused, Toggle swaps
// the two. Start and Pause skip the timers that need no change, while Reset reaches them all.
void TimerPresenter::HandleCommand(const AllPlayersTimerCommand& command) {
    if (_currentMode != TimerMode::Multiplayer) return;
    for (auto& [id, timer] : _playerTimers) {
        bool running = timer->State() == TimerState::Running;
        switch (command.Action()) {
            case PlayerTimerAction::Start:
                if (!running) timer->Start();
                break;
            case PlayerTimerAction::Pause:
                if (running) timer->Pause();
                break;
            case PlayerTimerAction::Reset: timer->Reset(); break;
            case PlayerTimerAction::Toggle:
                if (running) {
                    timer->Pause();
                } else {
                    timer->Start();
                }
                break;
        }
    }
    _notify("All players " + Lower(EnumName(command.Action())), NotificationType::Info);
    ++_metrics.CommandsProcessed;
}

void TimerPresenter::HandleCommand(const ConfigureDisplayCommand& command) {
    _displayConfig = command.Configuration().Clone();
    if (_currentState) _currentState->DisplayConfig = _displayConfig.Clone();
    RefreshView();
    ++_metrics.CommandsProcessed;
}

// Finds the concrete class at run time and passes it to the overload for that type, so there is no
// recursion. The command classes are final, which makes the order of the tests irrelevant. A
// command without a branch ends in the error below.
void TimerPresenter::HandleCommand(const ITimerCommand& command) {
    if (auto* c = dynamic_cast<const StartTimerCommand*>(&command)) return HandleCommand(*c);
    if (auto* c = dynamic_cast<const PauseTimerCommand*>(&command)) return HandleCommand(*c);
    if (auto* c = dynamic_cast<const ResetTimerCommand*>(&command)) return HandleCommand(*c);
    if (auto* c = dynamic_cast<const RecordLapCommand*>(&command)) return HandleCommand(*c);
    if (auto* c = dynamic_cast<const SwitchModeCommand*>(&command)) return HandleCommand(*c);
    if (auto* c = dynamic_cast<const SetCountdownTimeCommand*>(&command)) return HandleCommand(*c);
    if (auto* c = dynamic_cast<const AdjustCountdownTimeCommand*>(&command)) return HandleCommand(*c);
    if (auto* c = dynamic_cast<const AddPlayerCommand*>(&command)) return HandleCommand(*c);
    if (auto* c = dynamic_cast<const RemovePlayerCommand*>(&command)) return HandleCommand(*c);
    if (auto* c = dynamic_cast<const PlayerTimerCommand*>(&command)) return HandleCommand(*c);
    if (auto* c = dynamic_cast<const AllPlayersTimerCommand*>(&command)) return HandleCommand(*c);
    if (auto* c = dynamic_cast<const ConfigureDisplayCommand*>(&command)) return HandleCommand(*c);
    _reportError("Unknown command type: " + scene::TypeName(typeid(command)));
}

void TimerPresenter::_notify(const std::string& message, NotificationType type) {
    _onNotification(message, type);
    // The view is tested after the event, because a listener may have detached it in the meantime.
    if (_currentView) _currentView->ShowNotification(message, type);
}

// Listeners get the bare message; the "Error: " prefix is for the view only.
void TimerPresenter::_reportError(const std::string& message) {
    _onError(message);
    if (_currentView) _currentView->ShowNotification("Error: " + message, NotificationType::Error);
}

void TimerPresenter::Update() {
    if (!_isInitialized || _isDisposed || !_autoUpdateEnabled) return;
    DateTime now = Time::LocalNow();
    // The first call gets through because no earlier time is stored. Later ones are dropped until
    // the interval has passed, so calling this every frame is cheap.
    if (_lastUpdateTime && now - *_lastUpdateTime < _updateInterval) return;
    Stopwatch watch;
    watch.Start();
    _rebuildViewState();
    RefreshView();
    auto milliseconds = float(watch.Seconds() * 1000);
    ++_metrics.ViewUpdates;
    // A moving average that gives the newest value half the weight: starting at 0, two updates of
    // 4 ms give 2 and then 3.
    _metrics.AverageUpdateTime = (_metrics.AverageUpdateTime + milliseconds) * 0.5f;
    // Stores the time from before the work, so the interval runs from start to start.
    _lastUpdateTime = now;
}

// Brings the stored models up to date and announces an expiry once. The display configuration is
// not rebuilt here, as the methods that change it store it themselves.
void TimerPresenter::_rebuildViewState() {
    if (!_currentState) _currentState.emplace();
    _currentState->TimerDisplay = GetTimerDisplayModel();
    _currentState->ButtonStates = GetButtonStatesModel();
    _currentState->PanelStates = GetPanelStatesModel();
    auto* countdown = dynamic_cast<CountdownTimer*>(_activeTimer.get());
    bool expired = countdown && countdown->IsExpired() && countdown->State() == TimerState::Expired;
    if (expired && !_expiryTold) {
        // Set before the event, so that a handler which leads back here does not cause a second
        // announcement. The timer pointer is not used after the event, since a handler may replace
        // the timer.
        _expiryTold = true;
        _onCountdownExpired();
        _notify("Countdown expired!", NotificationType::Timer);
    } else if (!expired && (!countdown || !countdown->IsExpired())) {
        _expiryTold = false;
    }
}

// Pushes the stored models as they are: only _rebuildViewState renews them, so a refresh outside
// Update can show the display and buttons of the last update. The part for the current mode is
// read straight from the timers.
void TimerPresenter::RefreshView() {
    if (!_currentView || !_currentState) return;
    _currentView->UpdateTimerDisplay(_currentState->TimerDisplay);
    _currentView->UpdateButtonStates(_currentState->ButtonStates);
    _currentView->UpdatePanelStates(_currentState->PanelStates);
    switch (_currentMode) {
        case TimerMode::Multiplayer: {
            int running = 0;
            // Each comparison adds 1 or 0, which counts the running timers.
            for (auto& [id, timer] : _playerTimers) running += timer->State() == TimerState::Running;
            int count = int(_playerTimers.size());
            _currentView->UpdateMultiplayerDisplay(count, running, count < kPlayersThatFit);
            break;
        }
        case TimerMode::CountUp:
            // The cast guards against a missing timer, for instance after a switch without a
            // factory; the call is then left out.
            if (auto* lapTimer = dynamic_cast<LapTimer*>(_activeTimer.get())) {
                _currentView->UpdateStopwatchDisplay(lapTimer->LapCount(), lapTimer->CurrentLapTime(),
                                                     lapTimer->State() == TimerState::Running);
            }
            break;
        case TimerMode::Countdown:
            if (auto* countdown = dynamic_cast<CountdownTimer*>(_activeTimer.get())) {
                _currentView->UpdateCountdownInput(countdown->InitialTime(), countdown->State() == TimerState::Stopped);
            }
            break;
    }
}

TimerDisplayModel TimerPresenter::GetTimerDisplayModel() const {
    TimerDisplayModel model;
    model.Mode = _currentMode;
    model.State = _activeTimer ? _activeTimer->State() : TimerState::Stopped;
    model.TimerName = _activeTimer ? _activeTimer->TimerName() : std::string();
    // Without a timer the model carries the mode, a stopped state and an empty name; the rest
    // keeps its defaults.
    if (!_activeTimer) return model;
    if (_currentMode == TimerMode::Countdown) {
        if (auto* countdown = dynamic_cast<const CountdownTimer*>(_activeTimer.get())) {
            float remaining = countdown->RemainingTime();
            double initial = countdown->InitialTime().TotalSeconds();
            model.TimeText = FormatTime(remaining);
            model.ElapsedSeconds = countdown->ElapsedTime();
            model.RemainingSeconds = remaining;
            // The share that has passed: 15 s left of 60 gives 0.75. An initial time of 0 gives 0
            // instead of a division by zero.
            model.Progress = initial > 0 ? float(1 - remaining / initial) : 0;
            // Tied to the running state, so a countdown paused at 5 s shows no warning.
            model.ShowWarning = remaining <= 10 && countdown->State() == TimerState::Running;
        }
    } else if (_currentMode == TimerMode::CountUp || _currentMode == TimerMode::Multiplayer) {
        model.TimeText = FormatTime(_activeTimer->ElapsedTime());
        model.ElapsedSeconds = _activeTimer->ElapsedTime();
        model.Progress = 0;
    }
    return model;
}

// Derives the buttons from the active timer alone, so in multiplayer they follow the mode's own
// stopwatch and not the players. The play button takes its symbol, color and hint from the state,
// so one button serves to start, pause and reset.
ButtonStatesModel TimerPresenter::GetButtonStatesModel() const {
    ButtonStatesModel model;
    ButtonState& play = model.PlayButton;
    if (!_activeTimer) {
        play = {};
    } else {
        switch (_activeTimer->State()) {
            case TimerState::Stopped:
            case TimerState::Paused: play = {"▶", true, true, ButtonColor::Primary, "Start timer"}; break;
            case TimerState::Running: play = {"⏸", true, true, ButtonColor::Warning, "Pause timer"}; break;
            case TimerState::Expired: play = {"🔄", true, true, ButtonColor::Accent, "Reset timer"}; break;
        }
    }
    // A stopped timer can be reset only if some time has elapsed on it; in any other state it
    // always can.
    bool resettable = _activeTimer && (_activeTimer->State() != TimerState::Stopped || _activeTimer->ElapsedTime() > 0);
    model.ResetButton = {"🔄", resettable, true, ButtonColor::Secondary, "Reset timer"};
    auto* lapTimer = dynamic_cast<const LapTimer*>(_activeTimer.get());
    model.LapButton = {"⏱", lapTimer && lapTimer->State() == TimerState::Running, _currentMode == TimerMode::CountUp,
                       ButtonColor::Accent, "Record lap"};
    // Uses the mode's number as the index, so the view's tabs have to stand in the order of the
    // enum.
    model.TabButtons.ActiveTabIndex = int(_currentMode);
    return model;
}

PanelStatesModel TimerPresenter::GetPanelStatesModel() const {
    PanelStatesModel model;
    model.ShowPanel(_currentMode);
    return model;
}

// Automatic adds hours from one hour on: 75 s reads "01:15" and 3675 s "01:01:15". With
// milliseconds the long form has three digits and the short one hundredths, so 75.5 s reads
// "01:15.50".
std::string TimerPresenter::FormatTime(float seconds) const {
    TimeSpan span = TimeSpan::FromSeconds(seconds);
    bool withHours = _displayConfig.Format == TimeDisplayFormat::HoursMinutesSeconds ||
                     (_displayConfig.Format == TimeDisplayFormat::Automatic && span.TotalHours() >= 1);
    if (withHours) {
        return _displayConfig.ShowMilliseconds
                   ? fmt::format("{:02}:{:02}:{:02}.{:03}", span.Hours(), span.Minutes(), span.Seconds(),
                                 span.Milliseconds())
                   : fmt::format("{:02}:{:02}:{:02}", span.Hours(), span.Minutes(), span.Seconds());
    }
    return _displayConfig.ShowMilliseconds
               ? fmt::format("{:02}:{:02}.{:02}", span.Minutes(), span.Seconds(), span.Milliseconds() / 10)
               : fmt::format("{:02}:{:02}", span.Minutes(), span.Seconds());
}

// The timer still belongs to the presenter: the pointer holds until the player is removed or the
// presenter disposed. An unknown id gives null.
Timer* TimerPresenter::PlayerTimer(const std::string& playerId) const {
    auto found = _playerTimers.find(playerId);
    return found == _playerTimers.end() ? nullptr : found->second.get();
}

void TimerPresenter::SetUpdateInterval(float intervalSeconds) {
    // Zero or a negative interval becomes 0.01 s, which caps the updates at about 100 a second.
    _updateInterval = std::max(intervalSeconds, 0.01f);
}

// Null restores the default configuration. The copy in the stored state is renewed too, so that
// CurrentState agrees with what FormatTime uses.
void TimerPresenter::SetDisplayConfiguration(const DisplayConfig* config) {
    _displayConfig = config ? config->Clone() : DisplayConfig{};
    if (_currentState) _currentState->DisplayConfig = _displayConfig.Clone();
    RefreshView();
}

std::string TimerPresenter::GetDebugInfo() const {
    return fmt::format("TimerPresenter: Mode={}, Timer={}, ", EnumName(_currentMode),
                       _activeTimer ? _activeTimer->GetDebugInfo() : std::string()) +
           fmt::format("Players={}, Metrics={}", _playerIds.size(), _metrics.ToString());
}

// Multiplayer passes without an active timer, as its players have their own; the other modes need
// one.
bool TimerPresenter::ValidateState() const {
    return _currentState && int(_currentMode) >= 0 && (_currentMode == TimerMode::Multiplayer || _activeTimer);
}

PresenterMetrics& TimerPresenter::GetMetrics() {
    // Counted when asked for, with one added for the mode's timer: three players give 4. The
    // reference returned is the live record, so the caller can reset it.
    _metrics.ActiveTimers = int(_playerTimers.size()) + 1;
    return _metrics;
}

// Detaches the view first, so that no command arrives while the timers go away, and unregisters
// each timer before destroying it. A second call does nothing, so the destructor can follow an
// explicit one.
void TimerPresenter::Dispose() {
    if (_isDisposed) return;
    DetachView();
    DisposeCurrentTimer();
    for (auto& [id, timer] : _playerTimers) {
        if (_timerFactory) _timerFactory->UnregisterTimer(timer.get());
    }
    _playerTimers.clear();
    _playerIds.clear();
    _isDisposed = true;
}

}  // namespace atrium::timers

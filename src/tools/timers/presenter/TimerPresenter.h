/*
 * Splits a timer screen into a view that draws and a presenter that holds the state. A screen
 * hands over a timer factory, calls Initialize with its view, then Update every frame and Dispose
 * at the end, as UnifiedTimerUIRefactored does. User actions come in as HandleCommand calls;
 * results go out as models for the view and as events for other listeners. The presenter owns its
 * timers but borrows the view through a raw pointer, so the view has to live as long as the
 * presenter uses it.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "tools/timers/presenter/ITimerView.h"

namespace atrium::timers {

/// Counters the presenter keeps.
struct PresenterMetrics {
    int CommandsProcessed = 0;
    int ViewUpdates = 0;
    /// Milliseconds, a running average of the view updates.
    float AverageUpdateTime = 0;
    int ActiveTimers = 0;
    /// Nothing estimates it yet.
    long EstimatedMemoryUsage = 0;
    DateTime LastReset;

    void Reset();
    std::string ToString() const;
};

/// Thrown when a presenter is used after `Dispose`.
class ObjectDisposedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The overload of HandleCommand is picked at compile time from the declared type of the argument,
// so a new kind of command needs an overload here and in each implementation.
class ITimerPresenter {
public:
    virtual ~ITimerPresenter() = default;

    virtual TimerMode CurrentMode() const = 0;
    // Borrowed, and null when there is no timer; callers test it before use.
    virtual Timer* ActiveTimer() const = 0;
    virtual std::optional<TimerViewState> CurrentState() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize(ITimerView* view) = 0;
    virtual void SetTimerFactory(std::shared_ptr<ITimerFactory> factory) = 0;
    virtual void AttachView(ITimerView* view) = 0;
    virtual void DetachView() = 0;

    virtual void HandleCommand(const StartTimerCommand& command) = 0;
    virtual void HandleCommand(const PauseTimerCommand& command) = 0;
    virtual void HandleCommand(const ResetTimerCommand& command) = 0;
    virtual void HandleCommand(const RecordLapCommand& command) = 0;
    virtual void HandleCommand(const SwitchModeCommand& command) = 0;
    virtual void HandleCommand(const SetCountdownTimeCommand& command) = 0;
    virtual void HandleCommand(const AdjustCountdownTimeCommand& command) = 0;
    virtual void HandleCommand(const AddPlayerCommand& command) = 0;
    virtual void HandleCommand(const RemovePlayerCommand& command) = 0;
    virtual void HandleCommand(const PlayerTimerCommand& command) = 0;
    virtual void HandleCommand(const AllPlayersTimerCommand& command) = 0;
    virtual void HandleCommand(const ConfigureDisplayCommand& command) = 0;
    // Takes a command that the caller knows only as an ITimerCommand, whatever object stands
    // behind the reference.
    virtual void HandleCommand(const ITimerCommand& command) = 0;

    virtual void Update() = 0;
    virtual void RefreshView() = 0;
    virtual TimerDisplayModel GetTimerDisplayModel() const = 0;
    virtual ButtonStatesModel GetButtonStatesModel() const = 0;
    virtual PanelStatesModel GetPanelStatesModel() const = 0;
    virtual void SwitchToMode(TimerMode mode) = 0;
    // The caller owns the timer it gets back; making one does not by itself say that it becomes
    // the active one.
    virtual std::unique_ptr<Timer> CreateTimerForMode(TimerMode mode) = 0;
    virtual void DisposeCurrentTimer() = 0;

    // Events are handed out by reference so that listeners can add and remove themselves. The
    // reference is good only while the presenter lives, so a listener has to leave before it lets
    // the presenter go.
    virtual Event<TimerMode>& OnModeChanged() = 0;
    virtual Event<TimerState>& OnTimerStateChanged() = 0;
    virtual Event<>& OnCountdownExpired() = 0;
    // The lap comes by reference, with no promise that it outlives the call; a listener that keeps
    // it should copy it.
    virtual Event<const LapTimeData&>& OnLapRecorded() = 0;
    virtual Event<int>& OnPlayerCountChanged() = 0;
    virtual Event<std::string>& OnError() = 0;
    virtual Event<std::string, NotificationType>& OnNotification() = 0;

    virtual void SetUpdateInterval(float intervalSeconds) = 0;
    virtual void SetAutoUpdate(bool enabled) = 0;
    virtual void SetDisplayConfiguration(const DisplayConfig* config) = 0;
    virtual std::string GetDebugInfo() const = 0;
    virtual bool ValidateState() const = 0;
    virtual PresenterMetrics& GetMetrics() = 0;
    virtual void Dispose() = 0;
};

/// The logic half of a timer screen: it owns the timer of the current mode and the players' timers, carries out the
/// commands that its view raises, and pushes what the view shows at most once per update interval.
class TimerPresenter : public Object, public ITimerPresenter {
public:
    // The factory is shared, so the screen may keep its own pointer to it and release it in any
    // order.
    explicit TimerPresenter(std::shared_ptr<ITimerFactory> factory);
    ~TimerPresenter() override;

    TimerMode CurrentMode() const override { return _currentMode; }
    // Points into _activeTimer, so it dangles once that timer is replaced or disposed. Ask again
    // after a mode change and do not store it.
    Timer* ActiveTimer() const override { return _activeTimer.get(); }
    std::optional<TimerViewState> CurrentState() const override;
    bool IsInitialized() const override { return _isInitialized; }
    void Initialize(ITimerView* view) override;
    void SetTimerFactory(std::shared_ptr<ITimerFactory> factory) override;
    void AttachView(ITimerView* view) override;
    void DetachView() override;

    void HandleCommand(const StartTimerCommand& command) override;
    void HandleCommand(const PauseTimerCommand& command) override;
    void HandleCommand(const ResetTimerCommand& command) override;
    void HandleCommand(const RecordLapCommand& command) override;
    void HandleCommand(const SwitchModeCommand& command) override;
    void HandleCommand(const SetCountdownTimeCommand& command) override;
    void HandleCommand(const AdjustCountdownTimeCommand& command) override;
    void HandleCommand(const AddPlayerCommand& command) override;
    void HandleCommand(const RemovePlayerCommand& command) override;
    void HandleCommand(const PlayerTimerCommand& command) override;
    void HandleCommand(const AllPlayersTimerCommand& command) override;
    void HandleCommand(const ConfigureDisplayCommand& command) override;
    void HandleCommand(const ITimerCommand& command) override;

    void Update() override;
    void RefreshView() override;
    TimerDisplayModel GetTimerDisplayModel() const override;
    ButtonStatesModel GetButtonStatesModel() const override;
    PanelStatesModel GetPanelStatesModel() const override;
    void SwitchToMode(TimerMode mode) override;
    std::unique_ptr<Timer> CreateTimerForMode(TimerMode mode) override;
    void DisposeCurrentTimer() override;

    Event<TimerMode>& OnModeChanged() override { return _onModeChanged; }
    Event<TimerState>& OnTimerStateChanged() override { return _onTimerStateChanged; }
    Event<>& OnCountdownExpired() override { return _onCountdownExpired; }
    Event<const LapTimeData&>& OnLapRecorded() override { return _onLapRecorded; }
    Event<int>& OnPlayerCountChanged() override { return _onPlayerCountChanged; }
    Event<std::string>& OnError() override { return _onError; }
    Event<std::string, NotificationType>& OnNotification() override { return _onNotification; }

    /// Never below 0.01 s.
    void SetUpdateInterval(float intervalSeconds) override;
    // Just sets the flag; nothing is pushed to the view from here.
    void SetAutoUpdate(bool enabled) override { _autoUpdateEnabled = enabled; }
    void SetDisplayConfiguration(const DisplayConfig* config) override;
    std::string GetDebugInfo() const override;
    bool ValidateState() const override;
    /// The live counters.
    PresenterMetrics& GetMetrics() override;
    void Dispose() override;

    /// "MM:SS" or "HH:MM:SS", by the display configuration.
    std::string FormatTime(float seconds) const;
    // The live list, not a copy. Adding or removing a player while looping over it breaks the
    // loop, so copy it first.
    const std::vector<std::string>& PlayerIds() const { return _playerIds; }
    Timer* PlayerTimer(const std::string& playerId) const;

private:
    // Needs an existing view, hence the reference; each call has to be matched by _unsubscribe on
    // the same view, or the view would go on raising commands into this object.
    void _subscribe(ITimerView& view);
    void _unsubscribe(ITimerView& view);
    void _rebuildViewState();
    void _notify(const std::string& message, NotificationType type);
    void _reportError(const std::string& message);
    std::string _makePlayerId(const std::string& name) const;

    // Not owned. Null means that no view is attached.
    ITimerView* _currentView = nullptr;
    // Declared before the timers, so at destruction the timers go first and the factory is
    // released after them.
    std::shared_ptr<ITimerFactory> _timerFactory;
    std::unique_ptr<Timer> _activeTimer;
    // CurrentMode reports Countdown even before Initialize; IsInitialized tells whether the mode
    // means anything yet.
    TimerMode _currentMode = TimerMode::Countdown;
    // Empty as long as no view state has been built, which CurrentState passes on to its callers.
    std::optional<TimerViewState> _currentState;
    PresenterMetrics _metrics;
    bool _isInitialized = false;
    bool _isDisposed = false;
    bool _autoUpdateEnabled = true;
    /// A countdown's expiry is told once, and again only after it has had time left.
    bool _expiryTold = false;
    // Seconds. At 0.1 the view gets at most ten pushes a second, even when Update is called sixty
    // times.
    float _updateInterval = 0.1f;
    // Empty stands for no update so far, so no special date is needed for it.
    std::optional<DateTime> _lastUpdateTime;
    // Owns the players' timers by id; PlayerTimer lends out raw pointers to them.
    std::map<std::string, std::unique_ptr<Timer>> _playerTimers;
    // The map walks its ids in string order, where "10" comes before "2", so any other order of
    // players has to live in this list. Code that adds or removes a player has both containers to
    // keep in step.
    std::vector<std::string> _playerIds;
    TimeSpan _defaultCountdownTime = TimeSpan::FromParts(0, 5, 0);
    // Held by value: SetDisplayConfiguration takes a pointer, but no member keeps pointing at the
    // caller's object.
    DisplayConfig _displayConfig;

    // Members are destroyed in reverse order, so the events go before the timers above. Nothing
    // that happens while a timer is destroyed there may raise them any more.
    Event<TimerMode> _onModeChanged;
    Event<TimerState> _onTimerStateChanged;
    Event<> _onCountdownExpired;
    Event<const LapTimeData&> _onLapRecorded;
    Event<int> _onPlayerCountChanged;
    Event<std::string> _onError;
    Event<std::string, NotificationType> _onNotification;
};

}  // namespace atrium::timers

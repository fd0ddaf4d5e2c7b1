/*
 * Sets the contract between the presenter and what surrounds it: a view that raises commands and
 * is told what to show, and a factory that makes timers. A command travels from a view's event to
 * the presenter, which acts on its timers and pushes models back through the Update methods.
 * Neither side needs the other's concrete type. TimerViewState bundles the pushed models, so that
 * a whole state can be copied at once.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/base/Event.h"
#include "tools/timers/core/TimerTypes.h"
#include "tools/timers/presenter/TimerCommands.h"

namespace atrium::timers {

/// What the view shows: four records, each a deep copy in a clone.
struct TimerViewState {
    TimerDisplayModel TimerDisplay;
    ButtonStatesModel ButtonStates;
    PanelStatesModel PanelStates;
    DisplayConfig DisplayConfig;

    // A member-wise copy, so it is deep only while the four records hold plain values; a shared
    // pointer put into one of them would be common to the clones.
    TimerViewState Clone() const { return *this; }
};

/// What a view offers the presenter. It raises the user's intents as commands; the presenter pushes what to show.
class ITimerView {
public:
    virtual ~ITimerView() = default;

    virtual void UpdateTimerDisplay(const TimerDisplayModel& model) = 0;
    virtual void UpdateButtonStates(const ButtonStatesModel& model) = 0;
    virtual void UpdatePanelStates(const PanelStatesModel& model) = 0;
    virtual void ShowModePanel(TimerMode mode) = 0;
    // The presenter passes the countdown's initial time here, not what remains of it, and enables
    // the input only while the countdown is stopped.
    virtual void UpdateCountdownInput(TimeSpan currentTime, bool isInputEnabled) = 0;
    virtual void UpdateStopwatchDisplay(int lapCount, float currentLapTime, bool canRecordLap) = 0;
    // Three players of whom two are running arrive as 3, 2, true; the flag turns false at ten
    // players.
    virtual void UpdateMultiplayerDisplay(int playerCount, int runningPlayerCount, bool canAddPlayers) = 0;
    virtual void ShowNotification(const std::string& message, NotificationType type = NotificationType::Info) = 0;
    virtual void TriggerVisualEffect(VisualEffectType effectType, const std::string& target = {}) = 0;
    virtual void UpdateTheme(bool isDarkMode) = 0;
    virtual void SetActive(bool active) = 0;
    virtual bool IsActive() const = 0;
    virtual std::string ViewId() const = 0;

    // Commands are passed by reference, so a handler that wants to keep one past the call should
    // copy it.
    virtual Event<const StartTimerCommand&>& OnStartTimer() = 0;
    virtual Event<const PauseTimerCommand&>& OnPauseTimer() = 0;
    virtual Event<const ResetTimerCommand&>& OnResetTimer() = 0;
    virtual Event<const RecordLapCommand&>& OnRecordLap() = 0;
    virtual Event<const SwitchModeCommand&>& OnSwitchMode() = 0;
    virtual Event<const SetCountdownTimeCommand&>& OnSetCountdownTime() = 0;
    virtual Event<const AdjustCountdownTimeCommand&>& OnAdjustCountdownTime() = 0;
    virtual Event<const AddPlayerCommand&>& OnAddPlayer() = 0;
    virtual Event<const RemovePlayerCommand&>& OnRemovePlayer() = 0;
    virtual Event<const PlayerTimerCommand&>& OnPlayerTimerCommand() = 0;
    virtual Event<const AllPlayersTimerCommand&>& OnAllPlayersTimerCommand() = 0;
    virtual Event<const ConfigureDisplayCommand&>& OnConfigureDisplay() = 0;

    virtual void Initialize(const TimerViewState* initialState) = 0;
    virtual void Dispose() = 0;
};

/// Where the presenter gets its timers; the caller owns what it gets, and the factory sees to their updates.
class ITimerFactory {
public:
    virtual ~ITimerFactory() = default;
    virtual std::unique_ptr<CountdownTimer> CreateCountdownTimer(TimeSpan duration, const std::string& name = {}) = 0;
    virtual std::unique_ptr<CountdownTimer> CreateCountdownTimer(float seconds, const std::string& name = {}) = 0;
    virtual std::unique_ptr<StopwatchTimer> CreateStopwatchTimer(const std::string& name = {}) = 0;
    virtual std::unique_ptr<LapTimer> CreateLapTimer(const std::string& name = {}) = 0;
    // Takes a bare pointer and so no ownership: a timer has to be unregistered before its owner
    // destroys it, as the presenter does.
    virtual void RegisterTimer(Timer* timer) = 0;
    virtual void UnregisterTimer(Timer* timer) = 0;
    virtual int ActiveTimerCount() const = 0;
};

/// The timers of the app's `TimerManager`, which is made on first use.
class UnityTimerFactory final : public ITimerFactory {
public:
    std::unique_ptr<CountdownTimer> CreateCountdownTimer(TimeSpan duration, const std::string& name = {}) override;
    std::unique_ptr<CountdownTimer> CreateCountdownTimer(float seconds, const std::string& name = {}) override;
    std::unique_ptr<StopwatchTimer> CreateStopwatchTimer(const std::string& name = {}) override;
    std::unique_ptr<LapTimer> CreateLapTimer(const std::string& name = {}) override;
    void RegisterTimer(Timer* timer) override;
    /// Without a manager, nothing.
    void UnregisterTimer(Timer* timer) override;
    /// 0 without a manager.
    int ActiveTimerCount() const override;
};

}  // namespace atrium::timers

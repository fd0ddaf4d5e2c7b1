#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "tools/timers/core/TimerTypes.h"
#include "tools/timers/network/INetworkTimerSync.h"
#include "world/tooling/save/SaveItems.h"

namespace atrium::timers {

class ITimeDisplayViewUnity;
class ICountdownInput;
class BasicCountdownInput;
class IStopwatchPanel;
class IMultiplayerPanel;
class ITimerEvents;

/// The room's timer tool: a countdown, a stopwatch with laps and a players page, one at a time. Every button press
/// becomes a `TimerCommand`, which the room's master executes and tells everybody; offline the tool executes it
/// itself. Its mode and countdown time are saved with the room.
class UnifiedTimerController : public scene::Component, public tooling::ISaveItem {
public:
    static constexpr int kModeCountdown = 0, kModeStopwatch = 1, kModePlayers = 2;

    /// Each must be a time display.
    std::vector<Ref<scene::Component>> timeDisplayComponents;
    /// A countdown input; mode 0 is there when it is set.
    Ref<scene::Component> countdownPanel;
    Ref<scene::Component> stopwatchPanel;
    Ref<scene::Component> multiplayerPanel;
    /// The timer events component.
    Ref<scene::Component> timerEventsComponent;
    /// Of mode i at index i.
    std::vector<Ref<scene::Node>> tabButtons;
    std::vector<Ref<scene::Node>> panelContainers;
    Ref<scene::Node> tabContainer;
    /// Starts every new timer at once.
    bool autoStart = false;
    std::vector<std::string> modeNames{"Countdown", "Stopwatch", "Players"};

    bool IsCountdownInputLocked() const;
    int ActiveMode() const { return _activeMode; }
    Timer* ActiveTimer() const { return _activeTimer.get(); }
    bool IsInitialized() const { return _isInitialized; }
    int AvailableModeCount() const;
    bool IsModeAvailable(int mode) const;
    std::string GetModeDisplayName(int mode) const;
    ITimerEvents* GetTimerEvents() const;
    int DisplayComponentCount() const { return int(timeDisplayComponents.size()); }
    INetworkTimerSync* NetworkSync() const;

    // The buttons.
    void OnPlayClicked();
    void OnPauseClicked();
    void OnResetClicked();
    void OnStopClicked();
    void OnLapClicked();
    void OnTabClicked(int modeIndex);

    /// On the master, or offline: what a command does to the local timer.
    void ExecuteCommand(TimerCommand command, int payload);
    /// What the master's state does here.
    void ApplyRemoteState(const NetworkTimerState& state, double networkTime, const NetworkSyncConfig* syncConfig);
    /// Pushes time and state to the displays, then shows the tabs and pages again.
    void RefreshUI();
    /// Remaining seconds of a countdown, elapsed seconds otherwise.
    float GetCurrentTime() const;
    /// Shows the time on the simple countdown input without telling anybody.
    void SyncCountdownInputTime(float totalSeconds);
    /// Hands the active timer to the events component, as every frame does.
    void TellEventsTimerUpdate() { _tellEventsUpdate(); }

    void SetTimeDisplays(const std::vector<Ref<scene::Component>>& components);
    void SetTimeDisplay(const Ref<scene::Component>& component);
    void AddTimeDisplay(const Ref<scene::Component>& component);
    bool RemoveTimeDisplay(const Ref<scene::Component>& component);
    void SetTimerEvents(const Ref<scene::Component>& component);

    std::string GetDebugInfo() const;

    Value::Array GetSaveState() const override;
    void SetSaveState(const Value::Array& saveStateData) override;

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void _initialize();
    void _validateWiring();
    void _routeCommand(TimerCommand command, int payload);
    void _switchToMode(int mode);
    void _releaseTimer();
    void _createTimer(int mode);
    void _resetTimer();
    void _updateDisplay();
    void _updateTimerStateDisplay();
    void _updateTabVisibility();
    void _updatePanelContainers();
    void _updateTabStates();
    void _onTimerStateChanged(TimerState state);
    /// Logs that the active timer runs, and from what time.
    void _tellStart() const;
    void _onCountdownInputChanged(TimeSpan time);
    void _pushAfterDisplayChange();

    // The pages and the events component, through their interfaces; empty where they lack them.
    std::vector<Ref<scene::Component>> _timeDisplays;
    Ref<scene::Component> _countdownInput, _basicCountdownInput, _stopwatchInput, _multiplayerInput, _timerEvents;
    ITimeDisplayViewUnity* _display(size_t index) const;
    ICountdownInput* _countdown() const;
    BasicCountdownInput* _basicCountdown() const;
    IStopwatchPanel* _stopwatch() const;
    IMultiplayerPanel* _multiplayer() const;
    void _takePageInterfaces();
    void _connectPanelEvents();
    void _assignLapTimer(bool assign);
    void _tellEventsCreated();
    void _tellEventsDestroyed();
    void _tellEventsUpdate();
    void _showPageForMode(int mode);
    void _showLapOnPanel(int lapNumber, float lapSeconds);
    void _clearLaps();
    void _updateStopwatchPanel();
    void _showOnDisplays(float seconds);
    void _showStateOnDisplays(TimerState state, float remaining, bool warning);
    bool _isDisplay(const scene::Component& component) const;
    bool _isTimerEvents(const scene::Component& component) const;
    float _countdownInputSeconds() const;
    void _showOnBasicCountdown(float seconds);
    void _labelTab(scene::Node& tab, size_t mode);

    std::unique_ptr<Timer> _activeTimer;
    int _activeMode = 0;
    bool _isInitialized = false;
    bool _removed = false;
    /// While the room's state is applied: a start that it brings is told of once it is all there.
    bool _applyingRemote = false;
    mutable Ref<scene::Component> _networkSyncComponent;
    INetworkTimerSync* _networkSync = nullptr;
    int _lastDisplayedSeconds = -1;
    TimerState _lastDisplayedState = TimerState::Stopped;
};

}  // namespace atrium::timers

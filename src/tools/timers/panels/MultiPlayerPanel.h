#pragma once

#include "platform/canvas/Controls.h"
#include "platform/canvas/ScrollView.h"
#include "platform/canvas/TextInput.h"
#include "platform/scene/Template.h"
#include "tools/timers/panels/TimerPanelBase.h"

namespace atrium::timers {

/// One player of the players page, with a stopwatch of its own.
struct PlayerTimerEntry {
    std::string PlayerName;
    /// None when the panel had no provider.
    Ref<StopwatchTimer> Timer;
    Ref<scene::Node> UIObject;
    Ref<canvas::Text> NameText, TimeText;
    Ref<canvas::Button> StartStopButton, ResetButton, RemoveButton;

    float ElapsedTime() const { return Timer ? Timer->ElapsedTime() : 0; }
    bool IsRunning() const { return Timer && Timer->State() == TimerState::Running; }

    /// What the panel made for it and gives back when the player goes.
    std::shared_ptr<StopwatchTimer> ownedTimer;
};

/// The players page: named players, each with a stopwatch and start or pause, reset and remove; controls to add,
/// remove all, start all, stop all and reset all; and who is fastest and slowest. It all stays on this client.
class MultiPlayerPanel : public TimerPanelBase<StopwatchTimer> {
public:
    Ref<scene::Node> playerListParent;
    /// Two labels (name, time) and then three buttons (start or pause, reset, remove); the first button has a label.
    scene::Template playerEntryPrefab;
    Ref<canvas::ScrollView> playerScrollRect;
    Ref<canvas::Button> addPlayerButton, removeAllPlayersButton, startAllButton, stopAllButton, resetAllButton;
    Ref<canvas::TextInput> playerNameInput;
    Ref<canvas::Text> totalPlayersText, activePlayersText, fastestPlayerText, slowestPlayerText;
    int maxPlayers = 10;
    bool autoStartNewPlayers = false;

    std::string PanelId() const override;
    StopwatchTimer* AssociatedTimer() const override;
    void AssignTimer(StopwatchTimer* timer) override;
    void RemoveTimer() override;
    void RefreshPanel() override;
    std::string GetDebugInfo() const override;

    void InitializeStandalone() override;
    void UpdateStandalone() override;
    void ResetStandalone() override;

    /// An empty name becomes "Player <n>"; a name that is taken gets " (2)", " (3)" ...
    void AddPlayer(std::string playerName);
    /// What the add button does: the name field's text, trimmed.
    void AddNewPlayer();
    void AddPlayerWithTimer(std::string playerName, StopwatchTimer* timer);
    void RemovePlayer(const PlayerTimerEntry& entry);
    void RemoveAllPlayers();
    void TogglePlayerTimer(const PlayerTimerEntry& entry);
    void ResetPlayerTimer(const PlayerTimerEntry& entry);
    void StartAllTimers();
    void StopAllTimers();
    void ResetAllTimers();
    std::vector<PlayerTimerEntry> GetPlayerEntries() const { return _playerEntries; }
    std::vector<PlayerTimerEntry> GetRunningPlayers() const;
    void SetMaxPlayers(int maxPlayers);
    void SetTimerProvider(std::shared_ptr<IPanelTimerProvider> provider);

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void _setUp();
    /// The timer manager's, unless a provider (or none) was chosen or the panel stands alone.
    void _defaultProvider();
    bool _isFull() const;
    std::string _uniqueName(const std::string& name) const;
    void _append(PlayerTimerEntry entry, const std::string& logSuffix);
    void _makeEntryObject(PlayerTimerEntry& entry);
    void _refresh(const PlayerTimerEntry& entry) const;
    void _refreshAll() const;
    void _updateButtons();
    std::array<Ref<canvas::Text>, 4> _statisticsLabels() const override;
    void _updateStatistics() override;
    PlayerTimerEntry* _find(const scene::Node* object);
    void _disposeTimer(PlayerTimerEntry& entry);

    std::vector<PlayerTimerEntry> _playerEntries;
    bool _buttonsConnected = false;
    std::shared_ptr<IPanelTimerProvider> _timerProvider;
    bool _providerChosen = false;
};

}  // namespace atrium::timers

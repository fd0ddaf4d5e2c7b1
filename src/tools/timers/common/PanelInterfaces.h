#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "tools/timers/common/TimerUiModels.h"
#include "tools/timers/core/TimerTypes.h"

namespace atrium::timers {

/// A panel that shows one kind of timer.
template <class T>
class ITimerPanel {
public:
    virtual ~ITimerPanel() = default;
    virtual std::string PanelId() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsActive() const = 0;
    virtual T* AssociatedTimer() const = 0;
    virtual void AssignTimer(T* timer) = 0;
    virtual void RemoveTimer() = 0;
    virtual void RefreshPanel() = 0;
    virtual void SetActive(bool active) = 0;
    virtual std::string GetDebugInfo() const = 0;
    virtual Event<T*>& OnTimerAssigned() = 0;
    virtual Event<>& OnTimerRemoved() = 0;
};

/// Where a panel gets its timers and gives them back. The caller owns what it gets.
class IPanelTimerProvider {
public:
    virtual ~IPanelTimerProvider() = default;
    virtual std::unique_ptr<CountdownTimer> CreateCountdownTimer(TimeSpan initialTime,
                                                                 const std::string& name = {}) = 0;
    virtual std::unique_ptr<StopwatchTimer> CreateStopwatchTimer(const std::string& name = {}) = 0;
    virtual std::unique_ptr<LapTimer> CreateLapTimer(const std::string& name = {}) = 0;
    /// Forgets the timer; it is neither stopped nor reset.
    virtual void DisposeTimer(Timer* timer) = 0;
    virtual std::vector<Ref<Timer>> GetActiveTimers() const = 0;
};

/// A panel that can also run on its own demonstration data, without the timer manager's timers.
class IStandalonePanel {
public:
    virtual ~IStandalonePanel() = default;
    virtual bool SupportsStandaloneMode() const = 0;
    virtual void InitializeStandalone() = 0;
    /// Called by the owner once a frame while the panel stands alone.
    virtual void UpdateStandalone() = 0;
    virtual void ResetStandalone() = 0;
};

/// A panel whose settings are read and replaced as one object. No panel has needed it yet.
class IPanelConfiguration {
public:
    virtual ~IPanelConfiguration() = default;
    virtual void ApplyConfiguration(const std::shared_ptr<void>& config) = 0;
    virtual std::shared_ptr<void> GetConfiguration() const = 0;
    virtual void ResetConfiguration() = 0;
};

/// A players page that reports players by number.
class IMultiplayerPanel {
public:
    virtual ~IMultiplayerPanel() = default;
    virtual int AddPlayer(const std::string& playerName) = 0;
    virtual void RemovePlayer(int playerId) = 0;
    virtual const std::vector<PlayerInfo>& GetPlayers() const = 0;
    virtual void UpdatePlayer(int playerId, const std::string& newName) = 0;
    virtual void StartPlayerTimer(int playerId) = 0;
    virtual void StopPlayerTimer(int playerId) = 0;
    virtual void ResetPlayerTimer(int playerId) = 0;
    virtual void StartAllTimers() = 0;
    virtual void StopAllTimers() = 0;
    virtual void ResetAllTimers() = 0;
    virtual void UpdatePlayerTime(int playerId, float elapsedTime) = 0;
    virtual void SetPlayerPosition(int playerId, int position) = 0;
    virtual void HighlightPlayer(int playerId, bool highlight) = 0;
    virtual void SetCanAddPlayers(bool canAdd) = 0;
    virtual void SetMaxPlayers(int maxPlayers) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void RefreshDisplay() = 0;
    virtual Event<std::string>& OnAddPlayerRequested() = 0;
    virtual Event<int>& OnRemovePlayerRequested() = 0;
    virtual Event<int>& OnPlayerStartRequested() = 0;
    virtual Event<int>& OnPlayerStopRequested() = 0;
    virtual Event<>& OnStartAllRequested() = 0;
    virtual Event<>& OnStopAllRequested() = 0;
    virtual Event<>& OnResetAllRequested() = 0;
    virtual int PlayerCount() const = 0;
    virtual int RunningPlayerCount() const = 0;
    virtual int FinishedPlayerCount() const = 0;
    virtual bool CanAddPlayers() const = 0;
    virtual int MaxPlayers() const = 0;
    virtual bool IsVisible() const = 0;
};

/// A stopwatch page that the room's timer tool drives.
class IStopwatchPanel {
public:
    virtual ~IStopwatchPanel() = default;
    virtual void DisplayLap(int lapNumber, float lapTime) = 0;
    virtual void ClearLaps() = 0;
    virtual int GetLapCount() const = 0;
    virtual void UpdateCurrentLapTime(float currentLapTime) = 0;
    virtual void SetLapRecordingEnabled(bool enabled) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void RefreshDisplay() = 0;
    virtual Event<>& OnLapRequested() = 0;
    virtual Event<>& OnClearLapsRequested() = 0;
    virtual bool IsVisible() const = 0;
    virtual bool IsLapRecordingEnabled() const = 0;
    virtual bool HasLaps() const = 0;
};

/// Timers that no manager updates: their time follows the clock, but nothing detects their expiry.
class MockPanelTimerProvider final : public IPanelTimerProvider {
public:
    std::unique_ptr<CountdownTimer> CreateCountdownTimer(TimeSpan initialTime, const std::string& name = {}) override;
    std::unique_ptr<StopwatchTimer> CreateStopwatchTimer(const std::string& name = {}) override;
    std::unique_ptr<LapTimer> CreateLapTimer(const std::string& name = {}) override;
    void DisposeTimer(Timer* timer) override;
    std::vector<Ref<Timer>> GetActiveTimers() const override;

private:
    std::vector<Ref<Timer>> _activeTimers;
};

/// The timers of the app's `TimerManager`, which is made on first use.
class UnityPanelTimerProvider final : public IPanelTimerProvider {
public:
    std::unique_ptr<CountdownTimer> CreateCountdownTimer(TimeSpan initialTime, const std::string& name = {}) override;
    std::unique_ptr<StopwatchTimer> CreateStopwatchTimer(const std::string& name = {}) override;
    std::unique_ptr<LapTimer> CreateLapTimer(const std::string& name = {}) override;
    /// Unregisters it; it is not stopped.
    void DisposeTimer(Timer* timer) override;
    std::vector<Ref<Timer>> GetActiveTimers() const override;
};

}  // namespace atrium::timers

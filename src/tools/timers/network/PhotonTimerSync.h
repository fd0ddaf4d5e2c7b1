#pragma once

#include <memory>

#include "platform/base/Value.h"
#include "tools/timers/network/INetworkTimerSync.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::timers {

class UnifiedTimerController;
class DebugOverlay;

/// Keeps one timer tool in step for the room. Only the master executes commands, and it tells the others its
/// timer's state, more often as a countdown nears its end and for a while after somebody joins. The others send
/// their commands to the master and follow its states. Every event names the tool's view, so that several tools
/// share a room.
class PhotonTimerSync : public room::RoomBehaviour, public INetworkTimerSync {
public:
    /// The tool it keeps in step; else the one on its own node.
    Ref<UnifiedTimerController> timerController;
    NetworkSyncConfig syncConfig;
    float warningThreshold = 30;
    float criticalThreshold = 10;
    float finalThreshold = 5;
    /// Shows the sync's status over the screen.
    bool showDebugInfo = false;

    PhotonTimerSync();
    ~PhotonTimerSync() override;

    bool HasAuthority() const override;
    bool IsNetworkActive() const override;
    NetworkTimerState CurrentNetworkState() const override { return _currentNetworkState; }
    float CurrentSendRate() const override { return _currentSendRate; }
    bool IsWaitingForSync() const override { return _isWaitingForSync; }
    void Initialize(scene::Component* timerComponent) override;
    void StartSync() override;
    void StopSync() override;
    void ForceNetworkUpdate() override;
    void ApplyNetworkState(const NetworkTimerState& state, double networkTime) override;
    NetworkTimerState GetLocalState() const override;
    void SetSendRate(float sendRate) override { _currentSendRate = sendRate; }
    void HandleAuthorityChange(bool becomeAuthority) override;
    void SendCommand(TimerCommand command, int payload) override;
    void Configure(const NetworkSyncConfig& config) override { syncConfig = config; }
    std::string GetNetworkDebugInfo() const override;

    NetworkTimerPhase CurrentPhase() const { return _currentPhase; }
    bool IsInterpolating() const { return _isInterpolating; }
    bool IsBoosting() const;
    /// The lines of the debug overlay.
    std::vector<std::string> GetDebugOverlayLines() const;

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnEvent(const relay::RoomEvent& event) override;
    void OnJoinedRoom() override;
    void OnPlayerEnteredRoom(relay::Player& player) override;

    Task<> _networkLoop();
    void _tick();
    void _broadcast(const NetworkTimerState& state);
    void _receiveCommand(const relay::RoomEvent& event);
    void _receiveState(const relay::RoomEvent& event);
    void _updateInterpolation();
    void _triggerLateJoinerBoost();
    int _viewId() const;
    float _now() const;
    bool _isDebugging() const { return syncConfig.enableDebugLogging || showDebugInfo; }
    void _debug(std::string_view message) const;

    Ref<relay::View> _cachedPhotonView;
    Value _broadcastPayload;
    NetworkTimerState _currentNetworkState;
    NetworkTimerState _lastSentState;
    NetworkTimerPhase _currentPhase = NetworkTimerPhase::Inactive;
    NetworkTimerPhase _lastPhase = NetworkTimerPhase::Inactive;
    float _lastSendTime = 0;
    float _currentSendRate = 0.5f;
    double _lastReceivedNetworkTime = 0;
    bool _forceNextUpdate = false;
    bool _isWaitingForSync = true;
    bool _hasApplied = false;
    float _lateJoinerBoostEndTime = 0;
    float _interpolationStartTime = 0;
    float _interpolationDuration = 0;
    NetworkTimerState _interpolationStartState;
    NetworkTimerState _interpolationTargetState;
    bool _isInterpolating = false;
    bool _loopRunning = false;
    std::unique_ptr<DebugOverlay> _overlay;
};

}  // namespace atrium::timers

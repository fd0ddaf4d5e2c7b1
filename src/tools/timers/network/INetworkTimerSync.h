#pragma once

#include <string>

#include "tools/timers/network/NetworkTimerState.h"

namespace atrium::scene {
class Component;
}

namespace atrium::timers {

/// A timer tool's link to the room: the master executes commands and tells the others its timer's state.
class INetworkTimerSync {
public:
    virtual ~INetworkTimerSync() = default;

    /// This client is the room's master.
    virtual bool HasAuthority() const = 0;
    /// Connected, in a room, and with a view to address.
    virtual bool IsNetworkActive() const = 0;
    /// The last state applied from the room; all zero before the first.
    virtual NetworkTimerState CurrentNetworkState() const = 0;
    virtual float CurrentSendRate() const = 0;
    /// Not the master, and no state applied yet.
    virtual bool IsWaitingForSync() const = 0;
    virtual void Initialize(scene::Component* timerComponent) = 0;
    virtual void StartSync() = 0;
    virtual void StopSync() = 0;
    /// On the master: broadcast at the next opportunity.
    virtual void ForceNetworkUpdate() = 0;
    virtual void ApplyNetworkState(const NetworkTimerState& state, double networkTime) = 0;
    virtual NetworkTimerState GetLocalState() const = 0;
    virtual void SetSendRate(float sendRate) = 0;
    virtual void HandleAuthorityChange(bool becomeAuthority) = 0;
    /// Executes on the master, or sends to it.
    virtual void SendCommand(TimerCommand command, int payload) = 0;
    virtual void Configure(const NetworkSyncConfig& config) = 0;
    virtual std::string GetNetworkDebugInfo() const = 0;
};

}  // namespace atrium::timers

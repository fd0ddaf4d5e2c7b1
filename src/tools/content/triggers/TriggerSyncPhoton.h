#pragma once

#include <vector>

#include "world/room/sync/RoomBehaviour.h"

namespace atrium::content {

/// Carries a trigger's count, state and users inside to the other clients, and tells the master of arrivals and
/// departures.
class ITriggerSync {
public:
    enum class Targets { All = 0, AllBuffered = 1, Others = 2, OthersBuffered = 3, Specific = 4 };

    virtual ~ITriggerSync() = default;
    /// (player count, trigger state, actor numbers inside).
    Event<int, int, const std::vector<int>&> OnTriggerChanged;
    /// An actor number, raised on the master only.
    Event<int> OnPlayerJoined, OnPlayerLeft;

    /// To `player` alone when one is given; otherwise to `targets`. Nothing is sent offline or without a view id.
    virtual void Send_TriggerOnChanged(int playerCount, int triggerState, const std::vector<int>& activePlayers,
                                       const relay::Player* player, Targets targets) = 0;
    virtual void Receive_TriggerOnChanged(int playerCount, int triggerState, std::vector<int> activePlayers) = 0;
};

/// The sync layer that a trigger adds to the node of its network view.
class TriggerSyncPhoton final : public room::RoomBehaviour, public ITriggerSync {
public:
    static relay::Target TargetOf(Targets targets);

    void Send_TriggerOnChanged(int playerCount, int triggerState, const std::vector<int>& activePlayers,
                               const relay::Player* player, Targets targets) override;
    void Receive_TriggerOnChanged(int playerCount, int triggerState, std::vector<int> activePlayers) override;

private:
    void OnCreate() override;
    void OnPlayerEnteredRoom(relay::Player& player) override;
    void OnPlayerLeftRoom(relay::Player& player) override;
};

}  // namespace atrium::content

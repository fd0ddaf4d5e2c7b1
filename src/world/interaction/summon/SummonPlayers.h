#pragma once

#include "platform/relay/RelayEvents.h"
#include "platform/toolkit/point/DestinationSource.h"

namespace atrium::interaction {

/// On the rig: calls everybody else to stand in a row before the user, and follows when another user calls.
class SummonPlayers : public toolkit::DestinationSource {
public:
    /// How far ahead the row is.
    float SpawnDistance = 1;

    void Summon();

private:
    void OnEnable() override;
    void OnDisable() override;
    void _onEvent(const relay::RoomEvent& event);
};

}  // namespace atrium::interaction

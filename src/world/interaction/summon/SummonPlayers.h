#pragma once

#include "platform/relay/RelayEvents.h"
#include "platform/toolkit/point/DestinationSource.h"

namespace atrium::interaction {

/// On the rig: calls everybody else to stand in a row before the user, and follows when another user calls.
class SummonPlayers : public toolkit::DestinationSource {
public:
    /// How far ahead the row is.
    float SpawnDistance = 1;
    /// Shown only while there is someone to call and the user looks straight at it, so that it is not hit by chance.
    Ref<scene::Node> control;

    void Summon();

private:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;
    void _onEvent(const relay::RoomEvent& event);
};

/// With its button on the inside of that hand's wrist.
SummonPlayers& AddSummoning(scene::Node& rig, scene::Node& rightHand);

}  // namespace atrium::interaction

#include "world/interaction/summon/SummonPlayers.h"

#include "foundation/model/wire/Vocabulary.h"
#include "platform/base/Text.h"
#include "platform/relay/Client.h"
#include "platform/relay/WireValue.h"
#include "platform/toolkit/rig/Rig.h"

namespace atrium::interaction {

using model::PhotonEvents::VRTK_SummonPlayersEvent;

namespace {

constexpr float kSpacing = 0.5f;

}  // namespace

void SummonPlayers::OnEnable() {
    DestinationSource::OnEnable();
    relay::RelayEvents::Current().OnEvent.Add(this, &SummonPlayers::_onEvent);
}

void SummonPlayers::OnDisable() {
    relay::RelayEvents::Current().RemoveAll(this);
    DestinationSource::OnDisable();
}

void SummonPlayers::Summon() {
    relay::Client& client = relay::Client::Current();
    if (!client.InRoom()) return;
    const scene::Node& head = *toolkit::Rig::Head();
    Vec3 place = head.Position() + head.Forward() * SpawnDistance;
    for (const Ref<relay::Player>& player : client.CurrentRoom()->OtherPlayers()) {
        if (player->IsInactive()) continue;
        place.y = toolkit::Rig::PlayArea()->Position().y;
        client.Raise(VRTK_SummonPlayersEvent, relay::Pack(place, ToEuler(head.Rotation()).y),
                     {.receivers = relay::Receivers::Listed, .actors = {player->ActorNumber()}});
        place -= head.Right() * kSpacing;
    }
}

void SummonPlayers::_onEvent(const relay::RoomEvent& event) {
    if (event.code != VRTK_SummonPlayersEvent) return;
    try {
        const auto position = relay::FromWire<Vec3>(event.data.At(0));
        const float yaw = relay::FromWire<float>(event.data.At(1)) + 180;
        Log::Info("Do teleport forced by {} position:{} rotation:{}", event.info.senderActor, FormatVector(position),
                  yaw);
        Choose({.target = GetNode().Parent(), .position = position, .rotation = Euler(0, yaw, 0)});
    } catch (const ValueError& error) {
        Log::Warning("Dropped a summons from actor {}: {}", event.info.senderActor, error.what());
    }
}

}  // namespace atrium::interaction

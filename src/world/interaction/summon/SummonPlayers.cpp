/*
 * Sends each other active player in the room a place and a heading, and turns such an event, when
 * received, into a teleport of the own rig. `Summon` is the sending side, run by the wrist button,
 * and `_onEvent` the receiving one, which listens only while the component is enabled. Both must
 * agree on the payload: the position first, then the caller's yaw in degrees.
 */
#include "world/interaction/summon/SummonPlayers.h"

#include "foundation/model/wire/Vocabulary.h"
#include "platform/base/App.h"
#include "platform/base/Text.h"
#include "platform/relay/Client.h"
#include "platform/relay/WireValue.h"
#include "platform/toolkit/rig/Rig.h"
#include "world/interaction/buttons/Build.h"
#include "world/room/Connection.h"

namespace atrium::interaction {

using model::PhotonEvents::VRTK_SummonPlayersEvent;

namespace {

constexpr float kSpacing = 0.5f;
constexpr float kFacingDegrees = 25;

}  // namespace

void SummonPlayers::OnEnable() {
    DestinationSource::OnEnable();
    relay::RelayEvents::Current().OnEvent.Add(this, &SummonPlayers::_onEvent);
}

void SummonPlayers::OnDisable() {
    relay::RelayEvents::Current().RemoveAll(this);
    DestinationSource::OnDisable();
}

void SummonPlayers::OnUpdate() {
    const Ref<scene::Node> head = toolkit::Rig::Head();
    if (!control || !head) return;
    // The line of sight must run along both the button's forward and the head's, each within 25
    // degrees, so turning only the wrist or only the head is not enough.
    const Vec3 sight = control->Position() - head->Position();
    control->SetActive(Angle(sight, control->Forward()) < kFacingDegrees &&
                       Angle(sight, head->Forward()) < kFacingDegrees && room::Connection::ActivePlayerCount() > 1);
}

void SummonPlayers::Summon() {
    relay::Client& client = relay::Client::Current();
    if (!client.InRoom()) return;
    const bool isDebugBuild = App::Current().Options().isDebugBuild;
    if (isDebugBuild) Log::Info("Summon");
    const scene::Node& head = *toolkit::Rig::Head();
    // The gaze is not levelled, so looking down draws the row closer: at 60 degrees down it starts
    // 0.5 m ahead instead of 1 m.
    Vec3 place = head.Position() + head.Forward() * SpawnDistance;
    for (const Ref<relay::Player>& player : client.CurrentRoom()->OtherPlayers()) {
        if (player->IsInactive()) continue;
        // Set anew for each player, since a tilted head gives the sideways step below a vertical
        // part.
        place.y = toolkit::Rig::PlayArea()->Position().y;
        if (isDebugBuild) Log::Info("Send event to player:{} Position:{}", player->UserId(), FormatVector(place));
        client.Raise(VRTK_SummonPlayersEvent, relay::Pack(place, ToEuler(head.Rotation()).y),
                     {.receivers = relay::Receivers::Listed, .actors = {player->ActorNumber()}});
        // The row grows to the caller's left: 0, 0.5, then 1 m. Inactive players are skipped
        // before this step and leave no gap.
        place -= head.Right() * kSpacing;
    }
}

void SummonPlayers::_onEvent(const relay::RoomEvent& event) {
    if (event.code != VRTK_SummonPlayersEvent) return;
    try {
        const auto position = relay::FromWire<Vec3>(event.data.At(0));
        // Half a turn makes the summoned user face the caller: a caller's yaw of 90 becomes 270.
        const float yaw = relay::FromWire<float>(event.data.At(1)) + 180;
        Log::Info("Do teleport forced by {} position:{} rotation:{}", event.info.senderActor, FormatVector(position),
                  yaw);
        Choose({.target = GetNode().Parent(), .position = position, .rotation = Euler(0, yaw, 0)});
    } catch (const ValueError& error) {
        Log::Warning("Dropped a summons from actor {}: {}", event.info.senderActor, error.what());
    }
}

SummonPlayers& AddSummoning(scene::Node& rig, scene::Node& rightHand) {
    auto& summoning = rig.Add<SummonPlayers>();
    scene::Node& wrist = rightHand.AddChild("SummonControl", {-0.035f, 0, -0.13f}, Euler(0, 90, 0));
    const ButtonLook look{.label = "Gather", .icon = "account-multiple", .size = {0.1f, 0.036f}, .round = true};
    interaction::AddButton(wrist, "Summon", look).OnClick.Add(&summoning, &SummonPlayers::Summon);
    // Hidden until `OnUpdate` shows it. That runs on the rig and not on this node, so it goes on
    // while the button is inactive.
    wrist.SetActive(false);
    summoning.control = wrist;
    return summoning;
}

}  // namespace atrium::interaction

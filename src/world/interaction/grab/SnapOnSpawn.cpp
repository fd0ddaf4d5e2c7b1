/*
 * Places a freshly spawned tool at a hand and makes that hand grab it. At start, a networked
 * view's spawn data goes to SetConfig, which picks the side and decides whether this user should
 * grab; SnapHand then poses the node and forces the grab.
 */
#include "world/interaction/grab/SnapOnSpawn.h"

#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/grab/Hold.h"

namespace atrium::interaction {

void SnapOnSpawn::SetConfig(const Value::Array& data) {
    relay::Client& client = relay::Client::Current();
    try {
        // Read first because `at` throws on an array of fewer than three entries, which also
        // covers the unchecked reads of entries 0 and 1 below.
        _isLeft = FromValue<bool>(data.at(2));
        bool isMine = uint8_t(FromValue<int>(data[0])) == client.Me().ActorNumber();
        // Outside a lobby or room there is no other user, so the actor number does not matter.
        if (FromValue<bool>(data[1]) && (isMine || !(client.InLobby() || client.InRoom()))) SnapHand();
    } catch (const std::exception& error) {
        Log::Error("Bad spawn data for {}: {}", GetNode().name, error.what());
    }
}

void SnapOnSpawn::SnapHand() {
    scene::Node& target = grabGameObject ? *grabGameObject : GetNode();
    auto thing = target.Get<toolkit::Interactable>();
    auto grabber = toolkit::Rig::OnHand<toolkit::Grabber>(_isLeft ? xr::Side::Left : xr::Side::Right);
    if (!thing || !grabber) return;
    // A hand that let go before the tool came, as when the master answers late, does not close on it.
    const auto buttons = grabber->Get<toolkit::ControllerButtons>();
    if (thing->holdToGrab && buttons && !buttons->IsPressed(grabber->button)) return;

    toolkit::Hold& hold = thing->GetHold();
    Ref<scene::Node> handle = _isLeft ? hold.leftHandle : hold.rightHandle;
    Pose offset = handle ? handle->LocalPose() : Pose();
    GetNode().SetWorldPose({grabber->GetNode().Position() - offset.position,
                            Euler(ToEuler(GetNode().Rotation()) - ToEuler(offset.rotation))});
    // Precision grab is off only during the forced grab; the hold's own setting comes back right
    // after.
    _hasPrecisionGrab = std::exchange(hold.precisionGrab, false);
    thing->isGrabbable = true;
    grabber->AttemptGrab(target);
    hold.precisionGrab = _hasPrecisionGrab;
}

void SnapOnSpawn::OnStart() {
    Ref<relay::View> view = relay::View::Of(*this);
    if (view && view->IsNetworked() && view->SpawnData().size() > 1) SetConfig(view->SpawnData());
}

}  // namespace atrium::interaction

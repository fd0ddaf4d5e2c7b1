/*
 * Moves a rig's head and hands to their tracked poses, and finds the rig that counts. An enabled
 * rig joins a shared list and listens to the tracking's updates until it is disabled. The lookups
 * of the play area, head and hands go through the last rig in that list.
 */
#include "platform/toolkit/rig/Rig.h"

#include "platform/toolkit/rig/Controller.h"
#include "platform/xr/Tracking.h"

namespace atrium::toolkit {
namespace {

struct EnabledRigs {
    std::vector<Ref<Rig>> rigs;
};

void PlaceHand(Node& hand, const xr::ControllerState& controller, const xr::HandState& bare) {
    if (controller.isTracked) {
        // A tracked controller goes before a bare hand. The position is the grip's but the
        // rotation is the aim's, which makes the hand's forward the pointing direction.
        hand.SetLocalPose({controller.gripPose.position, controller.aimPose.rotation});
    } else if (bare.isTracked && bare[xr::Joint::Palm].isValid) {
        hand.SetLocalPose(bare[xr::Joint::Palm].pose);
    }
}

}  // namespace

Ref<Rig> Rig::Current() {
    const auto& rigs = Slot<EnabledRigs>().rigs;
    return rigs.empty() ? Ref<Rig>() : rigs.back();
}

Ref<Node> Rig::PlayArea() {
    Ref<Rig> rig = Current();
    return rig ? &rig->GetNode() : nullptr;
}

Ref<Node> Rig::Head() {
    Ref<Rig> rig = Current();
    return rig ? rig->head : nullptr;
}

Ref<Node> Rig::Hand(Side side) {
    Ref<Rig> rig = Current();
    if (!rig) return {};
    return side == Side::Left ? rig->leftHand : rig->rightHand;
}

std::optional<Side> Rig::SideOf(Ref<Node> node) {
    Ref<Controller> controller = node ? node->GetInParents<Controller>(scene::Search::All) : nullptr;
    return controller ? std::optional(controller->side) : std::nullopt;
}

void Rig::OnEnable() {
    Slot<EnabledRigs>().rigs.emplace_back(this);
    xr::Tracking::Current().OnUpdated.Add(this, &Rig::_follow);
    // Places the parts at once, without waiting for the next tracking update.
    _follow();
}

void Rig::OnDisable() {
    // Removes this rig wherever it stands: of A and B, disabling B makes A current again, and
    // disabling A changes nothing for B.
    std::erase(Slot<EnabledRigs>().rigs, this);
    xr::Tracking::Current().OnUpdated.Remove(this, &Rig::_follow);
}

void Rig::_follow() {
    const xr::TrackingState& state = xr::Tracking::Current().Now();
    if (head && state.isHeadTracked) head->SetLocalPose(state.head);
    if (leftHand) PlaceHand(*leftHand, state.controllers.left, state.hands.left);
    if (rightHand) PlaceHand(*rightHand, state.controllers.right, state.hands.right);
}

}  // namespace atrium::toolkit

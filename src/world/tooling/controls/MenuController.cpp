/*
 * While the button is held, OnUpdate looks up the target and its menu again each frame and colours
 * the ray by the outcome, so the last lookup before release decides what OnButtonUp toggles.
 * LocateTargetObject also sets `_remote`, which later picks both the place and the facing of the
 * menu.
 */
#include "world/tooling/controls/MenuController.h"

#include <algorithm>

#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/rig/BasicRig.h"
#include "platform/toolkit/rig/Rig.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/slots/ToolGroup.h"

namespace atrium::tooling {

using scene::Node;

namespace {

constexpr Color kLightGrey{0.75f, 0.75f, 0.75f, 0.35f}, kLightOrange{0.8039216f, 0.40784314f, 0.2784314f, 0.5f};
/// As seen from the left hand.
constexpr Vec3 kLocalPosOffset{0.1f, 0, -0.1f}, kRemotePosOffset{0, 0, 0.125f};
constexpr float kRayWidth = 0.0075f, kTrackingLossDelay = 0.1f, kItemSize = 0.03f, kRetreatStep = 0.1f;
constexpr int kMaxRetreats = 4;

}  // namespace

void MenuController::OnUpdate() {
    const xr::Tracking& tracking = xr::Tracking::Current();
    const bool isTracked = Require<toolkit::Controller>()->IsTracked();
    const bool wasHeld = std::exchange(_isHeld, isTracked && tracking.IsPressed(side, xr::Button::Secondary));
    if (_isHeld) {
        _menu = FindMenu(LocateTargetObject());
        ray->startColor = ray->endColor = _menu ? kLightOrange : kLightGrey;
    } else if (wasHeld && isTracked) {
        OnButtonUp();
    } else if (wasHeld) {
        // Losing tracking ends the hold too, but the toggle waits for kTrackingLossDelay and then
        // acts on the menu found last. `_isHeld` is already false by now, so one hold comes here
        // once.
        CallAfter("OnButtonUp", kTrackingLossDelay, {this, &MenuController::OnButtonUp});
    }
}

Ref<Node> MenuController::LocateTargetObject() {
    const auto held = Require<toolkit::Grabber>()->Grabbed();
    _remote = !held;
    ray->SetEnabled(_remote);
    if (held) return held->GetNode();
    const Ray aim{GetNode().PointToWorld(toolkit::Controller::kFingertip), GetNode().Forward()};
    const auto hit = physics::Raycast(aim, maxDetectionDistance, {raycastLayerMask});
    ray->points = {aim.origin, hit ? hit->point : aim.At(maxDetectionDistance)};
    return hit ? &hit->collider->GetNode() : nullptr;
}

Ref<widgets::IMenu> MenuController::FindMenu(Ref<Node> target) {
    const Ref<room::ToolInstance> tool = target ? target->GetInParents<room::ToolInstance>() : nullptr;
    // A tool that carries a ToolGroup itself gets no menu here, even if one sits among its
    // children.
    if (!tool || tool->Get<ToolGroup>()) return {};
    const auto menu = tool->GetNode().GetInChildren<widgets::IMenu>(scene::Search::All);
    return menu && menu->IsRemoteMenu() ? menu : nullptr;
}

void MenuController::OnButtonUp() {
    ray->SetEnabled(false);
    if (_menu) {
        const Pose hand = GetNode().WorldPose(), head = toolkit::Rig::Head()->WorldPose();
        const Pose between{Lerp(hand.position, head.position, 0.33f), Slerp(hand.rotation, head.rotation, 0.5f)};
        _menu->ToggleMenu(_remote, FindDisplayPosition(), _remote ? between : head);
    }
    // Cleared last, because FindDisplayPosition leads to IsObscured, which reads the item counts
    // from `_menu`.
    _menu = {};
}

Vec3 MenuController::FindDisplayPosition() const {
    if (_remote) return GetNode().PointToWorld(kRemotePosOffset);
    // The right hand mirrors x, so 0.1 becomes -0.1.
    Vec3 wish = GetNode().PointToWorld(kLocalPosOffset * Vec3(side == xr::Side::Right ? -1 : 1, 1, 1));
    const Vec3 toHead = Normalized(toolkit::Rig::Head()->Position() - GetNode().Position());
    // Each blocked try steps towards the head, by at most 4 * 0.1 = 0.4 in all. The place reached
    // by the fourth step is used without another test.
    for (int i = 0; i < kMaxRetreats && IsObscured(wish); ++i) wish += toHead * kRetreatStep;
    return wish;
}

bool MenuController::IsObscured(Vec3 desiredPosition) const {
    // The check on `perRow` avoids a division by zero. Eight items at four per row give 8 / 4 + 1
    // = 3 rows, hence a height of 0.09 and a depth of 0.12.
    const int perRow = _menu->ItemsPerRow(), rows = (perRow > 0 ? _menu->NumberOfMenuItems() / perRow : 0) + 1;
    const float height = float(rows) * kItemSize, depth = float(perRow) * kItemSize;
    const physics::Box space{desiredPosition + Vec3(0, height, depth) / 2.f, {kItemSize / 2, height, depth}};
    // Fingertips don't count, or the user's own hand could block the menu's place.
    return std::ranges::any_of(physics::Overlap(space, {raycastLayerMask}),
                               [](const auto& collider) { return collider->GetNode().tag != toolkit::kFingertipTag; });
}

void AddMenuController(Node& hand, xr::Side side) {
    hand.Add<MenuController>([&](MenuController& controller) {
        controller.side = side;
        controller.ray = hand.AddChild("MenuRay").Add<graphics::LineRenderer>();
        controller.ray->SetWidth(kRayWidth);
        controller.ray->SetEnabled(false);
    });
}

}  // namespace atrium::tooling

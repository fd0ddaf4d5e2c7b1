/*
 * Moves the rig's play area, up and down on a stored offset and across the floor on a glide. The
 * two movers share one rule: the area's height is the ground height plus `YOffset`. The height
 * controller therefore moves the area by differences, and the walker subtracts `CurrentOffset()`
 * before it looks for ground and adds only the change in ground height back.
 */
#include "world/interaction/locomotion/CameraYController.h"

#include "platform/base/Log.h"
#include "platform/physics/Queries.h"
#include "platform/toolkit/rig/Rig.h"
#include "world/interaction/input/XRInput.h"
#include "world/interaction/rig/CameraRigSpawnPoint.h"

namespace atrium::interaction {

using toolkit::Rig;
using xr::Side;

namespace {

constexpr float DeadZone = 0.3f, MinOffsetChange = 0.01f, GroundCastBuffer = 0.1f;

void Raise(float height) {
    if (Ref<scene::Node> area = Rig::PlayArea()) area->SetPosition(area->Position() + kUp * height);
}

// The sum is capped at length 1, so pushing both sticks forward walks no faster than one: (0, 1) +
// (0, 1) becomes (0, 1).
Vec2 PressedSticks() {
    Vec2 sum;
    for (auto hand : {XRInput::Controller::LController, XRInput::Controller::RController}) {
        if (XRInput::Get(XRInput::Button::Thumbstick, hand)) sum += XRInput::Get(XRInput::Axis2D::Thumbstick, hand);
    }
    return glm::length(sum) > 1 ? Normalized(sum) : sum;
}

}  // namespace

// `YOffset` already holds this height, so `_moveTo(YOffset)` would move by 0; the whole offset is
// raised again on the newly placed area.
void CameraYController::ApplyOffsetAfterTeleport() {
    if (std::abs(YOffset) > MinOffsetChange) Raise(YOffset);
}

void CameraYController::OnCreate() {
    GetInstance() = this;
    CameraRigSpawnPoint::OnSpawned().Add(this, &CameraYController::ApplyOffsetAfterTeleport);
}

void CameraYController::OnUpdate() {
    for (Side side : {Side::Left, Side::Right}) _steer(side);
}

void CameraYController::_steer(Side side) {
    XRInput::Controller hand = XRInput::MaskOf(side);
    // Taken out at once, so each early return below drops the remainder.
    float pending = std::exchange(_pending[side], 0);
    if (!XRInput::Get(XRInput::Button::IndexTrigger, hand)) return;
    if (XRInput::GetButtonDown(XRInput::Button::Thumbstick, hand)) return ResetHeight();

    float push = XRInput::Get(XRInput::Axis2D::Thumbstick, hand).y;
    if (std::abs(push) <= DeadZone) return;
    // At a speed of 0.5 and 0.01 s a frame, a full push gives 0.005 a frame, so the first move
    // comes on the third frame, with 0.015.
    pending += push * adjustmentSpeed * Time::Delta();
    if (std::abs(pending) > MinOffsetChange) return _moveTo(Clamp(YOffset + pending, minHeight, maxHeight));
    _pending[side] = pending;
}

void CameraYController::_moveTo(float offset) {
    Raise(offset - std::exchange(YOffset, offset));
}

void CameraWalkController::OnCreate() {
    Instance() = this;
}

void CameraWalkController::OnEnable() {
    if (Rig::PlayArea()) return;
    Log::Error("CameraWalkController: PlayArea not found!");
    SetEnabled(false);
}

void CameraWalkController::OnUpdate() {
    if (Instance() != this) return;
    Ref<scene::Node> area = Rig::PlayArea(), head = Rig::Head();
    Vec2 input = PressedSticks();
    if (!area || !head || glm::length(input) <= DeadZone) return;

    // Looking straight up or down leaves no way ahead on the floor.
    auto flat = [](Vec3 direction) {
        Vec3 level = ProjectOnPlane(direction, kUp);
        return Length(level) < 1e-5f ? Vec3() : Normalized(level);
    };
    Vec3 forward = flat(head->Forward()), right = flat(head->Right());
    Vec3 step = (forward * input.y + right * input.x) * walkSpeed * Time::Delta();
    // An area at 1.5 with an offset of 0.5 stands on ground at 1.
    float ground = area->Position().y - CameraYController::CurrentOffset();
    Vec3 probe = head->Position() + step;
    probe.y = ground + maxStepHeight + GroundCastBuffer;
    auto floor = physics::Raycast({probe, -kUp}, maxStepHeight + GroundCastBuffer + groundCastDistance,
                                  {walkableLayers, physics::Triggers::Ignore});
    // No floor in reach, or one too high to step on, cancels the whole step, so the user stops at
    // a deep drop.
    if (!floor || floor->point.y > ground + maxStepHeight) return;

    step.y = MoveTowards(ground, floor->point.y, groundSnapSpeed * Time::Delta()) - ground;
    area->SetPosition(area->Position() + step);
}

}  // namespace atrium::interaction

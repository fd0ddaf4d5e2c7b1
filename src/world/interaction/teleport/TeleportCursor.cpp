/*
 * Turns the teleport cursor with the head and the controller, and gives the play area the same
 * turn when the user teleports. Reset stores two head yaws: one relative to the play area, from
 * which later head turns are measured, and one in the world, to which the cursor adds the turn.
 * OnLateUpdate shows that turn and _rotatePlayArea applies it. The rotation event raised there
 * leads back to Reset a moment later.
 */
#include "world/interaction/teleport/TeleportCursor.h"

#include "platform/toolkit/point/TeleportSpot.h"
#include "world/interaction/rig/XRRig.h"

namespace atrium::interaction {

using toolkit::Rig;

namespace {

/// In degrees from straight up. Near either pole, a roll cannot be told from a yaw.
constexpr float kSteepestUp = 20, kFadeFrom = 140, kSteepestDown = 160;
constexpr float kFollowRate = 5, kResetDelay = 0.1f;

float YawOf(const scene::Node& node) {
    return ToEuler(node.Rotation()).y;
}

float RelativeHeadYaw() {
    // Taken against the play area, so that turning the area does not count as a turn of the head.
    return DeltaAngle(YawOf(*Rig::PlayArea()), YawOf(*Rig::Head()));
}

float Response(float angle, float deadzone, float range) {
    // The logarithm makes the turn rise fastest just past the deadzone. A head turn of 32.5
    // degrees gives (32.5 - 5) / 55 = 0.5, and log2(1.5) * 90 is about 53 degrees, before the
    // multiplier.
    const float share = Clamp01((std::abs(angle) - deadzone) / range);
    return std::copysign(std::log(1 + share) / std::log(TeleportCursor::LOGBase) * TeleportCursor::MaxRotationAngle,
                         angle);
}

}  // namespace

void TeleportCursor::Reset() {
    if (!Rig::Head()) return;
    _initialHeadYaw = RelativeHeadYaw();
    _initialWorldHeadYaw = YawOf(*Rig::Head());
    _isFirstFrame = true;
}

void TeleportCursor::OnEnable() {
    Reset();
    LocomotionCallbacks::Current().OnPlayerTeleportEnded.Add(this, &TeleportCursor::_resetSoon);
    LocomotionCallbacks::Current().OnPlayerRotationEnded.Add(this, &TeleportCursor::_resetSoon);
}

void TeleportCursor::OnLateUpdate() {
    if (!_controller) return;
    Quat target = Euler(0, _initialWorldHeadYaw + _turn(), 0);
    // The first frame after a Reset jumps straight to the target instead of gliding from the old
    // heading.
    _shownRotation =
        std::exchange(_isFirstFrame, false) ? target : Lerp(_shownRotation, target, kFollowRate * Time::Delta());
    GetNode().SetRotation(_shownRotation);
}

void TeleportCursor::OnDisable() {
    LocomotionCallbacks::Current().OnPlayerTeleportEnded.RemoveAll(this);
    LocomotionCallbacks::Current().OnPlayerRotationEnded.RemoveAll(this);
}

void TeleportCursor::_resetSoon(Pose) {
    CallAfter("Reset", kResetDelay, {this, &TeleportCursor::Reset});
}

float TeleportCursor::_turn() const {
    if (!_controller || !Rig::Head()) return 0;
    float head = Response(DeltaAngle(_initialHeadYaw, RelativeHeadYaw()), HeadDeadzone, MaxHeadYaw - HeadDeadzone);
    float foot = -Response(DeltaAngle(0, ToEuler(_controller->Rotation()).z), ControllerDeadzone, MaxRotationAngle);
    float pitch = Angle(Rig::PlayArea()->Up(), _controller->Forward());
    // Pointing steeply down fades the roll out: at 150 degrees its weight is (160 - 150) / 20 =
    // 0.5.
    float weight = pitch <= kSteepestUp ? 0 : Clamp01((kSteepestDown - pitch) / (kSteepestDown - kFadeFrom));
    return Clamp(HeadsetMultiplier * head + ControllerMultiplier * foot * weight, -MaxRotationAngle, MaxRotationAngle);
}

void TeleportCursor::_rotatePlayArea() {
    Ref<toolkit::TeleportSpot> spot = toolkit::TeleportSpot::Occupied();
    if (!Rig::Head() || (spot && spot->facing != toolkit::TeleportSpot::Facing::Unchanged)) return;
    // Turning about the head keeps the user's eyes in place while the heading changes.
    Rig::PlayArea()->RotateAround(Rig::Head()->Position(), kUp, _turn());
    LocomotionCallbacks::Current().OnPlayerRotationEnded(Rig::PlayArea()->WorldPose());
}

}  // namespace atrium::interaction

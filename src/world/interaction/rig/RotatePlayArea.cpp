/*
 * Turns and shifts the play area from stick and keypad input. It waits for the rig, then handles
 * at most one turn per update, with steps as a second choice in debug mode. Two flags hold back
 * further input, and delayed tasks clear them.
 */
#include "world/interaction/rig/RotatePlayArea.h"

#include "platform/scene/Tween.h"
#include "platform/toolkit/rig/Rig.h"
#include "platform/xr/Input.h"
#include "world/interaction/input/XRInput.h"
#include "world/interaction/rig/XRRig.h"

namespace atrium::interaction {

using toolkit::Rig;

namespace {

constexpr float kTurnDegrees = 45;
constexpr float kStepLength = 0.25f, kStepSeconds = 0.25f;

}  // namespace

Task<> RotatePlayArea::_findRig() {
    co_await Until([] { return bool(Rig::Head()); });
    _playAreaTransform = Rig::PlayArea();
    _headsetTransform = Rig::Head();
}

void RotatePlayArea::OnUpdate() {
    using enum XRInput::Button;
    constexpr auto kBoth = XRInput::Controller::BothControllers;
    // While the stick itself is pressed in, neither turns nor steps are taken.
    if (XRInput::Get(Thumbstick, kBoth)) return;

    const xr::Input& keys = xr::Input::Current();
    // Returning here makes left win over right, and keeps a turn and a step out of the same
    // update.
    if (XRInput::GetButtonDown(ThumbstickLeft, kBoth) || keys.WasPressed(xr::Key::Keypad4)) return _rotate(-1);
    if (XRInput::GetButtonDown(ThumbstickRight, kBoth) || keys.WasPressed(xr::Key::Keypad6)) return _rotate(1);

    if (!_isDebugMode || _isMoveCoolDown || XRInput::Get(IndexTrigger, kBoth)) return;
    if (XRInput::GetButtonDown(ThumbstickUp, kBoth)) MoveSmallStep(1);
    if (XRInput::GetButtonDown(ThumbstickDown, kBoth)) MoveSmallStep(-1);
}

void RotatePlayArea::_rotate(float direction) {
    if (!_headsetTransform || !_playAreaTransform || _isRotateCoolDown) return;
    // Only steps are held back, so another turn may follow at once.
    _isMoveCoolDown = true;
    scene::Node& area = *_playAreaTransform;
    LocomotionCallbacks::Current().OnPlayerRotationStarted(area.WorldPose());
    // The head is the pivot, so the user turns on the spot even when standing away from the area's
    // centre.
    area.RotateAround(_headsetTransform->Position(), kUp, direction * kTurnDegrees);
    LocomotionCallbacks::Current().OnPlayerRotationEnded(area.WorldPose());
    // An older timer would end the new cool-down early: with turns at 0 s and 0.2 s, steps would
    // be free at 0.3 s instead of 0.5 s.
    _resetMove.Cancel();
    _resetMove = _resetAfterCoolDown(false);
}

void RotatePlayArea::MoveSmallStep(float direction) {
    if (!_headsetTransform || !_playAreaTransform) return;
    _isRotateCoolDown = _isMoveCoolDown = true;
    // Flattened, so that looking up or down does not move the area vertically.
    Vec3 ahead = Normalized(ProjectOnPlane(_headsetTransform->Forward(), kUp));
    // The tween takes 0.25 s and the cool-down 0.3 s, so a step is over before the next input can
    // move the area.
    TweenPosition(*_playAreaTransform, _playAreaTransform->Position() + ahead * direction * kStepLength, kStepSeconds);
    for (Task<>* pending : {&_resetRotate, &_resetMove}) pending->Cancel();
    _resetRotate = _resetAfterCoolDown(true);
    _resetMove = _resetAfterCoolDown(false);
}

Task<> RotatePlayArea::_resetAfterCoolDown(bool rotate) {
    co_await Seconds(LocomotionCoolDown);
    rotate ? ResetRotateCoolDown() : ResetMoveCoolDown();
}

}  // namespace atrium::interaction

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

void RotatePlayArea::OnUpdate() {
    using enum XRInput::Button;
    constexpr auto kBoth = XRInput::Controller::BothControllers;
    if (!Rig::Head() || XRInput::Get(Thumbstick, kBoth)) return;

    const xr::Input& keys = xr::Input::Current();
    if (XRInput::GetButtonDown(ThumbstickLeft, kBoth) || keys.WasPressed(xr::Key::Keypad4)) return _rotate(-1);
    if (XRInput::GetButtonDown(ThumbstickRight, kBoth) || keys.WasPressed(xr::Key::Keypad6)) return _rotate(1);

    if (!_isDebugMode || Time::Now() < _nextStep || XRInput::Get(IndexTrigger, kBoth)) return;
    if (XRInput::GetButtonDown(ThumbstickUp, kBoth)) _moveSmallStep(1);
    if (XRInput::GetButtonDown(ThumbstickDown, kBoth)) _moveSmallStep(-1);
}

void RotatePlayArea::_rotate(float direction) {
    if (Time::Now() < _nextTurn) return;
    _nextStep = Time::Now() + LocomotionCoolDown;
    scene::Node& area = *Rig::PlayArea();
    LocomotionCallbacks::Current().OnPlayerRotationStarted(area.WorldPose());
    area.RotateAround(Rig::Head()->Position(), kUp, direction * kTurnDegrees);
    LocomotionCallbacks::Current().OnPlayerRotationEnded(area.WorldPose());
}

void RotatePlayArea::_moveSmallStep(float direction) {
    _nextTurn = _nextStep = Time::Now() + LocomotionCoolDown;
    Vec3 ahead = Normalized(ProjectOnPlane(Rig::Head()->Forward(), kUp));
    TweenPosition(*Rig::PlayArea(), Rig::PlayArea()->Position() + ahead * direction * kStepLength, kStepSeconds);
}

}  // namespace atrium::interaction

/*
 * Poses one hand's joints from a motion controller: the wrist follows the rig's hand, and the
 * fingers follow buttons, triggers, stick and grabs. UpdatePose loads the pose definitions when it
 * has none, places the wrist, picks the definition that suits what is held, and then either sets a
 * fixed grab pose or lets _followController choose finger poses from the controller's state.
 * _apply and _blend turn those poses into joint rotations, for a hand of 26 joints or for another
 * layout with its own bend axis. The grab state, the chosen definition and the thumb's pose carry
 * over from call to call.
 */
#include "people/avatar/providers/AvatarHandPoseProviderController.h"

#include "foundation/core/device/Devices.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/scene/Resources.h"
#include "platform/xr/Input.h"
#include "world/interaction/rig/ControllerManager.h"
#include "world/interaction/rig/XRRig.h"

namespace atrium::avatar {

using interaction::FingerPose;
using interaction::HandPoseDefinition;
using interaction::XRInput;
using Button = XRInput::Button;
using Touch = XRInput::Touch;

namespace {

constexpr float kSmoothRate = 15, kCurlFrom = 0.2f;

Quat RadianEuler(float x, float y, float z) {
    return Euler(x * kRadToDeg, y * kRadToDeg, z * kRadToDeg);
}

template <class Flag>
bool Has(uint32_t bits, Flag flag) {
    return bits & uint32_t(flag);
}

FingerPose Mix(const FingerPose& a, const FingerPose& b, float t) {
    return {a.fingerRoot + (b.fingerRoot - a.fingerRoot) * t, a.joint2 + (b.joint2 - a.joint2) * t,
            a.joint3 + (b.joint3 - a.joint3) * t};
}

std::shared_ptr<const HandPoseDefinition> Load(std::string_view name) {
    return scene::LoadResource<const HandPoseDefinition>(name);
}

}  // namespace

// Only the turns about the up and forward axes take the sign, so that one definition can be
// mirrored between hands, while the bend about the right axis stays the same.
Quat AvatarHandPoseProviderController::_rootRotation(const std::vector<JointPose>& joints, const FingerPose& p) const {
    const float s = _sign(joints);
    return AngleAxis(s * p.fingerRoot.y, kUp) * AngleAxis(p.fingerRoot.x, kRight) *
           AngleAxis(s * p.fingerRoot.z, kForward);
}

// Set writes the pose at once. Smooth goes part of the remaining way in each call: with a Delta of
// 0.02 the weight is 0.02 * 15 = 0.3. Finger indices beyond the array are skipped.
void AvatarHandPoseProviderController::_apply(std::vector<JointPose>& joints, const Finger& finger,
                                              const FingerPose& pose, Apply how) const {
    const Vec3 bend = _isTwentySixJoints(joints) ? kRight : kForward;
    const Quat targets[3] = {_rootRotation(joints, pose), AngleAxis(pose.joint2, bend), AngleAxis(pose.joint3, bend)};
    for (int i = 0; i < 3; ++i) {
        if (size_t(finger[i]) >= joints.size()) continue;
        Quat& rotation = joints[finger[i]].Rotation;
        rotation = how == Apply::Set ? targets[i] : Slerp(rotation, targets[i], Time::Delta() * kSmoothRate);
    }
}

// Writes the mix of two poses directly, without smoothing over time, so the finger keeps step with
// the input behind `weight`. The root is blended as a rotation, the two outer joints as plain
// angles.
void AvatarHandPoseProviderController::_blend(std::vector<JointPose>& joints, const Finger& finger, const FingerPose& a,
                                              const FingerPose& b, float weight) const {
    const Vec3 bend = _isTwentySixJoints(joints) ? kRight : kForward;
    weight = Clamp01(weight);
    const Quat targets[3] = {Slerp(_rootRotation(joints, a), _rootRotation(joints, b), weight),
                             AngleAxis(Lerp(a.joint2, b.joint2, weight), bend),
                             AngleAxis(Lerp(a.joint3, b.joint3, weight), bend)};
    for (int i = 0; i < 3; ++i) {
        if (size_t(finger[i]) < joints.size()) joints[finger[i]].Rotation = targets[i];
    }
}

FingerPose AvatarHandPoseProviderController::_stickBlend(const HandPoseDefinition& d, Vec2 stick) const {
    // Maps the stick from -1..1 to 0..1. The left hand's x is flipped, so its stick at x = -1
    // gives u = 1 and uses the right-hand corners. A centred stick gives 0.5 and 0.5, the mean of
    // all four corners.
    const float u = Clamp01(((_isLeft() ? -stick.x : stick.x) + 1) / 2), v = Clamp01((stick.y + 1) / 2);
    return Mix(Mix(d.stickBottomLeft.press, d.stickBottomRight.press, u),
               Mix(d.stickTopLeft.press, d.stickTopRight.press, u), v);
}

// Returns false when the main definition is missing; `_definition` then stays empty, and the next
// UpdatePose tries again. A missing default grab pose does not fail here, since UpdatePose falls
// back to `_definition`.
bool AvatarHandPoseProviderController::_loadDefinitions(std::vector<JointPose>& joints) {
    if (session::SessionManager::IsDebug()) Log::Info("AvatarHandPoseProviderController: Init pose");
    _defaultGrabDefinition = Load("DefaultGrabPose");
    if (!_isTwentySixJoints(joints)) {
        _definition = Load("Oculus Touch with Controller");
    } else {
        // The three joints that each finger bends. The index finger has joints 6 to 10, of which
        // 6, its base, and 10, its tip, are left alone; the thumb bends from its base, 2.
        _thumbJoints = {2, 3, 4};
        _indexJoints = {7, 8, 9};
        _middleJoints = {12, 13, 14};
        _ringJoints = {17, 18, 19};
        _pinkyJoints = {22, 23, 24};
        const bool isPico = core::Devices::DeviceManufacturer() == core::ManufacturerEnum::Pico;
        _definition = Load(isPico ? "Pico4OpenXR" : "DefaultMetaRestPose");
        if (_definition) {
            positionOffset = _definition->handPositionOffset;
            rotationOffset = _definition->handRotationOffset;
        }
    }
    if (!_definition) {
        Log::Error("AvatarHandPoseProviderController: Definition not found");
        return false;
    }
    SetRestPoses(joints, *_definition);
    return true;
}

// Sets the finger indices itself, so it does not rely on _loadDefinitions having run. The thumb
// rests as on the centred stick, the index finger as on the trigger and the middle finger as on
// the grip.
void AvatarHandPoseProviderController::SetRestPoses(std::vector<JointPose>& joints, const HandPoseDefinition& d) {
    if (_isTwentySixJoints(joints)) {
        _thumbJoints = {2, 3, 4};
        _indexJoints = {7, 8, 9};
        _middleJoints = {12, 13, 14};
        _ringJoints = {17, 18, 19};
        _pinkyJoints = {22, 23, 24};
    }
    _apply(joints, _thumbJoints, d.stickCenter.rest, Apply::Set);
    _apply(joints, _indexJoints, d.trigger.rest, Apply::Set);
    _apply(joints, _middleJoints, d.grip.rest, Apply::Set);
    _apply(joints, _ringJoints, d.ringFinger.rest, Apply::Set);
    _apply(joints, _pinkyJoints, d.pinkyFinger.rest, Apply::Set);
}

// Apart from the rest poses set on loading, the joints stay as they were when there is no rig, the
// controller is not tracked or the rig's hand has no position yet.
void AvatarHandPoseProviderController::UpdatePose(std::vector<JointPose>& joints) {
    if (joints.empty()) return;
    if (!_definition && !_loadDefinitions(joints)) return;

    const float s = _isLeft() ? -1 : 1;
    Quat wristTurn;
    Vec3 wristShift;
    if (!_isTwentySixJoints(joints)) {
        wristTurn = _isLeft() ? RadianEuler(2.83284378f, -1.57847583f, 0.190537766f)
                              : RadianEuler(-0.308748752f, 1.57847583f, 0.190537587f);
        wristShift = _isLeft() ? Vec3{-0.100030899f, 0.0562070198f, -0.0312422793f}
                               : Vec3{0.0999969393f, -0.0561386868f, 0.0313003324f};
    } else {
        // One offset serves both hands: mirroring flips the rotation's y and z and the position's
        // x.
        wristTurn = Euler(rotationOffset.x, s * rotationOffset.y, s * rotationOffset.z);
        wristShift = {s * positionOffset.x, positionOffset.y, positionOffset.z};
    }
    _controller = _isLeft() ? XRInput::Controller::LController : XRInput::Controller::RController;

    const auto rig = interaction::XRRig::Instance();
    if (!rig) return;
    const xr::Side side = _isLeft() ? xr::Side::Left : xr::Side::Right;
    const Pose rigHand = _isLeft() ? rig->LeftHandPose : rig->RightHandPose;
    const XRInput::ControllerState& state = XRInput::ControllerOn(side).currentState;
    isTracked = state.IsConnected && state.IsTracked;
    // The limit is a squared length, so a hand within 0.01 of the origin counts as not placed.
    if (!isTracked || SquaredLength(rigHand.position) <= 1e-4f) return;

    // The offset turns with the rotation that the wrist held before, so a hand that appears settles a frame later.
    joints[0].Position = rigHand.position + joints[0].Rotation * wristShift;
    joints[0].Rotation = rigHand.rotation * wristTurn;

    // The definition is chosen when a grab starts and again when it ends. While a grab lasts no
    // branch runs, so the choice holds even if the held object's grab pose changes.
    const bool grabbing = interaction::ControllerManager::IsGrabbing(side);
    if (!_isGrabbing && !grabbing) {
        currentDefinition = _definition;
    } else if (!_isGrabbing && grabbing) {
        _isGrabbing = true;
        const Ref<scene::Node> held = interaction::ControllerManager::GrabbedObject(side);
        const auto pose = held ? held->Get<interaction::VRTK_OvrGrabPose>() : nullptr;
        if (pose && pose->overrideGrabPose) {
            _overrideGrabDefinition = pose->overrideGrabPose;
            _isOverrideDynamic = pose->dynamicPose;
            currentDefinition = _overrideGrabDefinition;
        } else {
            _overrideGrabDefinition.reset();
            _isOverrideDynamic = false;
            currentDefinition = _defaultGrabDefinition;
        }
    } else if (_isGrabbing && !grabbing) {
        _isGrabbing = false;
        _overrideGrabDefinition.reset();
        _isOverrideDynamic = false;
        currentDefinition = _definition;
    }
    // Covers a default grab pose that did not load. `_definition` is set by now, so
    // _followController can dereference the result.
    if (!currentDefinition) currentDefinition = _definition;

    // A fixed override ignores buttons and triggers and returns early. A dynamic one goes on to
    // _followController, which reads its poses as `currentDefinition`.
    if (_isGrabbing && _overrideGrabDefinition && !_isOverrideDynamic) {
        const HandPoseDefinition& o = *_overrideGrabDefinition;
        if (_isTwentySixJoints(joints)) {
            // The wrist was placed anew above, so this offset does not pile up from frame to
            // frame. It is turned by the rotation from before the override's own turn, so it must
            // come first.
            joints[0].Position +=
                joints[0].Rotation * Vec3{s * o.handPositionOffset.x, o.handPositionOffset.y, o.handPositionOffset.z};
            joints[0].Rotation = joints[0].Rotation *
                                 Euler(o.handRotationOffset.x, s * o.handRotationOffset.y, s * o.handRotationOffset.z);
        }
        _apply(joints, _thumbJoints, o.stickCenter.rest, Apply::Set);
        _apply(joints, _indexJoints, o.trigger.rest, Apply::Set);
        _apply(joints, _middleJoints, o.grip.rest, Apply::Smooth);
        _apply(joints, _ringJoints, o.ringFinger.rest, Apply::Set);
        _apply(joints, _pinkyJoints, o.pinkyFinger.rest, Apply::Set);
        return;
    }
    _followController(joints, state);
}

void AvatarHandPoseProviderController::_followController(std::vector<JointPose>& joints,
                                                         const XRInput::ControllerState& state) {
    const HandPoseDefinition& d = *currentDefinition;
    const uint32_t pressed = state.Buttons, touched = state.Touches;
    const bool oneTouched = Has(touched, Touch::One), onePressed = Has(pressed, Button::One);
    const bool twoTouched = Has(touched, Touch::Two), twoPressed = Has(pressed, Button::Two);
    const bool stickTouched = Has(touched, Touch::Thumbstick) || xr::Input::Current().IsHeld(xr::Key::Space);
    // Button Two outranks One, and either outranks the stick: with One pressed and Two only
    // touched, the thumb takes buttonB.touch. With nothing touched or pressed it goes to
    // buttonA.rest.
    if (oneTouched && !onePressed && !twoTouched && !twoPressed) {
        _currentThumbPose = d.buttonA.touch;
    } else if (onePressed && !twoTouched && !twoPressed) {
        _currentThumbPose = d.buttonA.press;
    } else if (twoTouched && !twoPressed) {
        _currentThumbPose = d.buttonB.touch;
    } else if (twoPressed) {
        _currentThumbPose = d.buttonB.press;
    } else if (stickTouched) {
        _currentThumbPose = _stickBlend(d, state.Thumbstick);
    } else if (!(oneTouched || twoTouched || Has(touched, Touch::Thumbstick))) {
        _currentThumbPose = d.buttonA.rest;
    }

    if (Has(touched, Touch::IndexTrigger)) {
        _blend(joints, _indexJoints, d.trigger.touch, d.trigger.press, state.IndexTrigger);
    } else if (state.IndexTriggerCurl < kCurlFrom) {
        _apply(joints, _indexJoints, d.trigger.rest, Apply::Smooth);
    } else {
        // Stretches the curl above 0.2 over the whole blend from rest to touch: a curl of 0.6
        // gives 0.4 / 0.8 = 0.5. It starts at rest, so the target does not jump at the threshold.
        _blend(joints, _indexJoints, d.trigger.rest, d.trigger.touch, (state.IndexTriggerCurl - kCurlFrom) / 0.8f);
    }
    // The thumb's choice switches at once between poses, and smoothing here turns the jump into a
    // movement.
    _apply(joints, _thumbJoints, _currentThumbPose, Apply::Smooth);
    if (Has(touched, Touch::HandTrigger)) {
        // Only the middle finger follows how far the grip is pulled. The ring and little fingers
        // ease to their pressed pose as soon as the grip is touched.
        _blend(joints, _middleJoints, d.grip.touch, d.grip.press, state.HandTrigger);
        _apply(joints, _ringJoints, d.ringFinger.press, Apply::Smooth);
        _apply(joints, _pinkyJoints, d.pinkyFinger.press, Apply::Smooth);
    } else {
        _apply(joints, _middleJoints, d.grip.rest, Apply::Smooth);
        _apply(joints, _ringJoints, d.ringFinger.rest, Apply::Smooth);
        _apply(joints, _pinkyJoints, d.pinkyFinger.rest, Apply::Smooth);
    }
}

}  // namespace atrium::avatar

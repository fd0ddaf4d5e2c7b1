#include "platform/toolkit/desktop/DesktopControl.h"

#include <algorithm>

#include "platform/graphics/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Queries.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/desktop/ControlsHint.h"
#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/grab/Hold.h"
#include "platform/toolkit/grab/SecondGrip.h"
#include "platform/toolkit/grab/Toucher.h"
#include "platform/xr/Input.h"
#include "platform/xr/SimulatedHeadset.h"

namespace atrium::toolkit {
namespace {

using xr::Key;

constexpr float kMaxPitch = 85;
constexpr float kBodyRadius = 0.22f;
/// What is lower than this is stepped onto.
constexpr float kStepHeight = 0.35f;
constexpr float kMaxDrop = 3;
constexpr physics::Filter kSolid{physics::kDefaultRayLayers & ~scene::MaskOf(scene::layer::kPlayer) &
                                     ~scene::MaskOf(scene::layer::kLocalAvatar) & ~scene::MaskOf(scene::layer::kTool),
                                 physics::Triggers::Ignore};
constexpr float kIdleHandEasing = 14;
/// How far from the origin of what it scales the other hand holds on, at first and at most, and how much further out
/// each notch of the wheel moves it.
constexpr float kLeastSpread = 0.02f, kMostSpread = 3;
constexpr float kSpreadPerNotch = 1.15f;
/// A frame that comes late walks and turns no further than one of this length: a tap of a key must not carry the
/// user metres on when the frames are slow.
constexpr float kLongestStride = 1.f / 3;

/// The left hand across the view, its back to the eyes; high enough that the watch's menu, which opens below it,
/// stays clear of the bar of controls.
Pose WristPose() {
    return {{0.03f, -0.03f, 0.4f}, LookRotation({1, 0.15f, 0.1f}, -kForward)};
}

std::optional<float> GroundAt(Vec3 feet) {
    auto ground = physics::Raycast({feet + kUp * kStepHeight, -kUp}, kStepHeight + kMaxDrop, kSolid);
    return ground ? std::optional(ground->point.y) : std::nullopt;
}

/// The normal of a wall or of furniture that a step runs into. What moves, or is carried, stops nobody.
std::optional<Vec3> Obstacle(Vec3 feet, Vec3 step) {
    std::array<physics::Hit, 8> hits;
    for (float height : {kStepHeight + kBodyRadius, 3 * kStepHeight}) {
        size_t count = physics::SphereCastAll({feet + kUp * height, step}, kBodyRadius, hits, 2 * Length(step), kSolid);
        for (const physics::Hit& hit : std::span(hits).first(count)) {
            Ref<Interactable> thing = Interactable::Of(*hit.collider);
            if (!thing || !thing->IsGrabbed()) return Normalized(ProjectOnPlane(hit.normal, kUp));
        }
    }
    return {};
}

}  // namespace

void DesktopControl::OnEnable() {
    auto* headset = dynamic_cast<xr::SimulatedHeadset*>(FindPort<xr::IHeadset>());
    if (!headset || !headset->facts.isDesktop) return;
    _headset = headset;
    _headset->OnPolling.Add(this, &DesktopControl::_drive);
}

void DesktopControl::OnDisable() {
    if (_hint) std::exchange(_hint, {})->Destroy();
    if (!_headset) return;
    if (_headset == FindPort<xr::IHeadset>()) _headset->OnPolling.RemoveAll(this);
    _headset = nullptr;
    xr::Input::Current().capturesMouse = false;
}

void DesktopControl::_drive() {
    Ref<Rig> rig = Get<Rig>();
    Ref<graphics::Camera> camera = rig && rig->head ? rig->head->Get<graphics::Camera>() : nullptr;
    if (!camera || rig != Rig::Current()) return;
    _showControls();

    xr::Input& input = xr::Input::Current();
    bool keysAreOurs = !input.isTyping && !input.IsHeld(Key::LeftControl) && !input.IsHeld(Key::RightControl);
    _pressKeys(input, keysAreOurs);
    _look(input);
    // The cursor's ray is taken from where the head is in this frame.
    _headset->state.head = {kUp * xr::SimulatedHeadset::kEyeHeight, Euler(_pitch, 0, 0)};
    rig->head->SetLocalPose(_headset->state.head);
    _hand.Drive(*_headset, *rig, input, camera->ScreenRay(input.MousePosition()));
    // The window holds the pointer from the frame that sees the press: a move that the drag makes while it is loose
    // is stopped at the screen's edge, or lost as the hold begins.
    input.capturesMouse = _isLooking(input);
    if (!_scaleCarried(input)) _poseIdleHand();
}

void DesktopControl::_showControls() {
    const Ref<Grabber> grabber = Rig::OnHand<Grabber>(_hand.side);
    const Ref<Interactable> held = grabber ? grabber->Grabbed() : nullptr;
    std::optional<HeldControls> holds;
    if (held) {
        holds = HeldControls{.stays = _hand.Keeps() || !held->holdToGrab,
                             .use = !held->useCaption.empty()  ? held->useCaption
                                    : held->GetHold().setsDown ? "Set down"
                                                               : "Press onto"};
    }
    if (_hint && holds == _hintHolds) return;
    const bool shown = !_hint || _hint->IsActiveSelf();
    if (_hint) _hint->Destroy();
    _hintHolds = holds;
    _hint = scene::Build("ControlsHint", [&](Node& root) { BuildControlsHint(root, holds); });
    _hint->SetActive(shown);
    scene::KeepAcrossLoads(*_hint);
}

bool DesktopControl::_isLooking(const xr::Input& input) const {
    return _hand.IsLooking() || input.IsHeld(xr::MouseButton::Middle);
}

void DesktopControl::_look(const xr::Input& input) {
    // By the hand's state of the last frame: the moves of a frame that sees the release still turn.
    if (!_isLooking(input) || input.MouseDelta() == Vec2()) return;
    Vec2 turn = input.MouseDelta() * lookSpeed;
    _pitch = Clamp(_pitch - turn.y, -kMaxPitch, kMaxPitch);
    GetNode().RotateAround(GetNode().Position(), kUp, turn.x);
}

void DesktopControl::_walk(Vec3 step) {
    Vec3 from = GetNode().Position();
    if (std::optional<Vec3> wall = Obstacle(from, step)) {
        step = ProjectOnPlane(step, *wall);
        if (Near(step, Vec3()) || Obstacle(from, step)) return;
    }
    // By the ground's rise, so that a height that someone has given the play area stays. Nobody walks off the edge.
    std::optional<float> here = GroundAt(from), there = GroundAt(from + step);
    if (here && !there) return;
    GetNode().SetPosition(from + step + kUp * (here ? *there - *here : 0));
}

void DesktopControl::_pressKeys(const xr::Input& input, bool keysAreOurs) {
    _headset->SetButton(Side::Left, xr::Button::Menu, keysAreOurs && input.IsHeld(Key::Tab));
    _headset->SetButton(_hand.side, xr::Button::Primary, keysAreOurs && input.IsHeld(Key::T));
    if (!keysAreOurs) return;

    if (input.WasPressed(Key::F2)) _hint->SetActive(!_hint->IsActiveSelf());
    if (input.WasPressed(Key::V)) _showsWrist = !_showsWrist;
    bool mayChangeHands = _hand.IsIdle() && !input.IsHeld(Key::T);
    if (mayChangeHands && input.WasPressed(Key::H)) {
        _hand.side = xr::Opposite(_hand.side);
        _showsWrist = false;
    }
    if (mayChangeHands && _showsWrist) _hand.side = Side::Right;

    float seconds = std::min(Time::UnscaledDelta(), kLongestStride);
    if (int turn = input.IsHeld(Key::E) - input.IsHeld(Key::Q)) {
        GetNode().RotateAround(GetNode().Position(), kUp, float(turn) * turnSpeed * seconds);
    }
    Vec3 way = GetNode().DirectionToWorld({input.Axis("Horizontal"), 0, input.Axis("Vertical")});
    float speed = walkSpeed * (input.IsHeld(Key::LeftShift) ? runFactor : 1);
    if (way != Vec3() && seconds > 0) _walk(Normalized(ProjectOnPlane(way, kUp)) * speed * seconds);
}

bool DesktopControl::_scaleCarried(const xr::Input& input) {
    Side side = xr::Opposite(_hand.side);
    Ref<Grabber> grabber = Rig::OnHand<Grabber>(_hand.side);
    Ref<Toucher> toucher = Rig::OnHand<Toucher>(side);
    Ref<Interactable> held = grabber ? grabber->Grabbed() : nullptr;
    bool wants = held && toucher && held->Get<TwoHandScale>() && _hand.IsCarrying() &&
                 (input.IsHeld(Key::LeftControl) || input.IsHeld(Key::RightControl));
    if (!wants || (_spread == 0 && input.Wheel() == 0)) {
        if (_spread > 0) _headset->SetButton(side, xr::Button::Grip, false);
        _spread = 0;
        return false;
    }

    const Node& thing = held->GetNode();
    if (_spread == 0) {
        // The first notch brings the hand, which takes hold inside the thing, beside its origin, on the side that it
        // is the hand of.
        Ref<physics::Collider> collider = thing.GetInChildren<physics::Collider>();
        Vec3 size = collider ? collider->WorldBounds().size : Vec3(4 * kLeastSpread);
        _spread = Clamp(std::min({size.x, size.y, size.z}) / 4, kLeastSpread, kMostSpread);
        Vec3 right = Normalized(ProjectOnPlane(Rig::Head()->Right(), kUp));
        _spreadWay = side == Side::Left ? -right : right;
        _notches = 0;
    } else {
        _notches += input.Wheel();
    }
    // Notches that come before the hand holds on wait for it, however slowly the frames come.
    if (held->SecondHand() == Rig::Hand(side)) {
        _spread = Clamp(_spread * std::pow(kSpreadPerNotch, _notches), kLeastSpread, kMostSpread);
        _notches = 0;
    }
    Quat rotation = Rig::Head()->Rotation();
    Pose world{thing.Position() + _spreadWay * _spread - rotation * toucher->center, rotation};
    _headset->PlaceController(side, GetNode().WorldPose().Inverted() * world);
    // The grip closes once the hand feels the thing, and stays closed while it scales.
    if (toucher->Touched() == held) _headset->SetButton(side, xr::Button::Grip, true);
    return true;
}

void DesktopControl::_poseIdleHand() {
    Side side = xr::Opposite(_hand.side);
    const Pose& head = _headset->state.head;
    Pose goal = _showsWrist ? head * WristPose() : Pose{head.position} * xr::SimulatedHeadset::RestingHand(side);
    const Pose& now = _headset->state.controllers[side].gripPose;
    float share = 1 - std::exp(-kIdleHandEasing * Time::UnscaledDelta());
    _headset->PlaceController(side,
                              {Lerp(now.position, goal.position, share), Slerp(now.rotation, goal.rotation, share)});
}

}  // namespace atrium::toolkit

/*
 * Turns a user's gestures into changes of the simulated headset's state, and runs frames in
 * between so that the app can react. MoveHand, Press, LetGo and _moveBody are the primitives, and
 * the longer gestures such as Poke, Carry and TeleportTo are sequences of them. The headset's
 * poses are relative to the play area while callers speak in world space, so targets pass through
 * the inverse of the play area's pose. A frame may leave another app current, so this puppet's app
 * is made current again before its clock or scene is read.
 */
#include "tests/puppet/Puppet.h"

#include "platform/base/Text.h"
#include "platform/physics/Colliders.h"
#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/grab/Toucher.h"
#include "platform/xr/Input.h"
#include "platform/xr/Tracking.h"

namespace atrium::test {
namespace {

using scene::Node;
using toolkit::Controller;
using toolkit::Rig;

/// Enough for physics to notice, and for a press to count that needs the finger to have been there before.
constexpr float kSettleSeconds = 0.06f;
constexpr int kSettleFrames = 3;
constexpr float kPokeRunUp = 0.04f, kPokeSeconds = 0.06f;
constexpr float kAimSeconds = 0.4f, kBlinkSeconds = 0.4f;
/// Enough for a hand's measured velocity to become that of its last move.
constexpr int kVelocityFrames = 6;

Ref<physics::Collider> ColliderOf(const Node& node) {
    auto colliders = node.GetAllInChildren<physics::Collider>();
    auto enabled = std::ranges::find_if(colliders, [](const auto& each) { return each->IsActiveAndEnabled(); });
    return enabled == colliders.end() ? nullptr : *enabled;
}

/// Of a switched-off button too, which a finger presses along its face just the same.
Ref<physics::Collider> AnyColliderOf(const Node& node) {
    auto colliders = node.GetAllInChildren<physics::Collider>(scene::Search::All);
    return colliders.empty() ? nullptr : colliders.front();
}

// Keeps the heading and drops pitch and roll. It starts from the right axis, so looking straight
// up or down still gives a heading: right (1, 0, 0) crossed with up (0, 1, 0) is (0, 0, 1).
Quat Level(Quat rotation) {
    return LookRotation(Cross(rotation * kRight, kUp));
}

/// A box is pressed on the broad side that faces the viewer; anything else along the line of sight.
Vec3 WayInto(const physics::Collider& collider, Vec3 sight) {
    auto* box = dynamic_cast<const physics::BoxCollider*>(&collider);
    if (!box) return sight;
    Vec3 size = glm::abs(box->Size() * box->GetNode().LossyScale());
    // Ties go to forward, then to up. A box of 0.2 x 0.02 x 0.1 is thinnest along y, so it is
    // pressed along its up axis, with the sign turned to agree with the line of sight.
    Vec3 thinnest = size.z <= std::min(size.x, size.y) ? kForward : size.y <= size.x ? kUp : kRight;
    Vec3 way = box->GetNode().DirectionToWorld(thinnest);
    return Dot(way, sight) < 0 ? -way : way;
}

Key KeyOf(char32_t character) {
    if (character == '\n') return Key::Return;
    // Letters are folded to lower case, so 'A' and 'a' give the same key.
    return character < 128 ? Key(std::tolower(int(character))) : Key::None;
}

}  // namespace

Puppet::Puppet(std::function<void()> step) : _app(App::Current()), _step(std::move(step)) {
    if (!FindPort<xr::IHeadset>()) xr::PlugIn(std::make_shared<xr::SimulatedHeadset>());
    // The cast to a reference throws std::bad_cast when another kind of headset is plugged in
    // already.
    _headset = &dynamic_cast<xr::SimulatedHeadset&>(Port<xr::IHeadset>());
}

void Puppet::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) _step();
    _app.MakeCurrent();
}

void Puppet::Wait(float seconds) {
    _app.MakeCurrent();
    // The microsecond taken off keeps rounding in the clock from costing one more frame. Zero or
    // negative seconds run no frame.
    for (double end = Time::Real() + seconds - 1e-6; Time::Real() < end;) Step();
}

Vec3 Puppet::MiddleOf(const Node& node) {
    Ref<physics::Collider> collider = ColliderOf(node);
    return collider ? collider->WorldBounds().center : node.Position();
}

void Puppet::StandAt(Vec3 point) {
    _moveBody({ProjectOnPlane(_playArea().Inverted() * point - _headset->state.head.position, kUp)});
    Step();
}

void Puppet::LookAt(Vec3 point) {
    Pose& head = _headset->state.head;
    Quat wanted = LookRotation(_playArea().Inverted() * point - head.position);
    // Turns the body about the head: the head's position maps to itself, and the hands swing round
    // by the change of heading alone. The pitch goes to the head afterwards, so looking down does
    // not tip the hands.
    _moveBody(Pose{head.position, Level(wanted)} * Pose{head.position, Level(head.rotation)}.Inverted());
    head.rotation = wanted;
    Step();
}

void Puppet::StandBefore(const Node& node, float distance) {
    _app.MakeCurrent();
    Vec3 middle = MiddleOf(node);
    StandAt(middle - Level(node.Rotation()) * kForward * distance);
    LookAt(middle);
}

Pose Puppet::HandPose(Side side) {
    return _playArea() * _headset->state.controllers[side].gripPose;
}

void Puppet::MoveHand(const Pose& to, Side side, float seconds) {
    // Both ends are fixed relative to the play area at the start, so a hand in motion goes along
    // if the play area moves.
    Pose goal = _playArea().Inverted() * to, from = _headset->state.controllers[side].gripPose;
    double start = Time::Real(), frame = std::max(Time::UnscaledDelta(), 1e-3f);
    for (float t = 0; t < 1;) {
        // Counts the coming frame as already passed, so the first step moves the hand: at 0.02 s a
        // frame and 0.2 s in all, t runs 0.1, 0.2 and so on up to 1.
        t = seconds > 0 ? float((Time::Real() - start + frame) / seconds) : 1;
        _headset->PlaceController(side,
                                  {Lerp(from.position, goal.position, t), Slerp(from.rotation, goal.rotation, t)});
        Step();
    }
}

void Puppet::MoveHandTo(Vec3 point, Side side, float seconds) {
    MoveHand({point, HandPose(side).rotation}, side, seconds);
}

void Puppet::MoveHandBy(Vec3 offset, Side side, float seconds) {
    MoveHandTo(HandPose(side).position + offset, side, seconds);
}

void Puppet::MoveFingertipTo(Vec3 point, Side side, float seconds) {
    MoveHandBy(point - HandPose(side) * Controller::kFingertip, side, seconds);
}

void Puppet::RestHand(Side side) {
    Pose head = _head();
    MoveHand(Pose{head.position, Level(head.rotation)} * xr::SimulatedHeadset::RestingHand(side), side, 0);
}

void Puppet::Press(Button button, Side side) {
    _headset->SetButton(side, button, true);
    _settle();
}

void Puppet::LetGo(Button button, Side side) {
    _headset->SetButton(side, button, false);
    _settle();
}

void Puppet::Click(Button button, Side side) {
    Press(button, side);
    LetGo(button, side);
}

void Puppet::FlickStick(Vec2 direction, Side side) {
    for (Vec2 stick : {direction, Vec2()}) {
        _headset->state.controllers[side].stick = stick;
        _settle();
    }
}

void Puppet::Poke(const Node& node, Side side) {
    Vec3 eye = _head().position, middle = MiddleOf(node), way = Normalized(middle - eye);
    if (Ref<physics::Collider> collider = ColliderOf(node)) {
        way = WayInto(*collider, way);
        float size = Length(collider->WorldBounds().size);
        // The ray starts outside the collider, a full bounds diagonal before the middle. For a
        // button of 0.1 x 0.1 x 0.02 that is about 0.14 away, and the hit lies on the face, 0.01
        // before the middle.
        if (auto face = collider->Raycast({middle - way * size, way}, size)) middle = face->point;
    } else if (Ref<physics::Collider> off = AnyColliderOf(node)) {
        way = WayInto(*off, way);
    }
    Poke(middle, way, side);
}

void Puppet::Poke(Vec3 point, Vec3 direction, Side side) {
    // Within about 8 degrees of vertical, up is too close to the direction to fix the roll, so
    // forward takes its place.
    Quat rotation = LookRotation(direction, std::abs(Normalized(direction).y) > 0.99f ? kForward : kUp);
    Pose pressing{point - rotation * Controller::kFingertip, rotation};
    MoveHand(pressing * Pose{-kForward * kPokeRunUp}, side, 0);
    _settle();
    MoveHand(pressing, side, kPokeSeconds);
    _settle();
    // Backs out along the way it came before resting, so that the finger does not drag sideways
    // across the face.
    MoveHandBy(HandPose(side).Forward() * -kPokeRunUp, side, kPokeSeconds);
    RestHand(side);
    _settle();
}

void Puppet::Touch(const Node& node, Side side) {
    Vec3 eye = _head().position, point = MiddleOf(node);
    // On its near surface, so that the fingertip presses nothing that lies behind.
    if (Ref<physics::Collider> collider = ColliderOf(node)) {
        if (auto face = collider->Raycast({eye, Normalized(point - eye)}, Distance(eye, point))) point = face->point;
    }
    Quat rotation = LookRotation(point - eye);
    // Brings the centre of the hand's Toucher onto the point, not the grip itself.
    MoveHand({point - rotation * Rig::OnHand<toolkit::Toucher>(side)->center, rotation}, side, 0);
    _settle();
}

bool Puppet::Grab(const Node& node, Side side) {
    Touch(node, side);
    Press(Button::Grip, side);
    return bool(Rig::OnHand<toolkit::Grabber>(side)->Grabbed());
}

void Puppet::Release(Side side) {
    // Standing still first lets the measured velocity die down, so that what is let go of is not
    // thrown.
    Step(kVelocityFrames);
    LetGo(Button::Grip, side);
    if (Rig::OnHand<toolkit::Grabber>(side)->Grabbed()) Click(Button::Grip, side);
}

void Puppet::Throw(Vec3 velocity, Side side) {
    _app.MakeCurrent();
    for (int frame = 0; frame <= kVelocityFrames; ++frame) {
        // The button goes up just before the last move, so that one frame carries both the release
        // and the full speed.
        if (frame == kVelocityFrames) _headset->SetButton(side, Button::Grip, false);
        MoveHandBy(velocity * Time::UnscaledDelta(), side, 0);
    }
}

bool Puppet::Carry(const Node& node, Vec3 to, Side side) {
    if (!Grab(node, side)) return false;
    // Measured after the grab and from the held object's origin, so wherever the hand took hold,
    // the origin ends at the target.
    MoveHandBy(to - Rig::OnHand<toolkit::Grabber>(side)->Grabbed()->GetNode().Position(), side);
    Release(side);
    RestHand(side);
    return true;
}

void Puppet::PointAt(Vec3 point, Side side) {
    Pose head = _head();
    Vec3 chest = Pose{head.position, Level(head.rotation)} * Vec3(side == Side::Left ? -0.15f : 0.15f, -0.3f, 0.1f);
    MoveHand({chest, LookRotation(point - chest)}, side, 0);
    _settle();
}

void Puppet::PointAndClick(Vec3 point, Side side) {
    PointAt(point, side);
    Click(Button::Trigger, side);
}

bool Puppet::TeleportTo(Vec3 point, Side side) {
    Vec3 before = _playArea().position;
    PointAt(point, side);
    Press(Button::Primary, side);
    Wait(kAimSeconds);
    LetGo(Button::Primary, side);
    RestHand(side);
    Wait(kBlinkSeconds);
    return !Near(_playArea().position, before);
}

void Puppet::PressKeys(std::initializer_list<Key> keys) {
    _app.MakeCurrent();
    for (Key key : keys) {
        // Each key gets a frame of its own, so a modifier is already down when the next key
        // arrives.
        xr::Input::Current().FeedKey(key, true);
        Step();
    }
    for (Key key : keys) xr::Input::Current().FeedKey(key, false);
    Step();
}

void Puppet::Type(std::string_view text) {
    _app.MakeCurrent();
    for (char32_t character : ToCodePoints(text)) {
        // No frame runs between the text and its key, so the app gets both in the same one.
        xr::Input::Current().FeedText(FromCodePoints({&character, 1}));
        PressKey(KeyOf(character));
    }
}

void Puppet::TakeOffHeadset() {
    _headset->state.isWorn = _headset->state.isFocused = false;
    Step();
}

void Puppet::PutOnHeadset() {
    _headset->state.isWorn = _headset->state.isFocused = true;
    Step();
}

Pose Puppet::_playArea() {
    _app.MakeCurrent();
    return Rig::PlayArea()->WorldPose();
}

Pose Puppet::_head() {
    return _playArea() * _headset->state.head;
}

void Puppet::_moveBody(const Pose& change) {
    // Runs no frame itself: the callers finish the head's pose first and then step.
    _headset->state.head = change * _headset->state.head;
    for (Side side : xr::kSides) _headset->PlaceController(side, change * _headset->state.controllers[side].gripPose);
}

void Puppet::_settle() {
    _app.MakeCurrent();
    double start = Time::Real();
    Step(kSettleFrames);
    // Both minimums hold. Three frames of 0.014 s leave about 0.018 s to wait; three of 0.05 s
    // have already passed 0.06 s, and the wait is negative and does nothing.
    Wait(kSettleSeconds - float(Time::Real() - start));
}

}  // namespace atrium::test

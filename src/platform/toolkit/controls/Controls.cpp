/*
 * Turns the movement of a hand into a control's value, and the value into the pose of its node.
 * While a hand holds on, `Follow` gets the change since its last call from `Travel`, adds it to a
 * total and passes that to `SetValue`, which rounds it to a step. `_moveTo` then clamps it, poses
 * the node and raises the events. After the release `OnUpdate` can glide the value home through
 * the same `_moveTo`. Poses are built from the stored pose at 0 and not from the current one, so
 * errors do not pile up.
 */
#include "platform/toolkit/controls/Controls.h"

#include "platform/toolkit/follow/Followers.h"

namespace atrium::toolkit {
namespace {

/// As shares of a control's range: what counts as being at a value, and how far it glides in a second.
constexpr float kTolerance = 0.002f;
constexpr float kReturnSpeed = 1.5f;

}  // namespace

bool Control::IsAtRest() const {
    return std::abs(_value - restingValue) <= (maximum - minimum) * kTolerance;
}

void Control::SetValue(float value) {
    // A NaN would pass through the clamping and spoil the value and the node's pose for good.
    if (!std::isfinite(value)) return;
    // Rounded before `_moveTo` clamps, so a limit between two steps can still be reached: with a
    // step of 15 and a maximum of 100, 104 becomes 105 and then 100.
    if (step > 0) value = Round(value / step) * step;
    _isReturning = false;
    _moveTo(value);
}

void Control::ListFields(Fields& fields) {
    ATRIUM_FIELDS(axis, minimum, maximum, restingValue, returnsWithin, step, isLocked);
    fields("value", _value);
    fields("origin", _origin);
}

void Control::OnCreate() {
    GetNode().GetOrAdd<Interactable>();
    if (!Get<Hold>()) AddHold();
}

void Control::OnUpdate() {
    if (!_isReturning) return;
    float before = _value;
    _moveTo(MoveTowards(_value, restingValue, (maximum - minimum) * kReturnSpeed * Time::Delta()));
    // No change means that the glide has arrived or is stopped by a limit. A frame without any
    // time changes nothing either, and must not end it.
    if (_value == before && Time::Delta() > 0) _isReturning = false;
}

Pose Control::WorldOrigin() const {
    // Until the first move the node still stands as it was built, so its present pose is the
    // origin.
    Pose origin = _origin.value_or(GetNode().LocalPose());
    Ref<Node> parent = GetNode().Parent();
    return parent ? Pose{parent->PointToWorld(origin.position), parent->Rotation() * origin.rotation} : origin;
}

void Control::_moveTo(float value) {
    value = Clamp(value, minimum, maximum);
    if (value == _value) return;
    // Asked before the exchange, because `IsAtRest` reads `_value`.
    bool wasAtRest = IsAtRest();
    float before = std::exchange(_value, value);
    // Has to come before the node is posed, since this is the last moment at which it stands at 0.
    if (!_origin) _origin = GetNode().LocalPose();
    GetNode().SetLocalPose(*_origin * PoseAt(value));

    ControlChange change{value, Fraction()};
    // The last steps into the resting value are no news: whoever waits for the rest would take them for a new move.
    if (!wasAtRest || !IsAtRest()) OnChanged(change);
    if (before <= minimum) OnMinimumLeft(change);
    if (before >= maximum) OnMaximumLeft(change);
    if (value <= minimum) OnMinimumReached(change);
    if (value >= maximum) OnMaximumReached(change);
    if (!wasAtRest && IsAtRest()) OnRestReached(change);
}

void LinearControl::AddHold() {
    GetNode().Add<ControlHold>();
}

Pose LinearControl::PoseAt(float value) const {
    return {Normalized(axis) * value};
}

float LinearControl::Travel(const Pose& from, const Pose& to) const {
    Ref<Node> parent = GetNode().Parent();
    Vec3 move =
        parent ? parent->PointToLocal(to.position) - parent->PointToLocal(from.position) : to.position - from.position;
    // Sliding does not turn the node, so its rotation is still that of the origin. The product
    // drops whatever the hand moves across the axis.
    return Dot(move, GetNode().LocalRotation() * Normalized(axis));
}

void RotaryControl::ListFields(Fields& fields) {
    Control::ListFields(fields);
    ATRIUM_FIELDS(turnsWithWrist);
}

void RotaryControl::AddHold() {
    GetNode().Add<RotatingHold>();
}

Pose RotaryControl::PoseAt(float value) const {
    return {{}, AngleAxis(value, axis)};
}

float RotaryControl::Travel(const Pose& from, const Pose& to) const {
    Pose origin = WorldOrigin();
    Vec3 hinge = origin.rotation * Normalized(axis);
    if (turnsWithWrist) return Dot(TurnBetween(from.rotation, to.rotation), hinge) * kRadToDeg;

    // By the arc tangent, which stays exact for the tiny turns of one frame.
    Vec3 a = ProjectOnPlane(from.position - origin.position, hinge);
    Vec3 b = ProjectOnPlane(to.position - origin.position, hinge);
    // Sine and cosine carry the same lengths, so neither needs normalizing. For unit vectors at
    // right angles this is atan2(1, 0), or 90 degrees either way round by sign. A hand on the
    // hinge line gives atan2(0, 0), which is no turn.
    return std::atan2(Dot(Cross(a, b), hinge), Dot(a, b)) * kRadToDeg;
}

bool ControlHold::Begin(Node& hand, Node& thing, Ref<physics::Body> attachBody) {
    Ref<Control> control = Get<Control>();
    if (!control || !control->IsEnabled()) return false;
    control->_isReturning = false;
    // Starting from the present value keeps the control from jumping when it is taken.
    _wanted = control->GetValue();
    _lastHand = hand.WorldPose();
    _gripPoint = thing.PointToLocal(hand.Position());
    return Hold::Begin(hand, thing, attachBody);
}

void ControlHold::End(bool withVelocity) {
    if (Ref<Control> control = Get<Control>(); control && IsHolding() && control->returnsWithin > 0) {
        float offset = std::abs(control->GetValue() - control->restingValue);
        // Decided before `Hold::End`, while `IsHolding` still speaks of this grip.
        control->_isReturning = offset <= (control->maximum - control->minimum) * control->returnsWithin;
    }
    Hold::End(false);
}

void ControlHold::Follow() {
    Pose hand = _hand->WorldPose();
    if (Distance(hand.position, _thing->PointToWorld(_gripPoint)) > detachDistance) return LoseGrip();

    Ref<Control> control = Require<Control>();
    // The hand's pose is stored even when the control is locked, so unlocking it does not release
    // all the movement made meanwhile.
    float travel = control->Travel(std::exchange(_lastHand, hand), hand);
    if (control->isLocked || travel == 0) return;
    // The total is kept unrounded. With a step of 15, turns of 4 degrees add up to 8 and the value
    // goes to 15; added to the rounded value, each would fall back to 0.
    _wanted += travel;
    control->SetValue(Limit(_wanted));
}

void ControlHold::ListFields(Fields& fields) {
    Hold::ListFields(fields);
    ATRIUM_FIELDS(detachDistance);
}

void RotatingHold::ListFields(Fields& fields) {
    ControlHold::ListFields(fields);
    ATRIUM_FIELDS(minAngle, maxAngle);
}

}  // namespace atrium::toolkit

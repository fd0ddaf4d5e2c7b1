#pragma once

#include "platform/toolkit/grab/Hold.h"

namespace atrium::toolkit {

struct ControlChange {
    float value = 0;
    /// From 0 at the minimum to 1 at the maximum.
    float fraction = 0;
};

/// A part that a hand moves along or about one axis. At a value of 0 its node stands as it was built.
/// It adds the `Interactable` and the hold that it needs, unless its node has them.
class Control : public scene::Component {
public:
    /// In its node's own space.
    Vec3 axis = kUp;
    float minimum = 0, maximum = 1;
    float restingValue = 0;
    /// Let go of within this share of its range from the resting value, it glides there. 1 is a spring.
    float returnsWithin = 0;
    /// Values are multiples of this; 0 is smooth.
    float step = 0;
    /// Hands cannot move it.
    bool isLocked = false;

    Event<const ControlChange&> OnChanged;
    Event<const ControlChange&> OnRestReached;
    Event<const ControlChange&> OnMinimumReached, OnMinimumLeft;
    Event<const ControlChange&> OnMaximumReached, OnMaximumLeft;

    float GetValue() const { return _value; }
    float Fraction() const { return InverseLerp(minimum, maximum, _value); }
    bool IsAtRest() const;
    /// Clamped to the limits. Raises the events when the value changes.
    void SetValue(float value);

    void ListFields(Fields& fields) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    /// The node's pose at a value of 0, in the world.
    Pose WorldOrigin() const;

private:
    friend class ControlHold;

    virtual void AddHold() = 0;
    /// As seen from the pose at 0.
    virtual Pose PoseAt(float value) const = 0;
    /// The change of value for a hand that moves between two world poses.
    virtual float Travel(const Pose& from, const Pose& to) const = 0;

    void _moveTo(float value);

    float _value = 0;
    /// Local; known from the first move on.
    std::optional<Pose> _origin;
    bool _isReturning = false;
};

/// A slider or a drawer. Its value is the distance moved, in its parent's units.
class LinearControl : public Control {
private:
    void AddHold() override;
    Pose PoseAt(float value) const override;
    float Travel(const Pose& from, const Pose& to) const override;
};

/// A lever, a door or a dial. Its value is in degrees, about its node's origin.
class RotaryControl : public Control {
public:
    RotaryControl() { maximum = 90; }

    /// A dial: a twist of the wrist turns it, rather than a move round its axis.
    bool turnsWithWrist = false;

    void ListFields(Fields& fields) override;

private:
    void AddHold() override;
    Pose PoseAt(float value) const override;
    float Travel(const Pose& from, const Pose& to) const override;
};

/// Lets a hand work the `Control` on the same node.
class ControlHold : public Hold {
public:
    /// The hand lets go when it is this far from where it took hold.
    float detachDistance = 1;

    bool Begin(Node& hand, Node& thing, Ref<physics::Body> attachBody) override;
    void End(bool withVelocity) override;
    void Follow() override;
    void Carry(const Pose& step) override {}

    void ListFields(Fields& fields) override;

private:
    virtual float Limit(float value) const { return value; }

    Pose _lastHand;
    Vec3 _gripPoint;
    /// Where the hand has taken it, past any limit or step.
    float _wanted = 0;
};

/// The hold of a `RotaryControl`, with limits of its own on how far a hand turns it.
class RotatingHold : public ControlHold {
public:
    float minAngle = -360, maxAngle = 360;

    void ListFields(Fields& fields) override;

private:
    float Limit(float value) const override { return Clamp(value, minAngle, maxAngle); }
};

}  // namespace atrium::toolkit

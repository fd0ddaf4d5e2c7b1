#pragma once

#include <limits>

#include "platform/toolkit/grab/Hold.h"

namespace atrium::physics {
class FixedJoint;
}

namespace atrium::toolkit {

/// The thing becomes a kinematic child of the attach point.
class ChildHold : public Hold {
public:
    bool Begin(Node& hand, Node& thing, Ref<physics::Body> attachBody) override;
    void End(bool withVelocity) override;
    void Carry(const Pose& step) override {}

private:
    Ref<Node> _formerParent;
};

/// The thing's body is joined to the attach body, and still meets the world. Destroying the joint frees the thing
/// without ending the grab; a joint that breaks under force does end it.
class JointHold : public Hold {
public:
    float breakForce = std::numeric_limits<float>::infinity();

    bool Begin(Node& hand, Node& thing, Ref<physics::Body> attachBody) override;
    void End(bool withVelocity) override;
    void Carry(const Pose& step) override;

    void ListFields(Fields& fields) override;

private:
    void OnDestroy() override { _dropJoint(); }
    void _dropJoint();

    Ref<physics::FixedJoint> _joint;
};

/// The thing's body is given the velocity that takes it to the hand, so that walls stop it.
class TrackingHold : public Hold {
public:
    /// The hand lets go when the thing is held back by more than this.
    float detachDistance = 1;
    float maxSpeed = 30;

    bool Begin(Node& hand, Node& thing, Ref<physics::Body> attachBody) override;
    void FollowInPhysics() override;

    void ListFields(Fields& fields) override;
};

}  // namespace atrium::toolkit

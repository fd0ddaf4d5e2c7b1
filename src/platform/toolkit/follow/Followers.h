#pragma once

#include <limits>

#include "platform/scene/Component.h"

namespace atrium::physics {
class Body;
}

namespace atrium::toolkit {

/// Keeps a node at another's pose. Without a `target` it does nothing.
class Follower : public scene::Component {
public:
    Ref<scene::Node> target;
    /// What moves; when empty, the follower's own node.
    Ref<scene::Node> moved;
    bool followsPosition = true, followsRotation = true, followsScale = true;
    /// The time in which it covers most of the way; 0 is at once.
    float smoothingSeconds = 0;

    void ListFields(Fields& fields) override;

protected:
    scene::Node& Moved() const { return moved ? *moved : GetNode(); }
    /// This step's pose on the way to the target.
    Pose NextPose() const;
    void FollowScale() const;
};

/// Writes the transform, after all late updates.
class TransformFollower : public Follower {
public:
    TransformFollower() { AskAhead(); }
    void Follow();

protected:
    void OnLateUpdate() override { Follow(); }
    void OnAskAhead(int step) const noexcept override;
    int Order() const override { return 9000; }
};

/// Moves the node's body, in each physics step.
class BodyFollower : public Follower {
public:
    enum class Method {
        Set,    ///< puts it there
        Move,   ///< pushes what is in the way
        Track,  ///< gives it the velocity that gets it there
    };

    Method method = Method::Set;
    /// For `Track`: the most that its velocity changes in one step.
    float maxVelocityChange = 10;

    void ListFields(Fields& fields) override;

private:
    void OnFixedUpdate() override;
};

/// Gives a body the velocities that take it to a pose within one physics step.
void SteerBody(physics::Body& body, const Pose& goal, float maxVelocityChange = std::numeric_limits<float>::infinity());
/// The shortest turn between two rotations: its axis, as long as its angle in radians.
Vec3 TurnBetween(Quat from, Quat to);

}  // namespace atrium::toolkit

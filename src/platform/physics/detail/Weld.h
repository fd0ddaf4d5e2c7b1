#pragma once

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

#include "platform/physics/FixedJoint.h"
#include "platform/physics/detail/Rigid.h"

namespace atrium::physics::detail {

/// A fixed joint at work. Its constraint is made anew for each step, so its bodies are free to change in between.
class Weld {
public:
    Weld(FixedJoint& joint, Body& own, Ref<Body> other);
    ~Weld();

    /// Null when neither body is dynamic.
    btTypedConstraint* Begin(double seconds);
    /// Whether the joint held.
    bool End();

    FixedJoint& joint;
    int place = -1;

private:
    /// One of its two sides. A kinematic body, or the world, has a stand-in that moves as it did since the last step.
    struct Side {
        Ref<Body> body;
        /// The joint, seen from the body's node.
        btTransform frame;
        btTransform lastPose;
        btRigidBody standIn{0, nullptr, nullptr};

        bool IsDynamic() const { return body && Rigid::Of(*body).IsDynamic(); }
        btTransform NextPose() const;
        btRigidBody& Begin(double seconds, btTransform& frameInObject);
    };
    void _link(bool linked);

    std::shared_ptr<World> _world;
    Side _sides[2];
    bool _holdsToWorld;
    std::optional<btFixedConstraint> _constraint;
};

}  // namespace atrium::physics::detail

#pragma once

#include <vector>

#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"

// Components implement these to hear of touches. They are found on the collider's node and on its body's node,
// enabled or not, and are called once per pair of colliders, at the end of a physics step.
namespace atrium::physics {

/// Overlaps of two colliders of which at least one is a trigger, and at least one has a body (a kinematic one will
/// do). Both sides are told. A collider that is disabled or destroyed leaves without an exit.
class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;
    virtual void OnTriggerEnter(Collider& other) {}
    /// In every step of an overlap, the first included. It costs nothing unless overridden; don't call this base.
    virtual void OnTriggerStay(Collider& other);
    virtual void OnTriggerExit(Collider& other) {}
};

struct ContactPoint {
    Vec3 point;
    /// Away from the other collider.
    Vec3 normal;
    /// Negative where the two overlap.
    float separation = 0;
};

/// A touch, as the one who is told sees it.
struct Contact {
    Ref<Collider> own;
    Ref<Collider> other;
    /// Empty for a static collider.
    Ref<Body> otherBody;
    /// The other body's node, or else the other collider's.
    Ref<scene::Node> otherNode;
    /// Empty at an exit.
    std::vector<ContactPoint> points;
    /// The other's velocity less one's own, before the impact.
    Vec3 relativeVelocity;
    Vec3 impulse;
};

/// Touches of two solid colliders of which at least one has a body that is not kinematic.
class IContactListener {
public:
    virtual ~IContactListener() = default;
    virtual void OnContactEnter(const Contact& contact) {}
    /// In the later steps of a touch, while a body is awake.
    virtual void OnContactStay(const Contact& contact) {}
    virtual void OnContactExit(const Contact& contact) {}
};

}  // namespace atrium::physics

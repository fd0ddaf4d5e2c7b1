#pragma once

#include "platform/physics/Listeners.h"
#include "platform/scene/ParentConstraint.h"

namespace atrium::toolkit {
class Interactable;
struct Interaction;
}  // namespace atrium::toolkit

namespace atrium::objects {

/// Makes its object hold on to whatever it touches first, as the two stood at the touch, until a hand takes it.
/// While it is stuck it has no gravity, and further touches change nothing.
class StickySurface : public scene::Component, public physics::IContactListener {
public:
    bool IsStuck() const { return bool(_parentConstraint); }
    void OnContactEnter(const physics::Contact& contact) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void _onGrabbed(const toolkit::Interaction&);
    void _onUnGrabbed(const toolkit::Interaction&);
    void _deactivateParent();
    void _connectParent(scene::Node& surface);

    Ref<physics::Body> _rigidbody;
    Ref<toolkit::Interactable> _interactableObject;
    Ref<scene::ParentConstraint> _parentConstraint;
    bool _isGrabbed = false;
};

/// Moves an object that is neither held nor kinematic by a fixed step each frame: upwards, it floats.
class AddConstantForce : public scene::Component {
public:
    /// In the world, in metres a frame.
    Vec3 direction{0, 0.001f, 0};

    void SetFloatingFactor(float factor) { direction.y = factor; }
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(direction); }

private:
    void OnStart() override;
    void OnUpdate() override;

    Ref<toolkit::Interactable> _io;
};

}  // namespace atrium::objects

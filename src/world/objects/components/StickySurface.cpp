/*
 * Sticks an object to the first surface it touches by a parent constraint, and frees it when a
 * hand grabs it; a second component moves a loose object a little each frame. _parentConstraint is
 * the stuck state: _connectParent sets it, and _deactivateParent destroys the constraint and
 * clears it. _isGrabbed blocks new contacts for as long as the hand holds on.
 */
#include "world/objects/components/StickySurface.h"

#include "platform/physics/Body.h"
#include "platform/toolkit/grab/Interactable.h"

namespace atrium::objects {

void StickySurface::OnCreate() {
    _interactableObject = Get<toolkit::Interactable>();
    if (_interactableObject) {
        _interactableObject->OnGrabbed.Add(this, &StickySurface::_onGrabbed);
        _interactableObject->OnReleased.Add(this, &StickySurface::_onUnGrabbed);
    }
    _rigidbody = Get<physics::Body>();
    if (_rigidbody) _rigidbody->SetKinematic(false);
}

void StickySurface::OnDestroy() {
    if (!_interactableObject) return;
    _interactableObject->OnGrabbed.Remove({this, &StickySurface::_onGrabbed});
    _interactableObject->OnReleased.Remove({this, &StickySurface::_onUnGrabbed});
}

void StickySurface::_onGrabbed(const toolkit::Interaction&) {
    _isGrabbed = true;
    _deactivateParent();
}

void StickySurface::_onUnGrabbed(const toolkit::Interaction&) {
    _isGrabbed = false;
    CallAfter("_deactivateParent", 0, {this, &StickySurface::_deactivateParent});
}

void StickySurface::_deactivateParent() {
    if (!_rigidbody) _rigidbody = Get<physics::Body>();
    // A constraint already on the node is taken as well, even if no contact here attached it. With
    // none, gravity stays as it is.
    if (!_parentConstraint) _parentConstraint = Get<scene::ParentConstraint>();
    if (!_parentConstraint) return;
    _parentConstraint->DestroyNow();
    _parentConstraint = {};
    if (_rigidbody) _rigidbody->useGravity = true;
}

void StickySurface::OnContactEnter(const physics::Contact& contact) {
    // One surface at a time: a touch while stuck would pull the object off the first.
    if (_isGrabbed || IsStuck() || !contact.otherNode) return;
    scene::Node& other = *contact.otherNode;
    if (other.tag == "HMD_Trigger" || other.tag == "VRController") return;
    _connectParent(other);
}

void StickySurface::_connectParent(scene::Node& surface) {
    auto& constraint = GetNode().GetOrAdd<scene::ParentConstraint>();
    // The offset is the pose as the surface sees it: inverse(surface rotation) × own rotation, unscaled.
    constraint.Attach(surface);
    constraint.weight = 1;
    _parentConstraint = constraint;
    if (_rigidbody) {
        // Gravity and leftover motion would pull against the constraint that now sets the pose.
        _rigidbody->useGravity = false;
        _rigidbody->SetVelocity({});
        _rigidbody->SetAngularVelocity({});
    }
}

void AddConstantForce::OnStart() {
    _io = Get<toolkit::Interactable>();
}

void AddConstantForce::OnUpdate() {
    if (!_io || _io->IsKinematic() || _io->IsGrabbed()) return;
    // The step is not scaled by time: the default 0.001 m gives 0.06 m a second at 60 frames and
    // 0.09 m at 90.
    GetNode().SetPosition(GetNode().Position() + direction);
}

}  // namespace atrium::objects

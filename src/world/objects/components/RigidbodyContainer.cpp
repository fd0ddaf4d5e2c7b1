/*
 * Carries loose physics objects along with a held container when the player turns or teleports.
 * Contacts with active physics objects fill a map from body to pose. A pass first stores each
 * body's pose relative to the container, then steers the bodies towards those poses for a short
 * time and finally stops them. Bodies that are gone or too far away are dropped when a pass
 * begins.
 */
#include "world/objects/components/RigidbodyContainer.h"

#include "platform/base/Wait.h"
#include "platform/physics/Body.h"
#include "platform/toolkit/follow/Followers.h"
#include "platform/toolkit/grab/Interactable.h"
#include "world/interaction/rig/XRRig.h"
#include "world/objects/physics/PhysicObject.h"

namespace atrium::objects {

void RigidbodyContainer::OnStart() {
    auto& callbacks = interaction::LocomotionCallbacks::Current();
    callbacks.OnPlayerRotationStarted.Add(this, &RigidbodyContainer::_handleRotation);
    callbacks.OnPlayerTeleportStarted.Add(this, &RigidbodyContainer::_handleTeleport);
    _interactableObject = Get<toolkit::Interactable>();
    UpdateMaxDistance();
}

void RigidbodyContainer::OnDestroy() {
    auto& callbacks = interaction::LocomotionCallbacks::Current();
    callbacks.OnPlayerRotationStarted.RemoveAll(this);
    callbacks.OnPlayerTeleportStarted.RemoveAll(this);
}

void RigidbodyContainer::OnContactEnter(const physics::Contact& contact) {
    if (!contact.otherBody) return;
    const Ref<PhysicObject> object = contact.otherBody->Get<PhysicObject>();
    if (object && object->IsActivePhysicsObject()) AddRigidbody(*contact.otherBody);
}

bool RigidbodyContainer::Holds(const physics::Body& body) const {
    return std::ranges::any_of(_rigidbodyFollowers, [&](const auto& entry) { return entry.first.Get() == &body; });
}

void RigidbodyContainer::AddRigidbody(physics::Body& body) {
    // A repeated contact must not subscribe to OnDestroyed again while the body is already in the
    // map.
    if (Holds(body)) return;
    if (const Ref<PhysicObject> object = body.Get<PhysicObject>())
        object->OnDestroyed.Add(this, [this, gone = Ref<physics::Body>(body)] {
            if (gone) RemoveRigidbody(*gone);
        });
    // The pose is a placeholder that the start of a pass overwrites with the real offset.
    _rigidbodyFollowers.emplace(body, Pose{});
}

void RigidbodyContainer::RemoveRigidbody(const physics::Body& body) {
    for (auto entry = _rigidbodyFollowers.begin(); entry != _rigidbodyFollowers.end(); ++entry) {
        if (entry->first.Get() != &body) continue;
        _rigidbodyFollowers.erase(entry);
        // Leaves at once, since the erased iterator may not be advanced.
        return;
    }
}

void RigidbodyContainer::UpdateMaxDistance() {
    const Vec3 scale = GetNode().LocalScale();
    // Bounds are measured again only after a change of scale. _lastScale is written last, so a
    // call that finds no bounds is retried next time.
    if (scale == _lastScale) return;
    const Ref<IDynamicBounds> bounds = GetNode().GetInParents<IDynamicBounds>();
    if (!bounds) return;
    // The constant is added, not multiplied: extents of (0.3, 0.4, 0) reach 0.5 plus
    // kMaxTrackingFactor.
    _maxTrackingDistance = Length(bounds->GetBounds(true).Extents()) + kMaxTrackingFactor;
    _lastScale = scale;
}

void RigidbodyContainer::_startPass() {
    if (_interactableObject && _interactableObject->IsGrabbed()) _updateFollowers();
}

Task<> RigidbodyContainer::_updateFollowers() {
    UpdateMaxDistance();
    // Taken before the first wait, so the offsets describe where things lay at the start of the
    // pass.
    const Pose inverse = GetNode().WorldPose().Inverted();
    for (auto entry = _rigidbodyFollowers.begin(); entry != _rigidbodyFollowers.end();) {
        const Ref<physics::Body>& body = entry->first;
        if (!body || Distance(body->GetNode().Position(), GetNode().Position()) > _maxTrackingDistance) {
            // Erasing returns the next entry, so the loop must not advance as well.
            entry = _rigidbodyFollowers.erase(entry);
            continue;
        }
        entry->second = inverse * body->GetNode().WorldPose();
        ++entry;
    }
    // A newer pass takes over the steering; each ends after its own 0.15 s.
    const int pass = ++_passes;
    const double until = Time::Now() + kCarrySeconds;
    while (Time::Now() < until && pass == _passes) {
        co_await PhysicsSteps(1);
        const Pose container = GetNode().WorldPose();
        // Iterates afresh after each wait, because bodies may be added or removed between steps.
        for (const auto& [body, offset] : _rigidbodyFollowers) {
            if (body && !body->IsKinematic()) toolkit::SteerBody(*body, container * offset);
        }
    }
    // An overtaken pass must not stop the bodies, as the newer one is still steering them.
    if (pass != _passes) co_return;
    for (const auto& [body, offset] : _rigidbodyFollowers) {
        // Removes the speed left from steering, which would otherwise throw the contents on; their
        // spin is not touched.
        if (body && !body->IsKinematic()) body->SetVelocity({});
    }
}

}  // namespace atrium::objects

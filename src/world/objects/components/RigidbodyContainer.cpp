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
    for (auto& [body, follower] : _rigidbodyFollowers) {
        if (follower) follower->Destroy();
    }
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
    if (Holds(body)) return;
    if (const Ref<PhysicObject> object = body.Get<PhysicObject>())
        object->OnDestroyed.Add(this, [this, gone = Ref<physics::Body>(body)] {
            if (gone) RemoveRigidbody(*gone);
        });
    auto& follower = body.GetNode().Add<toolkit::BodyFollower>([&](toolkit::BodyFollower& made) {
        made.target = GetNode();
        made.followsScale = false;
        made.method = toolkit::BodyFollower::Method::Track;
        made.maxVelocityChange = kMaxTrackingFactor;
        made.SetEnabled(false);
    });
    _rigidbodyFollowers.emplace(body, follower);
}

void RigidbodyContainer::RemoveRigidbody(const physics::Body& body) {
    for (auto entry = _rigidbodyFollowers.begin(); entry != _rigidbodyFollowers.end(); ++entry) {
        if (entry->first.Get() != &body) continue;
        if (entry->second) entry->second->Destroy();
        _rigidbodyFollowers.erase(entry);
        return;
    }
}

void RigidbodyContainer::UpdateMaxDistance() {
    const Vec3 scale = GetNode().LocalScale();
    if (scale == _lastScale) return;
    const Ref<IDynamicBounds> bounds = GetNode().GetInParents<IDynamicBounds>();
    if (!bounds) return;
    _maxTrackingDistance = Length(bounds->GetBounds(true).Extents()) + kMaxTrackingFactor;
    _lastScale = scale;
}

void RigidbodyContainer::_startPass() {
    if (_interactableObject && _interactableObject->IsGrabbed()) _updateFollowers();
}

Task<> RigidbodyContainer::_updateFollowers() {
    UpdateMaxDistance();
    const auto collected = _rigidbodyFollowers;
    for (const auto& [body, follower] : collected) {
        if (!body || Distance(body->GetNode().Position(), GetNode().Position()) > _maxTrackingDistance) {
            if (body) RemoveRigidbody(*body);
            continue;
        }
        if (follower) follower->SetEnabled(true);
    }
    co_await Seconds(kCarrySeconds);
    for (const auto& [body, follower] : _rigidbodyFollowers) {
        if (follower) follower->SetEnabled(false);
    }
}

}  // namespace atrium::objects

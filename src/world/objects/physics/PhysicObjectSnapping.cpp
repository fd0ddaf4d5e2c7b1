// A physics object snapped onto another does not push against it.

#include "foundation/session/RestoreState.h"
#include "platform/physics/Body.h"
#include "platform/physics/Physics.h"
#include "platform/toolkit/grab/Interactable.h"
#include "world/interaction/buttons/ButtonBase.h"
#include "world/objects/physics/PhysicObject.h"

namespace atrium::objects {

namespace {

std::vector<Ref<physics::Collider>> CollidersBesideButtons(scene::Node& node) {
    std::vector<Ref<physics::Collider>> colliders = node.GetAllInChildren<physics::Collider>(scene::Search::All);
    // A snapped object's menu buttons still have to be pressed.
    std::erase_if(colliders, [](const Ref<physics::Collider>& c) { return bool(c->Get<interaction::ButtonBase>()); });
    return colliders;
}

}  // namespace

void PhysicObject::_setupSnappingEventHandlers() {
    const Ref<ISnappable> snappable = Get<ISnappable>();
    if (!snappable) return;
    snappable->SnappedToTransform().Add(this, &PhysicObject::_onSnapped);
    snappable->UnsnappedFromTransform().Add(this, &PhysicObject::_onUnsnapped);
    snappable->Snapped().Add(this, &PhysicObject::_onSnappedDown);
}

void PhysicObject::_removeSnappingEventHandlers() {
    const Ref<ISnappable> snappable = Get<ISnappable>();
    if (!snappable) return;
    snappable->SnappedToTransform().RemoveAll(this);
    snappable->UnsnappedFromTransform().RemoveAll(this);
    snappable->Snapped().RemoveAll(this);
}

bool PhysicObject::IsSnappedDown() const {
    const Ref<ISnappable> snappable = Get<ISnappable>();
    return snappable && snappable->IsSnappedDown();
}

void PhysicObject::_onSnapped(Ref<scene::Node> parent) {
    _holdOrApplySnap(std::move(parent), true);
}

void PhysicObject::_onUnsnapped(Ref<scene::Node> parent) {
    _holdOrApplySnap(std::move(parent), false);
}

void PhysicObject::_onSnappedDown() {
    if (_data.IsPrimaryGrabbedLocally || (_interactableObject && _interactableObject->IsGrabbed())) return;
    _keepSnappedDownStill();
}

void PhysicObject::_keepSnappedDownStill() {
    // What it stands on places it, and it ignores that target's colliders: simulated, it would sink through it, and
    // the others, who follow no stream while it is snapped, would keep it where it snapped.
    const Ref<ISnappable> snappable = Get<ISnappable>();
    if (!snappable || !snappable->IsSnappedDown() || !_data.Rigidbody) return;
    _data.Rigidbody->SetVelocity({});
    _data.Rigidbody->SetAngularVelocity({});
    SetKinematicState(true);
}

void PhysicObject::_holdOrApplySnap(Ref<scene::Node> parent, bool ignore) {
    session::RestoreState& restore = session::RestoreState::Current();
    if (restore.isThreeDItemSpawningFinished) return _ignoreCollisionWithSnapParent(std::move(parent), ignore);
    // What a room restores takes effect, in its order, once all its 3D items are there.
    if (_heldSnaps.empty()) restore.OnThreeDItemsSpawned.Add(this, &PhysicObject::_applyHeldSnaps);
    _heldSnaps.emplace_back(std::move(parent), ignore);
}

void PhysicObject::_applyHeldSnaps() {
    session::RestoreState::Current().OnThreeDItemsSpawned.Remove(this, &PhysicObject::_applyHeldSnaps);
    for (auto& [parent, ignore] : std::exchange(_heldSnaps, {})) _ignoreCollisionWithSnapParent(parent, ignore);
}

void PhysicObject::_ignoreCollisionWithSnapParent(Ref<scene::Node> snapParent, bool ignore) {
    if (!snapParent || !snapParent->Get<PhysicObject>()) return;
    const std::vector<Ref<physics::Collider>> theirs = CollidersBesideButtons(*snapParent);
    const std::vector<Ref<physics::Collider>> ours = CollidersBesideButtons(RootObject());
    for (const Ref<physics::Collider>& a : theirs)
        for (const Ref<physics::Collider>& b : ours)
            if (a != b) physics::IgnoreCollision(*a, *b, ignore);
}

}  // namespace atrium::objects

/*
 * Makes a racket that is held in a hand hit things reliably. It swaps the grab mechanic of the
 * root object, measures the hand's velocity at each physics step while held, and sorts what enters
 * the proximity trigger before it reaches the hitting surface: some physics objects are ignored
 * for a while, others made ready for the hit, and colliders without a physics object at their root
 * ignored from then on. The collision handler reads the surface normal and calls the separation
 * and resolution steps around a hit. The coroutines share flags for the velocity loop, the cleanup
 * and the resolution.
 */
#include "world/objects/collision/PhysicRacket.h"

#include "foundation/core/colliders/CollisionUtils.h"
#include "foundation/session/RestoreState.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Physics.h"
#include "platform/relay/Client.h"
#include "platform/toolkit/grab/Holds.h"
#include "world/objects/colliders/IgnoreCollisionManager.h"
#include "world/objects/colliders/TriggerCollider.h"
#include "world/objects/collision/PreCollisionCheck.h"
#include "world/objects/physics/PhysicObject.h"

namespace atrium::objects {

void PhysicRacket::ListFields(Fields& fields) {
    ATRIUM_FIELDS(hittingSurfaceCollider, proximityTrigger, validTriggerLayers);
}

void PhysicRacket::OnCreate() {
    scene::Node& top = GetNode().Root();
    _racketPhysicObject = top.Get<PhysicObject>();
    if (!_racketPhysicObject) {
        SetEnabled(false);
    } else {
        _racketPhysicObject->DestroyConvexColliderHelper();
        // The settings are fixed at once, while the swap of the grab mechanic below waits for an
        // event.
        _racketPhysicObject->hasFixedSettings = true;
        _racketPhysicObject->isFixedKinematic = true;
        const auto setUp = [this] {
            _replaceGrabAttachMechanicOnRoot();
            _disableUnneededComponents();
        };
        // While a room is still being restored, the swap waits until its items have been spawned;
        // after that, the object's own initialization is the signal.
        if (session::RestoreState::Current().isThreeDItemSpawningFinished) {
            _racketPhysicObject->OnInitialized.Add(this, setUp);
        } else {
            session::RestoreState::Current().OnThreeDItemsSpawned.Add(this, setUp);
        }
    }
    // A mask of 0 would let nothing through the proximity trigger, so an unset field falls back to
    // these two layers.
    if (validTriggerLayers == 0)
        validTriggerLayers = scene::MaskOf(scene::layer::kDefault) | scene::MaskOf(scene::layer::kTransparentFx);
    if (hittingSurfaceCollider)
        _hittingSurfaceNormal = Inverse(GetNode().Rotation()) * hittingSurfaceCollider->GetNode().Forward();
    _interactableObject = top.Get<toolkit::Interactable>();
    if (_interactableObject) {
        _interactableObject->OnGrabbed.Add(this, &PhysicRacket::_handlePrimaryGrab);
        _interactableObject->OnReleased.Add(this, &PhysicRacket::_onPrimaryUngrab);
    }
    _rigidbody = top.Get<physics::Body>();
}

void PhysicRacket::OnStart() {
    if (!proximityTrigger || !hittingSurfaceCollider) return;
    const Ref<physics::Collider> trigger = proximityTrigger->Collider();
    proximityTrigger->IgnoreTriggerColliders();
    proximityTrigger->SetTriggerLayerMask(validTriggerLayers);
    proximityTrigger->AddIndestructibleTag();
    if (_interactableObject && trigger) _interactableObject->ignoredColliders.push_back(trigger);
    // Off during the setup, so that nothing enters before the filter and the listener are in
    // place; it is switched on again as the last step.
    if (trigger) trigger->SetEnabled(false);

    for (const Ref<physics::Collider>& own : GetNode().Root().GetAllInChildren<physics::Collider>()) {
        // The racket's other parts move with the hitting surface and would otherwise collide with
        // it and set off the proximity trigger. Parts on other layers are skipped, as the
        // trigger's mask already leaves them out.
        if (own == hittingSurfaceCollider || !(validTriggerLayers & scene::MaskOf(own->GetNode().Layer()))) continue;
        physics::IgnoreCollision(*own, *hittingSurfaceCollider);
        proximityTrigger->AddToIgnoredColliders(*own);
    }
    if (_rigidbody) _rigidbody->SetCenterOfMass(_rigidbody->CenterOfMass());
    proximityTrigger->OnTriggerEntered.Add(this, &PhysicRacket::_handleObjectBasedOnType);
    hittingSurfaceCollider->SetTrigger(false);
    hittingSurfaceCollider->SetEnabled(true);
    if (trigger) trigger->SetEnabled(true);
}

void PhysicRacket::OnDestroy() {
    // The velocity loop reads this after each step and ends.
    _isVelocityUpdateActive = false;
    if (_interactableObject) {
        _interactableObject->OnGrabbed.RemoveAll(this);
        _interactableObject->OnReleased.RemoveAll(this);
    }
    if (proximityTrigger) proximityTrigger->OnTriggerEntered.RemoveAll(this);
}

bool PhysicRacket::IsRacketGrabbedLocally() const {
    return _racketPhysicObject && _racketPhysicObject->IsPrimaryGrabbedLocally();
}

bool PhysicRacket::IsRacketGrabbedByOtherClient() const {
    return _racketPhysicObject && _racketPhysicObject->IsGrabbedByOtherClient();
}

IgnoreCollisionManager* PhysicRacket::GetIgnoreCollisionManager() const {
    // Null without a physics object, or when its manager is of another type; callers have to
    // check.
    return _racketPhysicObject ? dynamic_cast<IgnoreCollisionManager*>(_racketPhysicObject->IgnoreCollisionManager())
                               : nullptr;
}

bool PhysicRacket::IsStillGrabbed() const {
    return _interactableObject && _interactableObject->IsGrabbed();
}

void PhysicRacket::_replaceGrabAttachMechanicOnRoot() {
    if (!_interactableObject) return;
    scene::Node& thing = _interactableObject->GetNode();
    // The new mechanic is looked for on the racket's own node, while the old joint hold is on the
    // node of the interactable. Without a tracking hold the old reference stays as it was.
    const Ref<toolkit::TrackingHold> tracking = Get<toolkit::TrackingHold>();
    if (tracking) _interactableObject->hold = tracking;
    if (const Ref<toolkit::JointHold> joint = thing.Get<toolkit::JointHold>()) joint->Destroy();
    // Not awaited: the joint may outlast this method until the racket is let go.
    _destroyFixedJoint();
    // A hand that held the racket under the old mechanic takes it up again with the new one.
    if (!tracking || !_grabbingController || !_interactableObject->IsGrabbedBy(*_grabbingController)) return;
    tracking->Reset();
    if (const Ref<physics::Body> handBody = _grabbingController->Get<physics::Body>())
        tracking->Begin(*_grabbingController, thing, handBody);
}

Task<> PhysicRacket::_destroyFixedJoint() {
    if (!_interactableObject) co_return;
    const Ref<physics::FixedJoint> joint = _interactableObject->GetNode().Get<physics::FixedJoint>();
    if (!joint) co_return;
    co_await Until([this] { return !IsRacketGrabbedLocally(); });
    // The joint may have been destroyed by others during the wait.
    if (joint) joint->Destroy();
}

void PhysicRacket::_disableUnneededComponents() {
    if (!_racketPhysicObject) return;
    _racketPhysicObject->DisableSnapAndAlignOnInstantiation();
    if (const Ref<PreCollisionCheck> check = _racketPhysicObject->Get<PreCollisionCheck>()) check->Destroy();
}

void PhysicRacket::_handlePrimaryGrab(const toolkit::Interaction& interaction) {
    // A second hand changes nothing. The loop runs from the first grab, whichever of the object's handlers heard
    // of it first.
    if (_isVelocityUpdateActive || !interaction.hand) return;
    _grabbingController = interaction.hand;
    StartVelocityUpdate();
    // Has work to do only if something was already being ignored before the grab; otherwise the
    // routine ends at its first test.
    _startCleanupRoutine();
}

void PhysicRacket::StartVelocityUpdate() {
    if (_isVelocityUpdateActive) return;
    // Set before the loop starts, since the loop runs only while the flag holds.
    _isVelocityUpdateActive = true;
    _updateVelocity();
}

Task<> PhysicRacket::_updateVelocity() {
    if (!_grabbingController) co_return;
    // The starting point for the first difference; without it the first step would measure the way
    // from an old position and report a far too high speed.
    _lastControllerPosition = _grabbingController->Position();
    while (_isVelocityUpdateActive) {
        co_await PhysicsSteps(1);
        if (!_grabbingController) break;
        // The hand's tracking moves the racket by its velocity: held, it is simulated, but for the steps after a hit.
        if (_rigidbody && _rigidbody->IsKinematic() && !_isResolving && IsStillGrabbed())
            _rigidbody->SetKinematic(false);
        const Vec3 position = _grabbingController->Position();
        // A hand that moves 0.03 m in a step of 0.02 s has a velocity of 1.5 m/s.
        _controllerVelocity = (position - _lastControllerPosition) / Time::FixedDelta();
        _lastControllerPosition = position;
    }
}

Task<> PhysicRacket::_handlePrimaryUngrab() {
    // Letting go with one of two hands ends nothing, as the other still holds the racket.
    if (!_isVelocityUpdateActive || IsStillGrabbed()) co_return;
    _isVelocityUpdateActive = false;
    _controllerVelocity = {};
    // The racket stays where it was released: its motion is cleared first, then it becomes
    // kinematic and no longer falls or gets pushed.
    if (_rigidbody) {
        _rigidbody->SetVelocity({});
        _rigidbody->SetAngularVelocity({});
        _rigidbody->SetKinematic(true);
    }
    if (!_isOverlapRoutineRunning) co_return;
    co_await Seconds(kTemporaryIgnoreCleanupInterval);
    _isOverlapRoutineRunning = false;
}

void PhysicRacket::_handleObjectBasedOnType(physics::Collider& collider) {
    scene::Node& top = collider.GetNode().Root();
    if (const Ref<PhysicObject> object = top.Get<PhysicObject>()) {
        // The racket's own parts need no handling.
        if (object == _racketPhysicObject) return;
        if (_shouldIgnoreCollisions(*object)) {
            _temporarilyIgnoreCollisions(top);
        } else {
            _handleActivePhysicObject(*object);
        }
        return;
    }
    _handleNonPhysicObject(collider);
}

bool PhysicRacket::_shouldIgnoreCollisions(const PhysicObject& object) const {
    // An object that is not simulated would act as a fixed obstacle to the held racket, so it is
    // passed through.
    if (!object.IsActivePhysicsObject() || !object.PhysicsEnabled()) return true;
    // A racket and an object held by two different clients pass through each other, whichever of
    // the two is held here.
    if (object.IsPrimaryGrabbedLocally() && IsRacketGrabbedByOtherClient()) return true;
    return object.IsGrabbedByOtherClient() && IsRacketGrabbedLocally();
}

void PhysicRacket::_temporarilyIgnoreCollisions(scene::Node& top) {
    IgnoreCollisionManager* manager = GetIgnoreCollisionManager();
    if (!manager || manager->IsCollisionIgnored(top.Id())) return;
    // Without solid colliders there is nothing to ignore.
    if (IgnoreCollisionManager::SolidColliders(top).empty()) return;
    // Comes before the cleanup routine, whose loop ends at once while nothing is being ignored.
    manager->StartIgnoreCollision(top);
    _startCleanupRoutine();
}

void PhysicRacket::_handleActivePhysicObject(PhysicObject& object) {
    if (IsRacketGrabbedLocally()) {
        // Asked for on approach and flushed at once, so that the request is on its way before the
        // hit itself.
        object.RequestOwnershipPredictively();
        relay::Client::Current().Flush();
    }
    IgnoreCollisionManager* manager = GetIgnoreCollisionManager();
    const int32_t id = object.GetNode().Root().Id();
    // An object that was ignored while dormant or held elsewhere becomes hittable again.
    if (manager && manager->IsCollisionIgnored(id)) manager->StopIgnoreCollision(id);
}

void PhysicRacket::_handleNonPhysicObject(physics::Collider& collider) {
    if (!hittingSurfaceCollider) return;
    // The pause happens once per collider; a pair that is already ignored needs no second one.
    if (!physics::IsCollisionIgnored(*hittingSurfaceCollider, collider)) {
        _toggleHittingColliderWithDelay(1);
        physics::IgnoreCollision(*hittingSurfaceCollider, collider);
    }
    // From now on the trigger's filter drops this collider, so it does not come back here.
    if (proximityTrigger) proximityTrigger->AddToIgnoredColliders(collider);
}

Task<> PhysicRacket::_toggleHittingColliderWithDelay(int steps) {
    // Both the body's detection and the surface go off for these steps, so the racket does not
    // knock against the collider that has just come near.
    if (_rigidbody) _rigidbody->SetDetectsCollisions(false);
    if (hittingSurfaceCollider) hittingSurfaceCollider->SetEnabled(false);
    co_await PhysicsSteps(steps);
    if (hittingSurfaceCollider) hittingSurfaceCollider->SetEnabled(true);
    if (_rigidbody) _rigidbody->SetDetectsCollisions(true);
}

void PhysicRacket::_startCleanupRoutine() {
    if (_isOverlapRoutineRunning) return;
    _isOverlapRoutineRunning = true;
    _temporaryIgnoreCleanupRoutine();
}

Task<> PhysicRacket::_temporaryIgnoreCleanupRoutine() {
    while (GetIgnoreCollisionManager() && GetIgnoreCollisionManager()->IsIgnoringCollision()) {
        co_await Seconds(kTemporaryIgnoreCleanupInterval);
        _cleanUpTemporarilyIgnoredColliders();
        // Tested after the cleaning, so a racket that has been released still gets one last pass.
        if (!IsRacketGrabbedLocally()) break;
    }
    _isOverlapRoutineRunning = false;
}

void PhysicRacket::_cleanUpTemporarilyIgnoredColliders() {
    IgnoreCollisionManager* manager = GetIgnoreCollisionManager();
    if (!manager || !proximityTrigger || !proximityTrigger->Collider()) return;
    // Objects are compared by the id of their root, as the manager keeps them. If the roots 7 and
    // 9 are ignored and only a collider of 7 still overlaps, 9 is released and 7 stays ignored.
    const std::vector<Ref<physics::Collider>> overlaps = core::ColliderOverlapUtility::GetOverlaps(
        proximityTrigger->Collider(), {validTriggerLayers, physics::Triggers::Ignore});
    if (overlaps.empty()) return manager->StopAllIgnoredCollisions();
    std::vector<int32_t> present;
    for (const Ref<physics::Collider>& collider : overlaps) present.push_back(collider->GetNode().Root().Id());
    for (const int32_t id : manager->GetIgnoredCollisionInstanceIDs()) {
        if (std::ranges::find(present, id) == present.end()) manager->StopIgnoreCollision(id);
    }
}

bool PhysicRacket::CheckDownwardMovement() const {
    if (!IsRacketGrabbedLocally() || !_rigidbody) return false;
    const Vec3 body = _rigidbody->Velocity();
    // Hand and body both have to move down, and the mean of their full speeds, sideways motion
    // included, has to exceed 0.05: 0.06 and 0.03 give 0.045, which is too slow.
    return body.y < 0 && _controllerVelocity.y < 0 && (Length(body) + Length(_controllerVelocity)) * 0.5f > 0.05f;
}

bool PhysicRacket::_isObjectStillInContact(const Ref<physics::Collider>& hitCollider) const {
    if (!hitCollider || !hittingSurfaceCollider) return false;
    const Bounds a = hitCollider->WorldBounds(), b = hittingSurfaceCollider->WorldBounds();
    for (int axis = 0; axis < 3; ++axis) {
        // A gap on one axis is enough to part the two boxes; faces that just touch still count as
        // contact. The boxes lie along the world axes, so tilted shapes can count as touching
        // while a gap remains between them.
        if (a.Min()[axis] > b.Max()[axis] || b.Min()[axis] > a.Max()[axis]) return false;
    }
    return true;
}

Task<> PhysicRacket::EnsureColliderSeparation(Ref<physics::Collider> hitCollider) {
    int counter = 0;
    // Ends early when the two part or the racket no longer moves down. Only a full count of steps
    // leads to the move below.
    while (_isObjectStillInContact(hitCollider) && counter < kMaxStuckSteps && CheckDownwardMovement()) {
        co_await PhysicsSteps(1);
        ++counter;
    }
    if (counter >= kMaxStuckSteps) _moveHitColliderAbove(hitCollider);
}

void PhysicRacket::_moveHitColliderAbove(const Ref<physics::Collider>& hitCollider) const {
    if (!hitCollider || !hittingSurfaceCollider) return;
    const Ref<physics::Body> body = hitCollider->AttachedBody();
    if (!body) return;
    const Bounds surface = hittingSurfaceCollider->WorldBounds(), hit = hitCollider->WorldBounds();
    const Vec3 at = hitCollider->GetNode().Position();
    // Only the height changes: with the top of the surface at 1.2 and a half height of 0.1, the
    // object goes to 1.3.
    body->MovePosition({at.x, surface.Max().y + hit.Extents().y, at.z});
}

Task<> PhysicRacket::EnsureCollisionResolution() {
    if (!IsStillGrabbed() || !_rigidbody || _isResolving) co_return;
    // Keeps the velocity loop from making the racket dynamic again during the wait, and further
    // hits from starting a second resolution.
    _isResolving = true;
    co_await PhysicsSteps(1);
    _rigidbody->SetKinematic(true);
    // The racket stands firm for two steps after the one that took the hit, so the hit object can
    // leave without pushing it back.
    co_await PhysicsSteps(2);
    _isResolving = false;
    // A racket released in the meantime stays kinematic, as the release left it.
    if (IsStillGrabbed() && _rigidbody) _rigidbody->SetKinematic(false);
}

}  // namespace atrium::objects

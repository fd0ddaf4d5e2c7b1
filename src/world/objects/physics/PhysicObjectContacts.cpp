// Contacts of physics objects become forces that every client applies; a holder's teleports and turns pause
// collisions for a moment.

#include "foundation/session/RestoreState.h"
#include "platform/base/Wait.h"
#include "platform/relay/Client.h"
#include "world/interaction/rig/XRRig.h"
#include "world/objects/physics/PhysicObject.h"
#include "world/objects/sync/ForcePacket.h"
#include "world/objects/sync/PhysicSync.h"

namespace atrium::objects {

namespace {

/// The physics object that a collider belongs to: the one on its object's top node, or the nearest above it for
/// one that stands inside another object, as a game's ball does.
Ref<PhysicObject> PhysicObjectAtRoot(const scene::Component& component) {
    if (const Ref<PhysicObject> atRoot = component.GetNode().Root().Get<PhysicObject>()) return atRoot;
    return component.GetNode().GetInParents<PhysicObject>(scene::Search::All);
}

}  // namespace

void PhysicObject::_initializeCollisionHandler() {
    const auto& make = PhysicCompanions::Current().makeCollisionHandler;
    if (make) _collisionHandler = make(*this);
    if (!_data.Sync) return;
    // Removing before adding leaves a single registration when the initialization runs again, so
    // one processed force is not marked twice.
    _data.Sync->OnForceAtPositionProcessed.Remove(this, &PhysicObject::_markCollisionAsProcessed);
    _data.Sync->OnForceAtPositionProcessed.Add(this, &PhysicObject::_markCollisionAsProcessed);
}

void PhysicObject::_markCollisionAsProcessed() {
    if (_collisionHandler) _collisionHandler->MarkCollisionAsProcessed();
}

void PhysicObject::OnContactEnter(const physics::Contact& contact) {
    if (!contact.other) return;
    const Ref<PhysicObject> other = PhysicObjectAtRoot(*contact.other);
    if (!other || other.Get() == this) return;
    // Only this object's handler decides whether the contact counts. The other object's handler
    // may then take over the processing, but needs a strictly higher priority: at 2 against 2 this
    // object's own handler keeps it, at 3 against 2 the other's runs. Either way it receives this
    // object and this object's contact.
    if (_collisionHandler && _collisionHandler->ShouldHandleCollision(*this, contact)) {
        ICollisionHandler* handler = _collisionHandler.get();
        if (other->_collisionHandler && other->_collisionHandler->GetPriority() > handler->GetPriority())
            handler = other->_collisionHandler.get();
        handler->ProcessCollision(*this, contact);
    }
    // Two things held by two users would push each other about.
    if (_data.IsPrimaryGrabbedLocally && !other->IsActivePhysicsObject() && other->IsGrabbedByOtherClient()) {
        if (_ignoreCollisionManager) _ignoreCollisionManager->StartIgnoreCollision(other->RootObject().Root());
        if (other->_ignoreCollisionManager) other->_ignoreCollisionManager->StartIgnoreCollision(RootObject());
    }
}

// A carried object that is not simulated itself can still wake what it touches. The other body
// must be owned by this client, have physics enabled, and be neither held by anyone nor snapped
// down; otherwise waking it would interfere with whoever or whatever holds it in place.
void PhysicObject::OnTriggerEnter(physics::Collider& collider) {
    if (IsActivePhysicsObject() || !_isKinematicOnGrab) return;
    const Ref<PhysicObject> other = PhysicObjectAtRoot(collider);
    if (!other || other.Get() == this) return;
    if (other->IsMine() && other->PhysicsEnabled() && !other->IsPrimaryGrabbedLocally() &&
        !other->IsGrabbedByOtherClient() && !other->IsSnappedDown()) {
        // The body is marked as simulated before it is made non-kinematic, so the shared state
        // already agrees when the kinematic change takes effect.
        other->_data.IsPhysicsActive = true;
        other->SetKinematicState(false);
    }
}

void PhysicObject::SendForceAtPositionToAllClients(Vec3 force, Vec3 position, int forceMode, int playerId) {
    if (!IsActivePhysicsObject() || !_data.Sync) return;
    // The contact point travels in this object's local space, since the object's pose can differ a
    // little between clients; _applyForceOnSender converts it back with its own pose. The force is
    // not converted and stays a world vector.
    _data.Sync->Send_ForceAtPositionToAllClients(force, GetNode().PointToLocal(position), forceMode, playerId);
}

// Forces that arrive while the session is still spawning, or that carry an unknown mode, are
// dropped before any state changes. After that every receiving client marks the object as
// simulated, but only the one that sent the force pushes the body. The others merely follow its
// stream.
void PhysicObject::_applyForceAtPosition(Vec3 force, Vec3 position, int forceMode, int idFromSentPlayer) {
    if (!session::RestoreState::Current().isSpawningFinished) return;
    const std::optional<physics::ForceMode> mode = ForceModeFromWire(forceMode);
    if (!mode) return;
    _data.IsPhysicsActive = true;
    if (idFromSentPlayer == relay::Client::Current().Me().ActorNumber()) {
        _applyForceOnSender(force, position, *mode, idFromSentPlayer);
    } else {
        _handleForceApplication(idFromSentPlayer);
    }
}

Task<> PhysicObject::_applyForceOnSender(Vec3 force, Vec3 position, physics::ForceMode mode, int idFromSentPlayer) {
    SetKinematicState(false);
    // The wait for ownership is counted in physics steps and rounded up, so it is never cut short.
    // A wait of 1.01 seconds with steps of 0.02 seconds gives 50.5, hence 51 steps. A client that
    // already owns the object skips the loop and applies the force at once.
    const int maxSteps = int(std::ceil(OwnershipWaitSeconds / Time::FixedDelta()));
    for (int step = 0; !IsMine(); ++step) {
        // Forces whose ownership never came must not pile up and fire later.
        if (step >= maxSteps) co_return;
        co_await PhysicsSteps(1);
    }
    // The body is fetched after the wait, because it may have changed or gone while the coroutine
    // was suspended.
    const Ref<physics::Body> body = _data.Rigidbody;
    if (!body) co_return;
    // The squared length is compared, so the limit is an offset of about 0.00001 from the object's
    // origin. An offset of 0.000005 squares to 2.5e-11 and counts as no position: the force is
    // then applied without a point.
    if (glm::dot(position, position) < 9.99999944e-11f) {
        body->AddForce(force, mode);
    } else {
        body->AddForceAt(force, GetNode().PointToWorld(position), mode);
    }
    _data.Sync->SetForceApplied();
    _handleForceApplication(idFromSentPlayer);
}

void PhysicObject::_handleForceApplication(int idFromSentPlayer) {
    const Ref<relay::View> view = relay::View::Of(*this);
    // The stream starts only if the sender is the owner at this moment. If ownership has not
    // reached the sender yet, the call does nothing and does not try again.
    if (view && view->OwnerActor() == idFromSentPlayer && _currentStateHandler) _currentStateHandler->StartStream();
}

void PhysicObject::_temporarilyPauseCollisions() {
    if (!_currentStateHandler) return;
    _currentStateHandler->DisableCollisionDetection();
    _currentStateHandler->EnableCollisionDetectionWithDelay(250);
}

void PhysicObject::_subscribeLocomotion() {
    // The flag keeps a second grab from registering the four callbacks twice. Without a state
    // handler there is nothing to pause, so the flag stays false and a later call can still
    // subscribe.
    if (!_currentStateHandler || _isLocomotionSubscribed) return;
    _isLocomotionSubscribed = true;
    auto& callbacks = interaction::LocomotionCallbacks::Current();
    callbacks.OnPlayerTeleportStarted.Add(this, &PhysicObject::_pauseCollisionsAndNotifyOthers);
    callbacks.OnTeleportFadeEnded.Add(this, &PhysicObject::_unpauseCollisions);
    callbacks.OnPlayerRotationStarted.Add(this, &PhysicObject::_pauseCollisionsAndNotifyOthers);
    callbacks.OnPlayerRotationEnded.Add(this, &PhysicObject::_unpauseCollisionsDelayed);
}

void PhysicObject::_unsubscribeLocomotion() {
    if (!_currentStateHandler || !_isLocomotionSubscribed) return;
    _isLocomotionSubscribed = false;
    // The count is reset before the pending check below, since the end callbacks that would have
    // re-enabled collisions are about to be removed.
    _currentStateHandler->ResetCollisionReEnableCount();
    auto& callbacks = interaction::LocomotionCallbacks::Current();
    callbacks.OnPlayerTeleportStarted.RemoveAll(this);
    callbacks.OnTeleportFadeEnded.RemoveAll(this);
    callbacks.OnPlayerRotationStarted.RemoveAll(this);
    callbacks.OnPlayerRotationEnded.RemoveAll(this);
    // A release in the middle of a teleport must not leave the object falling through the floor.
    if (!_currentStateHandler->IsReEnablePending()) _currentStateHandler->EnableCollisionDetection();
}

void PhysicObject::_pauseCollisionsAndNotifyOthers(Pose) {
    if (!_currentStateHandler) return;
    _currentStateHandler->DisableCollisionDetection();
    // The other clients are told as well, because their copies of the held object jump along with
    // the holder.
    if (_data.Sync) _data.Sync->Send_TemporarilyPauseCollision();
}

void PhysicObject::_unpauseCollisions() {
    // A teleport ends with the fade and re-enables with zero delay, whereas a rotation uses 250,
    // the same value as _temporarilyPauseCollisions.
    if (_currentStateHandler) _currentStateHandler->EnableCollisionDetectionWithDelay(0);
}

void PhysicObject::_unpauseCollisionsDelayed(Pose) {
    if (_currentStateHandler) _currentStateHandler->EnableCollisionDetectionWithDelay(250);
}

}  // namespace atrium::objects

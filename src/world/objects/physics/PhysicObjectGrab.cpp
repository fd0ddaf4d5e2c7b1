// A hand here takes the object, streams it and carries it; letting go throws it or sets it down.

#include "platform/base/Wait.h"
#include "platform/physics/FixedJoint.h"
#include "platform/relay/Client.h"
#include "platform/toolkit/follow/VelocityMeter.h"
#include "platform/toolkit/grab/Interactable.h"
#include "world/objects/physics/PhysicObject.h"
#include "world/objects/sync/PhysicSync.h"

namespace atrium::objects {

void PhysicObject::_onGrabbed(const toolkit::Interaction& interaction) {
    // A second hand on an object already held here changes nothing: the first grab stays the
    // primary one and no new message is sent. The flag must be set before _grab starts, which
    // tests it again after its wait.
    if (_data.IsPrimaryGrabbedLocally) return;
    _data.IsPrimaryGrabbedLocally = true;
    if (_data.Sync) _data.Sync->Send_GrabStateChange(true);
    _grab(interaction.hand);
}

Task<> PhysicObject::_grab(Ref<scene::Node> hand) {
    // Each grab keeps its own number, and a release raises the counter too. If grab 1 is waiting
    // when the hand lets go, the counter becomes 2 and the resumed coroutine stops; a quick second
    // grab makes it 3 and continues alone.
    const int grab = ++_grabs;
    if (_velocityEstimator) _velocityEstimator->SetEnabled(true);
    // The pose is stored and sent before the follower can move the object, so it records where the
    // object was picked up.
    SetLastGrabbedPoseLocallyAndSendToOthers();
    _subscribeLocomotion();
    ForceTransferOwnership();
    if (IsMine() && _currentStateHandler) _currentStateHandler->StartStream();
    _overridePreviousKinematicState(false);
    // With physics enabled the body stays under simulation and only needs the non-kinematic check.
    // Everything below, the kinematic check, the helper collider and the follower, serves objects
    // with physics off.
    if (_data.IsPhysicsEnabled()) {
        StartNonKinematicPreCollisionCheck(true);
        co_return;
    }
    if (_preCollisionCheck) {
        _preCollisionCheck->SetGrabbed(true);
        _preCollisionCheck->StartKinematicCheck();
    }
    if (_convexHelperCollider) _convexHelperCollider->SetColliderEnabled(true);
    if (!_isKinematicOnGrab) co_return;
    // A fixed joint left in place would hold the object back while the follower tries to carry it.
    if (const Ref<physics::FixedJoint> joint = Get<physics::FixedJoint>()) joint->DestroyNow();
    co_await Seconds(0.005);
    // A release, or a hand-over, during the wait ends this grab.
    if (grab != _grabs || !_data.IsPrimaryGrabbedLocally || !hand) co_return;
    if (_interactableObject) _interactableObject->SetKinematic(true);
    if (_kinematicFollower) _kinematicFollower->StartFollowing(*hand);
}

void PhysicObject::_onUngrabbed(const toolkit::Interaction&) {
    // Letting go with one of two hands is no release: the interactable still reports a grab, and
    // the object stays held.
    if (!_data.IsPrimaryGrabbedLocally || (_interactableObject && _interactableObject->IsGrabbed())) return;
    // This invalidates a _grab that is still waiting, which would otherwise start following a hand
    // that has let go.
    ++_grabs;
    if (_velocityEstimator) _velocityEstimator->SetEnabled(false);
    _unsubscribeLocomotion();
    _data.IsPrimaryGrabbedLocally = false;
    if (_data.Sync) _data.Sync->Send_GrabStateChange(false);
    _stopOverlapCheck();
    if (_convexHelperCollider) _convexHelperCollider->SetColliderEnabled(false);
    if (_ignoreCollisionManager && _ignoreCollisionManager->IsIgnoringAny())
        _ignoreCollisionManager->StopAllIgnoredCollisions();
    if (_kinematicFollower) _kinematicFollower->StopFollowing();
    // When another client has taken the object over, its holder decides how the body behaves, so
    // the kinematic and physics state here is left alone.
    if (_data.IsPrimaryGrabbedByOtherClient) return;
    if (_data.IsPhysicsEnabled()) {
        StartNonKinematicPreCollisionCheck(false);
        // An object that was resting with physics enabled starts being simulated on release, using
        // its configured kinematic setting. One that was already simulated keeps its state and its
        // motion.
        if (!_data.IsPhysicsActive) {
            SetKinematicState(_isKinematicConfigured);
            _overridePreviousKinematicState(false);
            _data.IsPhysicsActive = true;
        }
    } else {
        if (_data.Rigidbody && !_data.Rigidbody->IsKinematic()) SetKinematicState(true);
        _overridePreviousKinematicState(true);
        _data.IsPhysicsActive = false;
    }
    // Let go of on a snap, it stays there: a snap that comes after the release keeps it still as it lands.
    _keepSnappedDownStill();
}

void PhysicObject::_updateGrabStateForRemoteClient(bool isCurrentlyGrabbed) {
    _data.IsPrimaryGrabbedByOtherClient = isCurrentlyGrabbed;
    if (_ignoreCollisionManager && _ignoreCollisionManager->IsIgnoringAny())
        _ignoreCollisionManager->StopAllIgnoredCollisions();
    // The remote flag is recorded even while this client holds the object, since _onUngrabbed
    // reads it later. The state handler is not told, so a remote grab does not disturb the local
    // hold.
    if (_data.IsPrimaryGrabbedLocally) return;
    if (_currentStateHandler) _currentStateHandler->HandleGrabbingOnNonOwner(isCurrentlyGrabbed);
}

void PhysicObject::SetLastGrabbedPoseLocallyAndSendToOthers() {
    _lastGrabbedPose = GetNode().WorldPose();
    if (_data.Sync) _data.Sync->Send_LastGrabbedPose(_lastGrabbedPose);
}

void PhysicObject::HandleRespawn() {
    // The cast yields null both for an absent handler and for one of another mode, so a respawn is
    // passed on only while the active physics handler is current.
    if (auto* active = dynamic_cast<ActivePhysicsStateHandler*>(_currentStateHandler.get()))
        active->HandleRespawnOnClient();
}

void PhysicObject::_stopOverlapCheck() {
    if (!_preCollisionCheck) return;
    _preCollisionCheck->SetGrabbed(false);
    _preCollisionCheck->StopKinematicCheck();
}

// The check needs a body that is not kinematic, and the switch to that state may come slightly
// after the grab or release. One retry follows after 0.25 seconds; if the conditions still fail,
// no check starts.
Task<> PhysicObject::StartNonKinematicPreCollisionCheck(bool isGrabbed) {
    auto canStart = [this] { return _preCollisionCheck && _data.Rigidbody && !_data.Rigidbody->IsKinematic(); };
    if (!canStart()) {
        co_await Seconds(0.25);
        if (!canStart()) co_return;
    }
    _preCollisionCheck->SetGrabbed(isGrabbed);
    _preCollisionCheck->StartNonKinematicCheck();
}

void PhysicObject::StopNonKinematicPreCollisionCheck() {
    if (_preCollisionCheck) _preCollisionCheck->StopNonKinematicCheck();
}

void PhysicObject::UpdatePreCollisionCheck(bool enable) {
    if (enable) {
        // The current grab is looked up here because the caller only says whether checking is
        // wanted, not whether a hand holds the object.
        StartNonKinematicPreCollisionCheck(_interactableObject && _interactableObject->IsGrabbed());
    } else {
        StopNonKinematicPreCollisionCheck();
    }
}

void PhysicObject::UpdatePreCollisionCheckBounds() {
    // The box comes from GetRelevantBounds, the same source UpdateMass uses, so the extents must
    // be refreshed after the object's size changes.
    if (_preCollisionCheck) _preCollisionCheck->SetBoundExtents(GetRelevantBounds().Extents());
}

}  // namespace atrium::objects

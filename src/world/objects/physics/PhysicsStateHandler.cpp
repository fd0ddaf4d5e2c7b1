/*
 * Switches a physics object between simulating its body and holding it kinematic, as ownership,
 * grabs and respawns ask for it, and pauses its collisions. Both modes share these steps and the
 * object's data; they differ in what a change of owner or a release does. The active mode may
 * start the simulation again, while the passive one keeps stopping it. Once Dispose has cleared
 * the data pointer, the steps find no data and do nothing.
 */
#include "world/objects/physics/PhysicsStateHandler.h"

#include "foundation/session/RestoreState.h"
#include "platform/base/Wait.h"
#include "world/objects/sync/PhysicSync.h"

namespace atrium::objects {

bool PhysicsStateHandler::IsOwner() const {
    return _data && _data->Sync && _data->Sync->IsMine();
}

// The pending re-enable is cancelled before the data goes. The destructor calls this again, which
// changes nothing the second time.
void PhysicsStateHandler::Dispose() {
    _enableCollisionCts.Cancel();
    _isReEnablePending = false;
    _data = nullptr;
}

void PhysicsStateHandler::StartStream() {
    if (_data && _data->Sync) _data->Sync->SwitchToSmoothSync(_data->IsPhysicsActive);
}

// Does nothing while physics is disabled, so callers that want motion have to enable physics
// first, as RestartSimulation does.
void PhysicsStateHandler::StartSimulation() {
    if (_data && _data->Rigidbody && _data->IsPhysicsEnabled()) _data->Rigidbody->SetKinematic(false);
}

void PhysicsStateHandler::StopSimulation() {
    if (_data && _data->Rigidbody) _data->Rigidbody->SetKinematic(true);
}

void PhysicsStateHandler::HandleGrabbingOnNonOwner(bool isCurrentlyGrabbed) {
    if (!_data) return;
    _data->IsPrimaryGrabbedByOtherClient = isCurrentlyGrabbed;
    isCurrentlyGrabbed ? HandlePrimaryGrabOnNonOwner() : HandlePrimaryUngrabOnNonOwner();
}

// The body turns kinematic before the stream starts, so that local forces do not work against the
// streamed hand.
void PhysicsStateHandler::HandlePrimaryGrabOnNonOwner() {
    StopSimulation();
    StartStream();
}

void PhysicsStateHandler::HandlePrimaryUngrabOnNonOwner() {
    EnableCollisionDetection();
}

void PhysicsStateHandler::EnableCollisionDetection() {
    if (_data && _data->Rigidbody && !_data->Rigidbody->DetectsCollisions())
        _data->Rigidbody->SetDetectsCollisions(true);
}

// Two overlapping pauses on the owner bring the count to 2. The first delayed re-enable lowers it
// to 1 and leaves collisions off; the second reaches 0 and turns them on. A client that is not the
// owner keeps no count. Any running wait is cancelled, or it could end this new pause early.
void PhysicsStateHandler::DisableCollisionDetection() {
    if (IsOwner()) {
        ++_collisionReEnableCount;
    } else {
        _collisionReEnableCount = 0;
    }
    _enableCollisionCts.Cancel();
    _isReEnablePending = false;
    if (_data && _data->Rigidbody && _data->Rigidbody->DetectsCollisions())
        _data->Rigidbody->SetDetectsCollisions(false);
}

Task<> PhysicsStateHandler::EnableCollisionDetectionWithDelay(int delayInMilliseconds) {
    if (_collisionReEnableCount > 0 && IsOwner()) --_collisionReEnableCount;
    _enableCollisionCts.Cancel();
    // The old source has just been cancelled, so the new wait needs one of its own.
    _enableCollisionCts = CancelSource();
    const CancelToken token = _enableCollisionCts.Token();
    // A delay of 0 or less skips the wait; 1500 waits 1.5 seconds.
    _isReEnablePending = delayInMilliseconds >= 1;
    if (_isReEnablePending) {
        co_await Seconds(delayInMilliseconds / 1000.0, token);
        _isReEnablePending = false;
    }
    // Checked after the wait, so that a pause begun in the meantime still counts.
    if (_collisionReEnableCount < 1) EnableCollisionDetection();
}

// The active mode.

ActivePhysicsStateHandler::ActivePhysicsStateHandler(PhysicObjectData& data) : PhysicsStateHandler(data) {
    _initializeWhenReady();
}

void ActivePhysicsStateHandler::_initializeWhenReady() {
    session::RestoreState& restore = session::RestoreState::Current();
    if (restore.isSpawningFinished) {
        _initializeDirectly();
    } else {
        restore.OnSessionRestored.Add(this, &ActivePhysicsStateHandler::_initializeOnSessionRestore);
    }
}

Task<> ActivePhysicsStateHandler::_initializeDirectly() {
    co_await PhysicsSteps(3);
    // Dispose may have cleared the data during the three physics steps.
    if (!_data) co_return;
    if (_data->IsPrimaryGrabbedLocally) {
        // An object already in the local hand needs its owner's rights for its stream to lead, so
        // they are asked for.
        if (!IsOwner() && _data->Sync) _data->Sync->Send_OwnershipRequest(true);
        StartStream();
    }
}

void ActivePhysicsStateHandler::_initializeOnSessionRestore() {
    if (!_data || !_data->Sync) return Log::Error("Failed to get PhysicSync");
    StartStream();
    // The owner's body is left as it is; the others match theirs to the restored physics flags.
    if (IsOwner()) return;
    _data->IsPhysicsEnabled() && _data->IsPhysicsActive ? StartSimulation() : StopSimulation();
}

// A new owner's body is not started here; only a client that is not the owner is made kinematic.
void ActivePhysicsStateHandler::HandleOwnershipChange(bool isOwner) {
    StartStream();
    if (!isOwner) StopSimulation();
}

void ActivePhysicsStateHandler::HandlePrimaryUngrabOnNonOwner() {
    PhysicsStateHandler::HandlePrimaryUngrabOnNonOwner();
    if (_data && _data->IsPhysicsEnabled()) {
        StartStream();
    } else {
        StopSimulation();
    }
}

void ActivePhysicsStateHandler::RestartSimulation() {
    if (!_data) return;
    // The flags are set while the body is kinematic, and StartSimulation comes last because it
    // reads the enabled flag.
    StopSimulation();
    _data->SetPhysicsEnabled(true);
    _data->IsPhysicsActive = true;
    StartSimulation();
}

void ActivePhysicsStateHandler::HandleRespawnOnClient() {
    if (!_data) return;
    // Velocities are cleared only on a body that is being simulated.
    if (_data->Rigidbody && !_data->Rigidbody->IsKinematic()) {
        _data->Rigidbody->SetVelocity({});
        _data->Rigidbody->SetAngularVelocity({});
    }
    // States from before the respawn would otherwise draw the object back towards its old place.
    if (_data->Sync) _data->Sync->GetSmoothSync()->ClearBuffer();
    StartSimulation();
    StartStream();
}

// The passive mode.

PassivePhysicsStateHandler::PassivePhysicsStateHandler(PhysicObjectData& data) : PhysicsStateHandler(data) {
    // An object in the local hand is left to that grab.
    if (!data.IsPrimaryGrabbedLocally) StopSimulation();
    StartStream();
}

void PassivePhysicsStateHandler::HandleOwnershipChange(bool isOwner) {
    if (!_data) return;
    // Physics goes off for the old and the new owner alike, so a later StartSimulation has no
    // effect.
    _data->SetPhysicsEnabled(false);
    if (!isOwner) StopSimulation();
    StartStream();
}

void PassivePhysicsStateHandler::HandlePrimaryUngrabOnNonOwner() {
    PhysicsStateHandler::HandlePrimaryUngrabOnNonOwner();
    StopSimulation();
}

}  // namespace atrium::objects

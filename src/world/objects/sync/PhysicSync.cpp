/*
 * Carries a physics object's state between clients: the Send_ methods make remote calls through
 * the view, and the matching _receive methods check the caller and raise events. Listeners of
 * those events act on the physics; the code here keeps only the grab state, the ownership
 * timestamp and a few flags. OnCreate must have run before anything is sent or received, as it
 * finds the SmoothSync and binds the calls. State that only an owner may announce is dropped
 * unless it comes from the view's owner, its controller or the master.
 */
#include "world/objects/sync/PhysicSync.h"

#include "platform/relay/Client.h"
#include "platform/relay/Room.h"
#include "world/objects/sync/ForcePacket.h"

namespace atrium::objects {

namespace {

bool IsFiniteVector(Vec3 v) {
    return IsFinite(v);
}

}  // namespace

void PhysicSync::OnCreate() {
    _smoothSync = Get<SmoothSync>();
    // Added when the node has none, so later code uses _smoothSync without a null check.
    if (!_smoothSync) _smoothSync = GetNode().Add<SmoothSync>();
    _smoothSync->MarkAsPhysicsObject();
    _smoothSync->SetUpdatesEnteringPlayers(false);
    _smoothSync->SetEnabled(true);

    const Ref<relay::View> view = GetView();
    if (!view) return;
    // These strings must equal the ones passed to Call, here and in the ownership code; the
    // compiler can't notice a mismatch. Parameter lists have to agree with the arguments sent as
    // well.
    view->Bind("CheckTransferOwnership", this, &PhysicSync::_checkTransferOwnership);
    view->Bind("Receive_RequestFromPlayer", this, &PhysicSync::_receiveRequestFromPlayer);
    view->Bind("Receive_UpdateFromOwner", this, &PhysicSync::_receiveUpdateFromOwner);
    view->Bind("Receive_GrabStateChange", this, &PhysicSync::_receiveGrabStateChange);
    view->Bind("Receive_PhysicKey", this, &PhysicSync::_receivePhysicKey);
    view->Bind("Receive_LastGrabbedPose", this, &PhysicSync::_receiveLastGrabbedPose);
    view->Bind("Receive_PhysicChange", this, &PhysicSync::_receivePhysicChange);
    view->Bind("Receive_ForceAtPosition", this, &PhysicSync::_receiveForceAtPosition);
    view->Bind("Receive_TemporarilyPauseCollision", this, &PhysicSync::_receiveTemporarilyPauseCollision);
    view->Bind("Receive_InertiaUpdate", this, &PhysicSync::_receiveInertiaUpdate);
    view->Bind("Receive_PredictiveOwnershipRequest", this, &PhysicSync::_receivePredictiveOwnershipRequest);
    view->Bind("Receive_OwnershipChange", this, &PhysicSync::_receiveOwnershipChange);
    view->Bind("Receive_OwnershipOnNonSleepingRigidbody", this, &PhysicSync::_receiveOwnershipOnNonSleepingRigidbody);
}

void PhysicSync::OnEnable() {
    RoomBehaviour::OnEnable();
    const Ref<relay::View> view = GetView();
    // Starting values for the ownership callbacks, which compare the last owner with the last
    // master to decide who takes the object over.
    _lastOwnerActorNumber = view ? view->OwnerActor() : 0;
    const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    _lastMasterClientNumber = room ? room->MasterActor() : relay::kNoActor;
    ResetLatestRequestedPlayer();
}

void PhysicSync::OnDisable() {
    RoomBehaviour::OnDisable();
}

bool PhysicSync::IsMine() const {
    const Ref<relay::View> view = GetView();
    // Having no view counts as owning the object. A false result therefore also proves that the
    // view exists, which the ownership requests rely on when they call GetView() unchecked.
    return !view || view->IsMine();
}

bool PhysicSync::IsConnectionValid() const {
    const relay::Client& client = relay::Client::Current();
    const Ref<relay::View> view = GetView();
    // True implies a view, so the sends that test this first may dereference GetView().
    return client.IsConnected() && client.InRoom() && view && view->Id() != 0;
}

bool PhysicSync::_fromOwnerOrMaster(const relay::MessageInfo& info) const {
    const Ref<relay::View> view = GetView();
    if (!view) return false;
    const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    // Judged by who owns the view when the call arrives, not when it was sent: a late call from a
    // former owner is dropped unless that actor is still the controller or is the master.
    return info.senderActor == view->OwnerActor() || info.senderActor == view->ControllerActor() ||
           (room && info.senderActor == room->MasterActor());
}

// Sends.

void PhysicSync::Send_RequestUpdateFromOwner() {
    if (!IsConnectionValid() || IsMine()) return;
    GetView()->Call(relay::Target::Owner, "Receive_RequestFromPlayer", relay::Client::Current().Me().ActorNumber());
}

void PhysicSync::Send_UpdateToPlayer(int actorNumber, bool initialKinematicState, bool physicsEnabled,
                                     bool physicsActivated, const std::string& presetKey) {
    if (!IsConnectionValid()) return;
    const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    // The player may have left between asking and being answered.
    if (!room || !room->FindPlayer(actorNumber)) return;
    _smoothSync->SendTransformTo(actorNumber);
    const Ref<relay::View> view = GetView();
    const relay::Actor to{actorNumber};
    view->Call(to, "Receive_UpdateFromOwner", initialKinematicState, physicsEnabled, physicsActivated);
    // Reports this client's own grab, so a newcomer learns of a hold that began before it joined.
    view->Call(to, "Receive_GrabStateChange", _isCurrentlyGrabbed);
    view->Call(to, "Receive_PhysicKey", presetKey);
}

void PhysicSync::Send_LastGrabbedPose(const Pose& pose) {
    if (!IsConnectionValid()) return;
    GetView()->Call(relay::Target::Others, "Receive_LastGrabbedPose", pose.position, pose.rotation);
}

void PhysicSync::Send_PhysicChange(bool isEnabled) {
    // Receivers would turn away a non-owner other than the master, so a client that doesn't own
    // the object sends nothing.
    if (!IsConnectionValid() || !IsMine()) return;
    GetView()->Call(relay::Target::Others, "Receive_PhysicChange", isEnabled);
}

// The call goes to all clients, this one included, so the force isn't applied here directly: it
// comes back through _receiveForceAtPosition like everyone else's.
void PhysicSync::Send_ForceAtPositionToAllClients(Vec3 force, Vec3 localPosition, int forceMode, int actorNumber) {
    if (!IsConnectionValid()) {
        // Offline the force still reaches this client, as the call to all would.
        if (GetView() && !GetView()->IsNetworked()) {
            // The round trip gives the force the same precision as a sent one: 0.12345 becomes
            // 0.123. Encode writes all 24 bytes, so the result of Decode is never empty here.
            const ForcePacket packet = *ForcePacket::Decode(ForcePacket{force, localPosition}.Encode());
            OnForceAtPositionReceived(packet.force, packet.position, forceMode, actorNumber);
            OnForceAtPositionProcessed();
        }
        return;
    }
    GetView()->Call(relay::Target::All, "Receive_ForceAtPosition", ForcePacket{force, localPosition}.Encode(),
                    forceMode, actorNumber);
}

void PhysicSync::Send_TemporarilyPauseCollision() {
    if (!IsConnectionValid()) return;
    GetView()->Call(relay::Target::Others, "Receive_TemporarilyPauseCollision");
    _smoothSync->TeleportFromOwner();
}

void PhysicSync::Send_GrabStateChange(bool grabbed) {
    // Only a change is sent. UpdateGrabState sets the same flag silently, so calling it first with
    // the same value makes this return without telling anyone.
    if (!HasGrabStateChanged(grabbed)) return;
    // Stored before the connection test, so a grab made offline still counts for the checks that
    // read the flag.
    _isCurrentlyGrabbed = grabbed;
    if (!IsConnectionValid()) return;
    GetView()->Call(relay::Target::Others, "Receive_GrabStateChange", grabbed);
    relay::Client::Current().Flush();
}

void PhysicSync::Send_PhysicKey(const std::string& key) {
    if (!IsConnectionValid()) return;
    GetView()->Call(relay::Target::Others, "Receive_PhysicKey", key);
}

// Received calls.

void PhysicSync::_receiveRequestFromPlayer(int actor, const relay::MessageInfo& info) {
    // Ownership may have moved while the request was under way; a client that no longer owns the
    // object stays silent.
    if (actor != info.senderActor || !IsMine()) return;
    OnOwnerReceivedPlayerRequest(actor);
}

void PhysicSync::_receiveUpdateFromOwner(bool initialKinematicState, bool physicsEnabled, bool physicsActivated,
                                         const relay::MessageInfo& info) {
    if (!_fromOwnerOrMaster(info)) return;
    OnPlayerReceivedUpdateFromOwner(initialKinematicState, physicsEnabled, physicsActivated);
}

void PhysicSync::_receiveGrabStateChange(bool grabbed, const relay::MessageInfo& info) {
    _isGrabbedByOtherClient = grabbed;
    // Remembered so that OnPlayerLeftRoom can release the object if the holder leaves without
    // reporting a release. Both fields are set before the event, so its listeners see the new
    // state.
    _grabbingActor = grabbed ? info.senderActor : relay::kNoActor;
    OnGrabStateChanged(grabbed);
    UpdateSmoothSyncInterpolationBackTime();
}

void PhysicSync::_receivePhysicKey(std::string key, const relay::MessageInfo& info) {
    if (!_fromOwnerOrMaster(info)) return;
    OnPhysicKeyReceived(std::move(key));
}

void PhysicSync::_receiveLastGrabbedPose(Vec3 position, Quat rotation, const relay::MessageInfo&) {
    // Tested before normalizing, since one NaN or infinite component would spread to the whole
    // rotation.
    if (!IsFiniteVector(position) || !IsFinite(rotation)) return;
    OnLastGrabbedPositionReceived(Pose{position, Normalized(rotation)});
}

void PhysicSync::_receivePhysicChange(bool isEnabled, const relay::MessageInfo& info) {
    if (!_fromOwnerOrMaster(info)) return;
    OnPhysicsChangedReceived(isEnabled);
}

void PhysicSync::_receiveForceAtPosition(Bytes bytes, int forceMode, int actor, const relay::MessageInfo& info) {
    // The mode is only validated here and travels on as its wire number: 5 passes, 3 drops the
    // whole call.
    if (actor != info.senderActor || !ForceModeFromWire(forceMode)) return;
    const std::optional<ForcePacket> packet = ForcePacket::Decode(bytes);
    if (!packet) return;
    OnForceAtPositionReceived(packet->force, packet->position, forceMode, actor);
    // Raised after the force listeners have run, and only for a force that was accepted.
    OnForceAtPositionProcessed();
}

void PhysicSync::_receiveTemporarilyPauseCollision(const relay::MessageInfo&) {
    OnRemoteClientPausedCollisions();
}

void PhysicSync::_receivePredictiveOwnershipRequest(const relay::MessageInfo&) {
    if (!IsMine()) return;
    // Raised on the owner only; a completed change of owner clears it again.
    _isPredictiveOwnershipRequest = true;
}

void PhysicSync::_receiveOwnershipChange(int32_t serverTimestamp, const relay::MessageInfo&) {
    _photonTimestampAtOwnerChange = serverTimestamp;
}

void PhysicSync::_receiveOwnershipOnNonSleepingRigidbody(const relay::MessageInfo&) {
    // While a hand on this client holds the object, the hand decides its motion, so the previous
    // motion isn't taken up.
    if (!_isCurrentlyGrabbed) OnOwnershipReceivedOnNonSleepingRigidbody();
}

}  // namespace atrium::objects

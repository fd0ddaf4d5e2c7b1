// How the ownership of a physics object moves between clients.

#include "platform/relay/Client.h"
#include "platform/relay/Room.h"
#include "world/objects/physics/PhysicCompanions.h"
#include "world/objects/sync/PhysicSync.h"

namespace atrium::objects {

namespace {

// Names by which pending calls are cancelled. Two separate timers free the requester slot:
// kPendingExpiry when a request leads to nothing, kResetPending shortly after a change of owner.
constexpr const char* kRequestExpiry = "RequestExpiry";
constexpr const char* kPendingExpiry = "PendingExpiry";
constexpr const char* kResetPending = "ResetOwnershipRequestIsPending";

// A missing, kinematic or sleeping body has no motion for a new owner to carry on.
bool IsMoving(const Ref<physics::Body>& body) {
    return body && !body->IsKinematic() && !body->IsSleeping();
}

// Exact, with no tolerance: a velocity of (0.001, 0, 0) still counts as motion.
bool IsZero(Vec3 v) {
    return glm::dot(v, v) <= 0;
}

bool IsLocal(int actor) {
    return actor == relay::Client::Current().Me().ActorNumber();
}

}  // namespace

void PhysicSync::MarkOwnershipRequestAsSent() {
    _hasSentOwnershipRequest = true;
    // An owner that ignores the request, or is gone, must not keep the object from changing hands for good.
    CancelCalls(kRequestExpiry);
    // Cancelling first restarts the full wait: marked at 0 s and again at 0.6 s, the request
    // expires at 1.6 s, not at 1 s.
    CallAfter(kRequestExpiry, RequestLifetime, {this, &PhysicSync::_requestExpired});
}

void PhysicSync::_requestExpired() {
    if (!_hasSentOwnershipRequest) return;
    // Must be cleared before asking again, because Send_OwnershipRequest returns at once while the
    // flag is set. As long as a hand here holds an object it doesn't own, this repeats about once
    // per RequestLifetime.
    _hasSentOwnershipRequest = false;
    if (!IsMine() && _isCurrentlyGrabbed) Send_OwnershipRequest(true);
}

// Asks the owner through _checkTransferOwnership, which leaves the decision to the listeners of
// OnOwnershipRequested. Only one request is under way at a time, shared with the predictive kind.
void PhysicSync::Send_OwnershipRequest(bool isForcedRequest) {
    if (IsMine()) {
        _hasSentOwnershipRequest = false;
        _isPredictiveOwnershipRequest = false;
        return;
    }
    if (_hasSentOwnershipRequest) return;
    MarkOwnershipRequestAsSent();
    GetView()->Call(relay::Target::Owner, "CheckTransferOwnership", isForcedRequest,
                    relay::Client::Current().Me().ActorNumber());
    relay::Client::Current().Flush();
}

void PhysicSync::Send_PredictiveOwnershipRequest() {
    // Unlike a normal request, a predictive one never competes with another client's hand.
    if (IsMine() || _isGrabbedByOtherClient) {
        _hasSentOwnershipRequest = false;
        return;
    }
    if (_hasSentOwnershipRequest) return;
    // Sent ahead of the request itself, so that the owner can know the request is predictive when
    // it handles it.
    if (IsConnectionValid()) GetView()->Call(relay::Target::Owner, "Receive_PredictiveOwnershipRequest");
    GetView()->RequestOwnership();
    MarkOwnershipRequestAsSent();
}

void PhysicSync::_checkTransferOwnership(bool isForcedRequest, int actor, const relay::MessageInfo& info) {
    if (actor != info.senderActor || !IsConnectionValid() || !IsMine()) return;
    // One requester is served at a time; the one being served may ask again after its own request lapsed.
    const auto [pending, pendingActor] = _isOwnershipRequestFromPlayerPending;
    if (pending && pendingActor != actor) return;
    _receivedOwnershipRequest(actor);
    // Nothing is transferred here: a listener decides, and can hand the object over with
    // TransferOwnershipToPlayer.
    OnOwnershipRequested(isForcedRequest, actor);
}

// Reserves the single requester slot for RequestLifetime. A repeated request from the same actor
// starts the time anew, and one from the current owner empties the slot, as there is nothing left
// to hand over.
void PhysicSync::_receivedOwnershipRequest(int actor) {
    if (actor == GetView()->OwnerActor()) return ResetLatestRequestedPlayer();
    _isOwnershipRequestFromPlayerPending = {true, actor};
    CancelCalls(kPendingExpiry);
    CallAfter(kPendingExpiry, RequestLifetime, {this, &PhysicSync::ResetLatestRequestedPlayer});
}

void PhysicSync::TransferOwnershipToPlayer(int actorNumber, bool transferInstantly) {
    if (!IsConnectionValid()) return;
    const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    const Ref<relay::Player> player = room->FindPlayer(actorNumber);
    if (!player) return;
    // This path checks again that the object is still owned here and that no other requester is
    // being served; the instant path below skips both checks.
    if (!transferInstantly) return OnOwnershipRequest(*player);
    const Ref<relay::View> view = GetView();
    view->Call(relay::Actor{actorNumber}, "Receive_OwnershipChange", relay::Client::Current().ServerTimestamp());
    view->TransferOwnership(actorNumber);
    // Addressed by actor number rather than to the owner target, so it reaches the new owner
    // whichever owner the view shows at this moment.
    if (IsMoving(_rigidbody)) view->Call(relay::Actor{actorNumber}, "Receive_OwnershipOnNonSleepingRigidbody");
}

void PhysicSync::OnOwnershipRequest(relay::Player& requester) {
    const Ref<relay::View> view = GetView();
    if (!view || !view->IsMine()) return;
    const int actor = requester.ActorNumber();
    view->Call(requester, "Receive_OwnershipChange", relay::Client::Current().ServerTimestamp());
    if (actor == view->OwnerActor()) return ResetLatestRequestedPlayer();
    // First come, first served: with actor 3 pending, a request from actor 4 goes no further until
    // the slot is freed.
    if (_isOwnershipRequestFromPlayerPending.first && _isOwnershipRequestFromPlayerPending.second != actor) return;
    _receivedOwnershipRequest(actor);
    view->TransferOwnership(actor);
    if (IsMoving(_rigidbody)) view->Call(requester, "Receive_OwnershipOnNonSleepingRigidbody");
}

void PhysicSync::OnOwnershipTransfered(Ref<relay::Player> previousOwner) {
    // Any transfer settles the outstanding request, even one to a third client, so this comes
    // before the early return for an unchanged owner.
    _hasSentOwnershipRequest = false;
    CancelCalls(kRequestExpiry);
    const int previous = previousOwner ? previousOwner->ActorNumber() : relay::kRoomActor;
    _lastOwnerActorNumber = GetView()->OwnerActor();
    if (_lastOwnerActorNumber == previous) return;
    // Works only once the view names the new owner, because Send_LatestTransformToOwner returns
    // while the object is still owned here.
    if (IsLocal(previous)) Send_LatestTransformToOwner();
    // The slot stays taken for another quarter second, which keeps a different requester from
    // pulling the object away right after it has changed hands.
    CallAfter(kResetPending, 0.25f, {this, &PhysicSync::ResetOwnershipRequestIsPending});
    _isPredictiveOwnershipRequest = false;
    UpdateLastKnownLocalVelocities();
    OnOwnershipChanged(IsMine());
}

void PhysicSync::OnOwnershipTransferFailed(relay::Player&) {
    // Cleared first, or the renewed request at the end would be swallowed as already sent.
    _hasSentOwnershipRequest = false;
    ResetLatestRequestedPlayer();
    OnOwnershipTransferFail();
    // The owner was handing the object to another, and dropped what this client asked meanwhile: a hand here that
    // still holds it asks again.
    if (!IsMine() && _isCurrentlyGrabbed) Send_OwnershipRequest(true);
}

void PhysicSync::Send_LatestTransformToOwner() {
    // If another client holds the object, that hand determines the pose, and this client's copy
    // would only be out of date.
    if (IsMine() || !IsConnectionValid() || _isGrabbedByOtherClient) return;
    const scene::Node& node = GetNode();
    GetView()->Call(relay::Target::Owner, "Receive_InertiaUpdate", node.Position(), node.Rotation(), node.LocalScale());
}

void PhysicSync::_receiveInertiaUpdate(Vec3 position, Quat rotation, Vec3 localScale, const relay::MessageInfo&) {
    if (!IsMine() || _isCurrentlyGrabbed) return;
    // What it was let go of on places it, also when the hand let go before the object was its client's: the old
    // owner's pose dates from before.
    if (const Ref<ISnappable> snappable = Get<ISnappable>(); snappable && snappable->IsSnappedDown()) {
        // The flag is used up here too, so that it can't suppress a later, unrelated pose.
        _hasAppliedForce = false;
        return;
    }
    rotation = Normalized(rotation);
    scene::Node& node = GetNode();
    // A quaternion and its negative describe the same rotation, hence the absolute value. The cap
    // at 1 keeps rounding from handing acos a value outside its range, which would give NaN.
    const float dot = std::min(std::abs(glm::dot(node.Rotation(), rotation)), 1.f);
    // A dot of 0.9999 gives about 1.6 degrees and counts as changed. The cut-off at 0.999999 is
    // about 0.16 degrees, far below the one degree tested next, so it never alters the outcome.
    const float angle = dot > 0.999999f ? 0 : glm::degrees(2 * std::acos(dot));
    const bool changed = glm::distance(node.Position(), position) > 0.01f || angle > 1;
    // Once a force has been applied here, the old owner's pose is behind the object's motion and
    // would pull it back. Small differences are left alone to avoid a visible jerk.
    if (!_hasAppliedForce && changed) {
        if (_rigidbody) {
            _rigidbody->MovePosition(position);
            _rigidbody->MoveRotation(rotation);
        } else {
            node.SetWorldPose({position, rotation});
        }
        node.SetLocalScale(localScale);
        ClearSyncBuffer();
    }
    // Covers one incoming pose only; the next is applied unless SetForceApplied was called again.
    _hasAppliedForce = false;
}

void PhysicSync::OnPlayerLeftRoom(relay::Player& player) {
    const int actor = player.ActorNumber();
    // A holder who leaves has let go.
    if (_isGrabbedByOtherClient && actor == _grabbingActor) {
        // Does what a received release would do, in the same order: state, event, then
        // interpolation time.
        _isGrabbedByOtherClient = false;
        _grabbingActor = relay::kNoActor;
        OnGrabStateChanged(false);
        UpdateSmoothSyncInterpolationBackTime();
    }
    if (_isOwnershipRequestFromPlayerPending.first && _isOwnershipRequestFromPlayerPending.second == actor)
        ResetLatestRequestedPlayer();
    if (actor == _lastOwnerActorNumber) {
        const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
        // The master is taken as the next owner. OnMasterClientSwitched compares against this
        // value, so it matters which of the two callbacks runs first.
        _lastOwnerActorNumber = room ? room->MasterActor() : relay::kRoomActor;
        if (relay::Client::Current().IsMaster()) PreserveVelocities();
    }
}

void PhysicSync::PreserveVelocities() {
    if (!relay::Client::Current().IsMaster()) return;
    // Judged by the last state streamed from the former owner, not by the local body. If both
    // velocities are exactly zero, there is no motion to continue and the timestamp stays as it
    // was.
    const SmoothSync::State& last = _smoothSync->LastReceived();
    if (IsZero(last.velocity) && IsZero(last.angularVelocity)) return;
    _photonTimestampAtOwnerChange = relay::Client::Current().ServerTimestamp();
    if (!_isCurrentlyGrabbed) OnOwnershipReceivedOnNonSleepingRigidbody();
}

void PhysicSync::OnMasterClientSwitched(relay::Player& newMaster) {
    relay::Client& client = relay::Client::Current();
    const Ref<relay::Room> room = client.CurrentRoom();
    const Ref<relay::Player> previousOwner = room ? room->FindPlayer(_lastOwnerActorNumber) : Ref<relay::Player>();
    if (previousOwner && previousOwner->IsLocal()) _photonTimestampAtOwnerChange = client.ServerTimestamp();
    const Ref<relay::View> view = GetView();
    if (newMaster.IsLocal() && view) {
        // Covers both callback orders. If master 1 owned the object and left, the last owner is
        // still 1, the old master, when this runs first; if OnPlayerLeftRoom ran first, it may
        // already be the new master, 2. Either way the new master takes the object.
        if (_lastOwnerActorNumber == _lastMasterClientNumber || _lastOwnerActorNumber == newMaster.ActorNumber()) {
            view->TransferOwnership(client.Me());
        } else if (previousOwner) {
            const SmoothSync::State& last = _smoothSync->LastReceived();
            if (!IsZero(last.velocity) || !IsZero(last.angularVelocity))
                view->Call(*previousOwner, "Receive_OwnershipOnNonSleepingRigidbody");
            // The owner was an ordinary player who is still in the room, so the new master
            // confirms that ownership instead of taking it. If that player can't be found, nothing
            // is transferred.
            view->TransferOwnership(*previousOwner);
        }
    }
    if (_lastOwnerActorNumber == _lastMasterClientNumber) {
        PreserveVelocities();
        OnOwnershipChanged(IsMine());
    }
    // Has to come last: the comparisons above need the previous master's number.
    _lastMasterClientNumber = newMaster.ActorNumber();
}

}  // namespace atrium::objects

#pragma once

#include "world/objects/sync/SmoothSync.h"

namespace atrium::objects {

/// The network side of one physics object: each send is one remote call through the object's view, and each call
/// received is one event. It moves the view's ownership between clients, and steers the `SmoothSync` that streams
/// the object from its owner. Calls that only the owner may make are taken only from the owner or the master, an
/// actor number that a peer names must be its own, and no call is buffered: a newcomer asks the owner instead.
class PhysicSync final : public room::RoomBehaviour {
public:
    static constexpr int NoRequestedPlayer = -1;
    // Of the smooth take-over.
    static constexpr float PosThreshold = 0.02f, RotThreshold = 1.0f;
    static constexpr float MinRampTime = 0.35f, MaxRampTime = 5.0f;
    static constexpr float MaxPosDiff = 1.0f, MaxRotDiff = 30.0f, MaxLerpSpeed = 0.9f;
    /// How long a request of this client, or a requester that the owner serves, is waited for.
    static constexpr float RequestLifetime = 1.0f;

    Event<> OnOwnershipTransferFail;
    Event<> OnOwnershipReceivedOnNonSleepingRigidbody;
    Event<> OnForceAtPositionProcessed;
    Event<> OnRemoteClientPausedCollisions;
    Event<bool> OnOwnershipChanged;
    Event<bool> OnPhysicsChangedReceived;
    Event<bool> OnGrabStateChanged;
    Event<Pose> OnLastGrabbedPositionReceived;
    Event<std::string> OnPhysicKeyReceived;
    /// On the owner: a player asks for the object's physics state.
    Event<int> OnOwnerReceivedPlayerRequest;
    /// On the owner: (forced, requester).
    Event<bool, int> OnOwnershipRequested;
    /// (initial kinematic state, physics enabled, physics activated).
    Event<bool, bool, bool> OnPlayerReceivedUpdateFromOwner;
    /// (force, position in the object's space, force mode as peers number it, the actor who is to own it).
    Event<Vec3, Vec3, int, int> OnForceAtPositionReceived;

    Ref<SmoothSync> GetSmoothSync() const { return _smoothSync; }
    void SetRigidbody(Ref<physics::Body> body) { _rigidbody = std::move(body); }

    /// This client owns the view (or it is not networked).
    bool IsMine() const;
    bool IsAlreadyOwnedByClient() const { return IsMine(); }
    /// Connected, in a room, and the view has an id.
    bool IsConnectionValid() const;

    // Sends.
    void Send_OwnershipRequest(bool isForcedRequest);
    void Send_RequestUpdateFromOwner();
    void Send_UpdateToPlayer(int actorNumber, bool initialKinematicState, bool physicsEnabled, bool physicsActivated,
                             const std::string& presetKey);
    void Send_LastGrabbedPose(const Pose& pose);
    void Send_PhysicChange(bool isEnabled);
    void Send_ForceAtPositionToAllClients(Vec3 force, Vec3 localPosition, int forceMode, int actorNumber);
    void Send_PredictiveOwnershipRequest();
    void Send_TemporarilyPauseCollision();
    void Send_GrabStateChange(bool grabbed);
    void Send_PhysicKey(const std::string& key);
    void TransferOwnershipToPlayer(int actorNumber, bool transferInstantly);
    /// The previous owner tells the new one where it last had the object.
    void Send_LatestTransformToOwner();

    // Bookkeeping.
    void SetForceApplied() { _hasAppliedForce = true; }
    void ResetForceApplied() { _hasAppliedForce = false; }
    bool HasAppliedForce() const { return _hasAppliedForce; }
    void UpdateGrabState(bool grabbed) { _isCurrentlyGrabbed = grabbed; }
    bool HasGrabStateChanged(bool grabbed) const { return grabbed != _isCurrentlyGrabbed; }
    bool IsGrabbedByOtherClient() const { return _isGrabbedByOtherClient; }
    void ResetOwnershipRequestStatus() { _hasSentOwnershipRequest = false; }
    void MarkOwnershipRequestAsSent();
    bool HasOwnershipRequestAlreadyBeenSent() const { return _hasSentOwnershipRequest; }
    void ResetPredictiveOwnershipRequest() { _isPredictiveOwnershipRequest = false; }
    bool IsPredictiveOwnershipRequest() const { return _isPredictiveOwnershipRequest; }
    void ResetLatestRequestedPlayer() { _isOwnershipRequestFromPlayerPending = {false, NoRequestedPlayer}; }
    std::pair<bool, int> PendingRequester() const { return _isOwnershipRequestFromPlayerPending; }
    void UpdateTimestampAtOwnerChange(int32_t timestamp) { _photonTimestampAtOwnerChange = timestamp; }
    int32_t GetTimestampFromOwnerChange() const { return _photonTimestampAtOwnerChange; }
    int LastOwnerActorNumber() const { return _lastOwnerActorNumber; }
    void ResetOwnershipRequestIsPending() { ResetLatestRequestedPlayer(); }
    /// On the master: carries on the motion of a body whose owner went.
    void PreserveVelocities();

    // Streaming and smoothing.
    void SwitchToSmoothSync(bool isPhysicsActive);
    void SwitchToNoSync();
    void ClearSyncBuffer();
    void UpdateNonOwnerSmoothSync() { SetLerpSpeeds(0); }
    void SetLerpSpeeds(float speed);
    void UpdateSmoothSyncInterpolationBackTime();
    void TryToInterpolate();
    void TryToExtrapolate();
    void UpdateLastKnownLocalVelocities();
    Task<> StartSmoothTransitionAsync();
    Task<bool> WaitForValidVelocityAsync();
    void MaintainLocalVelocities();
    Task<> AdjustLerpSpeedsAsync();
    void UpdateLerpSpeeds();
    bool ShouldFinalizeLerp() const;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPlayerLeftRoom(relay::Player& player) override;
    void OnMasterClientSwitched(relay::Player& newMaster) override;
    void OnOwnershipRequest(relay::Player& requester) override;
    void OnOwnershipTransfered(Ref<relay::Player> previousOwner) override;
    void OnOwnershipTransferFailed(relay::Player& sender) override;

    bool _fromOwnerOrMaster(const relay::MessageInfo& info) const;
    void _requestExpired();
    void _receivedOwnershipRequest(int actor);

    // Remote calls.
    void _checkTransferOwnership(bool isForcedRequest, int actor, const relay::MessageInfo& info);
    void _receiveRequestFromPlayer(int actor, const relay::MessageInfo& info);
    void _receiveUpdateFromOwner(bool initialKinematicState, bool physicsEnabled, bool physicsActivated,
                                 const relay::MessageInfo& info);
    void _receiveGrabStateChange(bool grabbed, const relay::MessageInfo& info);
    void _receivePhysicKey(std::string key, const relay::MessageInfo& info);
    void _receiveLastGrabbedPose(Vec3 position, Quat rotation, const relay::MessageInfo& info);
    void _receivePhysicChange(bool isEnabled, const relay::MessageInfo& info);
    void _receiveForceAtPosition(Bytes packet, int forceMode, int actor, const relay::MessageInfo& info);
    void _receiveTemporarilyPauseCollision(const relay::MessageInfo& info);
    void _receiveInertiaUpdate(Vec3 position, Quat rotation, Vec3 localScale, const relay::MessageInfo& info);
    void _receivePredictiveOwnershipRequest(const relay::MessageInfo& info);
    void _receiveOwnershipChange(int32_t serverTimestamp, const relay::MessageInfo& info);
    void _receiveOwnershipOnNonSleepingRigidbody(const relay::MessageInfo& info);

    Ref<SmoothSync> _smoothSync;
    Ref<physics::Body> _rigidbody;
    bool _hasSentOwnershipRequest = false;
    bool _isCurrentlyGrabbed = false;
    bool _isGrabbedByOtherClient = false;
    /// Who reported the grab: their leaving lets go of it.
    int _grabbingActor = relay::kNoActor;
    bool _isPredictiveOwnershipRequest = false;
    bool _hasAppliedForce = false;
    int _lastOwnerActorNumber = 0;
    int _lastMasterClientNumber = 0;
    int32_t _photonTimestampAtOwnerChange = 0;
    std::pair<bool, int> _isOwnershipRequestFromPlayerPending{false, NoRequestedPlayer};
    Vec3 _lastKnownLocalVelocity;
    Vec3 _lastKnownLocalAngularVelocity;
};

}  // namespace atrium::objects

/*
 * Decides how a client comes to own its view: by taking it at once, or by asking the present
 * owner. A request stays open until a transfer or a failure is reported for this view or five
 * seconds pass, and further ones are swallowed meanwhile. On the answering side, a takeover view
 * is handed over directly and others are left to the subscriber of `OnRequestOwnership`.
 */
#include "world/room/sync/PhotonSyncBase.h"

#include "platform/relay/Client.h"

namespace atrium::room {

namespace {

/// An owner who refuses says nothing, so a request has to lapse.
constexpr double kRequestLapseSeconds = 5;

}  // namespace

bool PhotonSyncBase::IsOnline() const {
    return relay::Client::Current().IsConnected();
}

bool PhotonSyncBase::IsOwner() const {
    return GetView()->AmOwner();
}

bool PhotonSyncBase::IsSceneObject() const {
    return GetView()->OwnerActor() == relay::kRoomActor;
}

void PhotonSyncBase::RequestOwnership() {
    const relay::Player& me = relay::Client::Current().Me();
    if (me.ActorNumber() == relay::kNoActor) return;
    // After a request at 0 s, one at 4 s returns here and one at 5 s asks again.
    if (_isOwnerShipInRequest && Time::Now() - _requestedAt < kRequestLapseSeconds) return;
    _isOwnerShipInRequest = true;
    _requestedAt = Time::Now();

    if (GetView()->ownership != relay::Ownership::TakeOver && !IsSceneObject()) {
        Log::Info("Requesting ownership from master on {}", GetNode().name);
        GetView()->RequestOwnership();
    } else {
        Log::Info("Quick ownership transfer on {}", GetNode().name);
        GetView()->TransferOwnership(me);
    }
}

void PhotonSyncBase::RevokeOwnership() {
    GetView()->TransferOwnership(relay::kRoomActor);
}

void PhotonSyncBase::OnOwnershipRequest(relay::Player& requester) {
    Log::Info("OnOwnershipRequest(): Player {} requests ownership of: {}.", requester.ToString(),
              GetView()->ToString());
    if (!GetView()->IsMine() && !IsSceneObject()) return;
    if (GetView()->ownership == relay::Ownership::TakeOver) {
        GetView()->TransferOwnership(requester);
    } else {
        OnRequestOwnership(requester.ActorNumber());
    }
}

void PhotonSyncBase::OnOwnershipTransfered(Ref<relay::Player>) {
    if (IsOwner()) Log::Info("Ownership Transferred");
    // A transfer to somebody else ends the request too, so the new owner can be asked at once.
    _isOwnerShipInRequest = false;
}

void PhotonSyncBase::OnOwnershipTransferFailed(relay::Player& sender) {
    if (sender.IsLocal()) _isOwnerShipInRequest = false;
}

}  // namespace atrium::room

#include "world/objects/snapping/SnapSyncPhoton.h"

#include <utility>

#include "platform/relay/Client.h"
#include "platform/relay/Room.h"
#include "platform/relay/View.h"

namespace atrium::objects {

using model::AxisEnum;

namespace {

bool IsAxis(int axis) {
    return axis >= int(AxisEnum::None) && axis <= int(AxisEnum::Back);
}

relay::Address AddressOf(int playerId, SnapTargets targets) {
    if (playerId != -1) return relay::Actor{playerId};
    switch (targets) {
        case SnapTargets::AllBuffered: return relay::Target::AllBufferedViaServer;
        case SnapTargets::Others: return relay::Target::Others;
        case SnapTargets::OthersBuffered: return relay::Target::OthersBuffered;
        case SnapTargets::Master: return relay::Target::Master;
        case SnapTargets::Specific: return relay::Target::All;
        default: return relay::Target::AllViaServer;
    }
}

}  // namespace

void SnapSyncPhoton::OnCreate() {
    if (const Ref<relay::Room> room = relay::Client::Current().CurrentRoom()) _master = room->MasterActor();
    const Ref<relay::View> view = GetView();
    if (!view) return;
    view->Bind("Receive_SnappingUpdate", this, &SnapSyncPhoton::_receiveSnappingUpdate);
    view->Bind("Receive_CanvasSnappingUpdate", this, &SnapSyncPhoton::_receiveCanvasSnappingUpdate);
    view->Bind("Receive_Unsnap", this, &SnapSyncPhoton::_receiveUnsnap);
    view->Bind("Receive_RequestSnappingUpdate", this, &SnapSyncPhoton::_receiveRequestSnappingUpdate);
    view->Bind("Receive_RequestLatestTransform", this, &SnapSyncPhoton::_receiveRequestLatestTransform);
    view->Bind("Receive_LatestTransform", this, &SnapSyncPhoton::_receiveLatestTransform);
    view->Bind("Receive_InitialRotationAndRelativeScale", this,
               &SnapSyncPhoton::_receiveInitialRotationAndRelativeScale);
}

void SnapSyncPhoton::OnJoinedRoom() {
    if (const Ref<relay::Room> room = relay::Client::Current().CurrentRoom()) _master = room->MasterActor();
    _asked.reset();
    _askedPose.reset();
    OnRoomJoined();
}

void SnapSyncPhoton::OnMasterClientSwitched(relay::Player& master) {
    // A master is replaced when it has not been heard for a few seconds, and what it did to the object meanwhile
    // was refused everywhere but on its own screen: the new master's answer is how the object stands for all.
    const int replaced = std::exchange(_master, master.ActorNumber());
    const Ref<relay::View> view = GetView();
    if (!view || view->Id() == 0 || view->IsMine()) {
        _asked.reset();
        _askedPose.reset();
        return;
    }
    // What the one replaced owned, the new master takes over as it has it, which may not be as the others heard: the
    // question, put to the owner, goes on to the new master once it has the object.
    if (view->ControllerActor() == master.ActorNumber() || view->OwnerActor() == replaced ||
        (_asked && *_asked != view->ControllerActor()))
        Send_RequestSnappingUpdateToOwner();
    // The master replaced answers no question for the pose, as it no longer controls the object.
    if (_askedPose && *_askedPose != view->ControllerActor()) _askForThePoseAgain();
}

void SnapSyncPhoton::OnPlayerLeftRoom(relay::Player& player) {
    // An owner who leaves hands the object to the master without a word of its ownership: a hand here that took it
    // from the one who left, and let go before it was this client's, waits for nobody any longer.
    const Ref<relay::View> view = GetView();
    if (view && view->OwnerActor() == player.ActorNumber()) OnOwnershipChanged();
    if (_asked == player.ActorNumber()) _askAgain();
    if (_askedPose == player.ActorNumber()) _askForThePoseAgain();
}

void SnapSyncPhoton::OnOwnershipTransfered(Ref<relay::Player> previousOwner) {
    OnOwnershipChanged();
    const Ref<relay::View> view = GetView();
    if (previousOwner && previousOwner->IsLocal()) _tellIfLostToMaster();
    if (_asked && view && *_asked != view->ControllerActor()) _askAgain();
    if (_askedPose && view && *_askedPose != view->ControllerActor()) _askForThePoseAgain();
}

void SnapSyncPhoton::OnOwnershipTransferFailed(relay::Player& asker) {
    OnOwnershipRefused(asker.ActorNumber());
    // This client had it here from its ask on, until the refusal.
    if (asker.IsLocal()) _tellIfLostToMaster();
}

void SnapSyncPhoton::_tellIfLostToMaster() {
    const Ref<relay::View> view = GetView();
    const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    if (view && room && !view->IsMine() && view->ControllerActor() == room->MasterActor()) OnLostToMaster();
}

void SnapSyncPhoton::_askAgain() {
    const Ref<relay::View> view = GetView();
    if (!view || view->IsMine()) return _asked.reset();
    Send_RequestSnappingUpdateToOwner();
}

void SnapSyncPhoton::_askForThePoseAgain() {
    const Ref<relay::View> view = GetView();
    if (!view || view->IsMine()) return _askedPose.reset();
    Send_RequestLatestTransformToOwner();
}

bool SnapSyncPhoton::IsConnectionValid() const {
    const relay::Client& client = relay::Client::Current();
    const Ref<relay::View> view = GetView();
    return client.IsConnected() && client.InRoom() && view && view->Id() != 0;
}

bool SnapSyncPhoton::_fromOwnerOrMaster(const relay::MessageInfo& info) const {
    const Ref<relay::View> view = GetView();
    if (!view) return false;
    const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    return info.senderActor == view->OwnerActor() || info.senderActor == view->ControllerActor() ||
           (room && info.senderActor == room->MasterActor());
}

// Sends.

void SnapSyncPhoton::Send_SnappingUpdate(int hitToolInstanceID, AxisEnum axis, Vec3 hitPoint, int playerId,
                                         SnapTargets targets) {
    if (!IsConnectionValid()) return;
    GetView()->Call(AddressOf(playerId, targets), "Receive_SnappingUpdate", hitToolInstanceID, int(axis), hitPoint);
}

void SnapSyncPhoton::Send_CanvasSnappingUpdate(const std::string& canvasItemName, AxisEnum axis, Vec3 hitPoint,
                                               int playerId, SnapTargets targets) {
    if (!IsConnectionValid()) return;
    GetView()->Call(AddressOf(playerId, targets), "Receive_CanvasSnappingUpdate", canvasItemName, int(axis), hitPoint);
}

void SnapSyncPhoton::Send_Unsnap(SnapTargets targets) {
    if (!IsConnectionValid()) return;
    GetView()->Call(AddressOf(-1, targets), "Receive_Unsnap");
}

void SnapSyncPhoton::Send_UnsnapToPlayer(int playerId) {
    if (!IsConnectionValid()) return;
    GetView()->Call(relay::Actor{playerId}, "Receive_Unsnap");
}

void SnapSyncPhoton::Send_RequestSnappingUpdateToOwner() {
    if (!IsConnectionValid()) return;
    const Ref<relay::View> view = GetView();
    view->Call(relay::Target::Owner, "Receive_RequestSnappingUpdate", relay::Client::Current().Me().ActorNumber());
    // The controller here answers at once.
    if (view->IsMine()) {
        _asked.reset();
    } else {
        _asked = view->ControllerActor();
    }
}

void SnapSyncPhoton::Send_RequestLatestTransformToOwner() {
    if (!IsConnectionValid()) return;
    const Ref<relay::View> view = GetView();
    view->Call(relay::Target::Owner, "Receive_RequestLatestTransform", relay::Client::Current().Me().ActorNumber());
    if (view->IsMine()) {
        _askedPose.reset();
    } else {
        _askedPose = view->ControllerActor();
    }
}

void SnapSyncPhoton::Send_LatestTransform(int playerId) {
    if (!IsConnectionValid()) return;
    const scene::Node& node = GetNode();
    const relay::Address to = playerId != -1 ? relay::Address(relay::Actor{playerId}) : relay::Target::Others;
    GetView()->Call(to, "Receive_LatestTransform", node.Position(), node.Rotation(), node.LocalScale());
}

void SnapSyncPhoton::Send_InitialRotationAndRelativeScaleToPlayer(Quat initialRotation, Vec3 relativeScale,
                                                                  int playerId) {
    if (!IsConnectionValid()) return;
    GetView()->Call(relay::Actor{playerId}, "Receive_InitialRotationAndRelativeScale", initialRotation, relativeScale);
}

// Received calls.

void SnapSyncPhoton::_receiveSnappingUpdate(int toolInstanceID, int axis, Vec3 hitPoint,
                                            const relay::MessageInfo& info) {
    if (!_fromOwnerOrMaster(info) || !IsAxis(axis) || !IsFinite(hitPoint)) return;
    _asked.reset();
    OnSnappingUpdate(toolInstanceID, AxisEnum(axis), hitPoint);
}

void SnapSyncPhoton::_receiveCanvasSnappingUpdate(std::string canvasItemName, int axis, Vec3 hitPoint,
                                                  const relay::MessageInfo& info) {
    if (!_fromOwnerOrMaster(info) || !IsAxis(axis) || !IsFinite(hitPoint)) return;
    _asked.reset();
    OnCanvasSnappingUpdate(canvasItemName, AxisEnum(axis), hitPoint);
}

void SnapSyncPhoton::_receiveUnsnap(const relay::MessageInfo& info) {
    if (!_fromOwnerOrMaster(info)) return;
    _asked.reset();
    OnUnsnapReceived();
}

void SnapSyncPhoton::_receiveRequestSnappingUpdate(int actorNumber, const relay::MessageInfo& info) {
    if (actorNumber != info.senderActor) return;
    OnPlayerRequestReceived(actorNumber);
}

void SnapSyncPhoton::_receiveRequestLatestTransform(int playerId, const relay::MessageInfo& info) {
    if (playerId != info.senderActor) return;
    // One who has handed the object on since it was asked has only its own copy to tell, which the new owner's pose
    // may not have reached yet: taken after that pose, it put the object back where it stood before. The asker asks
    // the new owner.
    const Ref<relay::View> view = GetView();
    if (!view || !view->IsMine()) return;
    Send_LatestTransform(playerId);
}

void SnapSyncPhoton::_receiveLatestTransform(Vec3 position, Quat rotation, Vec3 scale, const relay::MessageInfo& info) {
    if (!_fromOwnerOrMaster(info) || !IsFinite(position) || !IsFinite(rotation) || !IsFinite(scale)) return;
    _askedPose.reset();
    OnLatestTransformReceived(position, rotation, scale);
}

void SnapSyncPhoton::_receiveInitialRotationAndRelativeScale(Quat initialRotation, Vec3 relativeScale,
                                                             const relay::MessageInfo& info) {
    if (!_fromOwnerOrMaster(info) || !IsFinite(initialRotation) || !IsFinite(relativeScale)) return;
    OnRotationAndRelativeScaleReceived(initialRotation, relativeScale);
}

}  // namespace atrium::objects

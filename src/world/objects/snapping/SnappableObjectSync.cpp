#include <charconv>

#include "foundation/session/RestoreState.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "world/objects/snapping/ISnapSync.h"
#include "world/objects/snapping/SnapSurface.h"
#include "world/objects/snapping/SnappableObject.h"
#include "world/room/parenting/Parentable.h"
#include "world/room/tools/ToolInstance.h"
#include "world/room/tools/ToolRegistry.h"
#include "world/room/views/ITransformSync.h"

// What the room learns of a snap, and what it tells the object.
namespace atrium::objects {

using model::AxisEnum;

namespace {
constexpr std::string_view kCanvasContainer = "CanvasContainer/";

Ref<ISnapSurface> FirstSnapSurface(scene::Node& node) {
    if (Ref<SnapSurface> own = node.Get<SnapSurface>()) return Ref<ISnapSurface>(own);
    return Ref<ISnapSurface>(node.GetInChildren<SnapSurface>(scene::Search::All));
}
}  // namespace

void SnappableObject::_subscribeToSync() {
    ISnapSync* sync = _networkSync.Get();
    if (!sync || _isSyncSubscribed) return;
    _isSyncSubscribed = true;
    sync->OnPlayerRequestReceived.Add(this, &SnappableObject::UpdatePlayer);
    sync->OnUnsnapReceived.Add(this, &SnappableObject::_onUnsnapReceived);
    sync->OnSnappingUpdate.Add(this, &SnappableObject::_onSnappingUpdateReceived);
    sync->OnCanvasSnappingUpdate.Add(this, &SnappableObject::_onCanvasSnappingUpdateReceived);
    sync->OnLatestTransformReceived.Add(this, &SnappableObject::_takePoseOfSnapInPlace);
    sync->OnOwnershipChanged.Add(this, &SnappableObject::_onOwnershipChanged);
    sync->OnOwnershipRefused.Add(this, &SnappableObject::_onOwnershipRefused);
    sync->OnLostToMaster.Add(this, &SnappableObject::_onLostToMaster);
    sync->OnRoomJoined.Add(this, &SnappableObject::_onRoomJoined);
    if (_sessionRestored() || IsMine()) return;
    session::RestoreState::Current().OnSessionRestored.Add(this, &SnappableObject::_onSessionRestored);
    sync->OnRotationAndRelativeScaleReceived.Add(this, &SnappableObject::InitializeSnapRelation);
    sync->OnLatestTransformReceived.Add(this, &SnappableObject::UpdateTransform);
}

void SnappableObject::_unsubscribeFromSync() {
    session::RestoreState::Current().OnSessionRestored.Remove(this, &SnappableObject::_onSessionRestored);
    ISnapSync* sync = _networkSync.Get();
    if (!sync || !_isSyncSubscribed) return;
    _isSyncSubscribed = false;
    sync->OnPlayerRequestReceived.Remove(this, &SnappableObject::UpdatePlayer);
    sync->OnUnsnapReceived.Remove(this, &SnappableObject::_onUnsnapReceived);
    sync->OnSnappingUpdate.Remove(this, &SnappableObject::_onSnappingUpdateReceived);
    sync->OnCanvasSnappingUpdate.Remove(this, &SnappableObject::_onCanvasSnappingUpdateReceived);
    sync->OnLatestTransformReceived.Remove(this, &SnappableObject::_takePoseOfSnapInPlace);
    sync->OnOwnershipChanged.Remove(this, &SnappableObject::_onOwnershipChanged);
    sync->OnOwnershipRefused.Remove(this, &SnappableObject::_onOwnershipRefused);
    sync->OnLostToMaster.Remove(this, &SnappableObject::_onLostToMaster);
    sync->OnRoomJoined.Remove(this, &SnappableObject::_onRoomJoined);
    sync->OnRotationAndRelativeScaleReceived.Remove(this, &SnappableObject::InitializeSnapRelation);
    sync->OnLatestTransformReceived.Remove(this, &SnappableObject::UpdateTransform);
    sync->OnLatestTransformReceived.Remove(this, &SnappableObject::_onLatestTransformForInitialization);
}

bool SnappableObject::_isTakingOver() {
    if (!_takenFrom) return false;
    const Ref<relay::View> view = GetNode().GetInParents<relay::View>(scene::Search::All);
    if (!view || view->IsMine() || view->ControllerActor() != *_takenFrom) _takenFrom.reset();
    return _takenFrom.has_value();
}

void SnappableObject::_onOwnershipChanged() {
    // Once the object is this client's, or another's than the one it was taken from, the take-over is over: left
    // standing, it would drop what that one says of the object when it next controls it.
    const bool wasTakingOver = _takenFrom.has_value();
    _isTakingOver();
    // Another's, after the hand here let go: what the hand did here reached nobody, and the new owner's word on the
    // object is asked for.
    if (wasTakingOver && !_takenFrom && !IsMine() && !GrabbingHand) RequestUpdateFromOwner();
}

void SnappableObject::_onOwnershipRefused(int asker) {
    // The one it was taken from was handing it to another when the hand here asked for it, so it had no hand-over for
    // this client, and the room refused the other: the object stays theirs. A hand that still holds it asks again; once
    // it has let go, what they say of the object counts again, and what they said meanwhile is asked for.
    if (!_isTakingOver() || asker != *_takenFrom || GrabbingHand) return;
    _takenFrom.reset();
    RequestUpdateFromOwner();
}

void SnappableObject::_onLostToMaster() {
    // As when this client, replaced as master while unheard, has what it owned taken over by the new master: the
    // object stands as the master has it, and this copy may have what the master never heard. A hand here that holds
    // the object, or has taken it, sends its own word once the object is its client's.
    if (GrabbingHand || _isTakingOver()) return;
    RequestUpdateFromOwner();
}

void SnappableObject::_onRoomJoined() {
    // A hand here that took the object before this client left the room never made it this client's: what its
    // controller says of it now counts. A client that comes back with its scene asks, since it heard nothing of the
    // object while it was away: at once, or once the room's session is restored again.
    _takenFrom.reset();
    if (_sessionRestored()) {
        if (!IsMine()) RequestUpdateFromOwner();
        return;
    }
    auto& restore = session::RestoreState::Current();
    restore.OnSessionRestored.Remove(this, &SnappableObject::_onSessionRestored);
    restore.OnSessionRestored.Add(this, &SnappableObject::_onSessionRestored);
}

void SnappableObject::_onSnappingUpdateReceived(int toolInstanceID, AxisEnum axis, Vec3 hitPoint) {
    if (_isTakingOver()) return;
    ++_wordsTaken;
    ExecuteSnappingUpdate(toolInstanceID, axis, hitPoint);
}

void SnappableObject::_onCanvasSnappingUpdateReceived(const std::string& canvasItemName, AxisEnum axis, Vec3 hitPoint) {
    if (_isTakingOver()) return;
    ++_wordsTaken;
    ExecuteCanvasSnappingUpdate(canvasItemName, axis, hitPoint);
}

void SnappableObject::_onUnsnapReceived() {
    if (_isTakingOver()) return;
    ++_wordsTaken;
    ExecuteUnsnap();
}

void SnappableObject::_onSessionRestored() {
    RequestUpdateFromOwner();
}

void SnappableObject::StopRequestingUpdateOnSessionRestore() {
    session::RestoreState::Current().OnSessionRestored.Remove(this, &SnappableObject::_onSessionRestored);
}

void SnappableObject::ExecuteSnappingUpdate(int toolInstanceID, AxisEnum axis, Vec3 hitPoint) {
    ChangeSnapAxis(axis, true);
    ExecuteSnapping(toolInstanceID, hitPoint);
    _cachedParentToolInstanceId = toolInstanceID;
}

void SnappableObject::ExecuteSnapping(int toolInstanceID, Vec3 hitPoint) {
    Ref<scene::Node> tool = toolInstanceID == kNoTool ? nullptr : room::ToolRegistry::FindToolInstance(toolInstanceID);
    // The owner says where it is snapped now: a target that it had here before, as one heard of while this client
    // was away, holds it no longer. Left standing, it kept the object there against the owner's pose of a snap in
    // place.
    if (_snapTarget && !_isSnappedToCanvas && _snapTarget.Get() != tool.Get()) {
        OnUnsnappedFromTransform(_snapTarget);
        UnregisterFromSnapTarget();
        _snapTarget = nullptr;
        if (SnapRaycast) SnapRaycast->SetTransformSnappedTo(nullptr);
    }
    IsSnapped = true;
    if (!SnapRaycast) InitSnapRaycast();
    SnapRaycast->SetIsSnapped();
    OnSnapped();
    if (!tool) return;
    // The registry's object is the tool's root; its snap surface may lie on it or below it.
    SnapRaycast->SetTransformSnappedTo(tool);
    _snapTarget = tool;
    if (tool.Get() == &GetNode()) return;
    if (Ref<SnappableObject> other = tool->Get<SnappableObject>()) {
        LocalHitPoint = hitPoint;
        other->OwnSurface().AddSnappable(*this);
        UpdateRelativeScale(other->OwnSurface().LocalScale());
        OnSnappedToTransform(_snapTarget);
        if (other->_isSnappedToCanvas) AddToObjectsToHide();
        return;
    }
    Ref<ISnapSurface> surface = FirstSnapSurface(*tool);
    if (!surface) return;
    LocalHitPoint = hitPoint;
    surface->AddSnappable(*this);
    UpdateRelativeScale(surface->GameObject().LocalScale());
}

int SnappableObject::ExtractCanvasId(std::string_view name) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    size_t bar = name.rfind('|');
    if (bar == std::string_view::npos) return kNoTool;
    std::string_view tail = name.substr(bar + 1);
    while (!tail.empty() && blank(tail.front())) tail.remove_prefix(1);
    while (!tail.empty() && blank(tail.back())) tail.remove_suffix(1);
    if (!tail.empty() && tail.front() == '+') tail.remove_prefix(1);
    int id = 0;
    auto [end, error] = std::from_chars(tail.data(), tail.data() + tail.size(), id);
    if (tail.empty() || error != std::errc() || end != tail.data() + tail.size()) return kNoTool;
    return id;
}

void SnappableObject::ExecuteCanvasSnappingUpdate(const std::string& canvasItemName, AxisEnum axis, Vec3 hitPoint) {
    int id = ExtractCanvasId(canvasItemName);
    if (id == kNoTool) return;
    Ref<scene::Node> tool = room::ToolRegistry::FindToolInstance(id);
    if (!tool) return;
    Ref<scene::Node> item = tool->Find(std::string(kCanvasContainer) + canvasItemName);
    if (!item) return;
    Ref<ICanvasSnapSurface> surface = item->Get<ICanvasSnapSurface>();
    if (!surface) return;
    ChangeSnapAxis(axis, true);
    IsSnapped = true;
    OnSnapped();
    if (!SnapRaycast) InitSnapRaycast();
    SnapRaycast->SetIsSnapped();
    _snapTarget = item;
    _cachedCanvasItemName = canvasItemName;
    LocalHitPoint = hitPoint;
    _cachedParentToolInstanceId = id;
    SnapRaycast->SetLastRaycastHitPoint(item->PointToWorld(hitPoint));
    surface->AddSnappable(*this);
    UpdateRelativeScale(surface->LocalScale());
    AddAllChildrenToHideObjects(*surface, *this);
}

void SnappableObject::UpdatePlayer(int playerId) {
    if (!_networkSync || !IsMine()) return;
    _networkSync->Send_InitialRotationAndRelativeScaleToPlayer(_initialLocalRotation, _relativeScale, playerId);
    // One who thinks it snapped may have snapped it where nobody heard. A hand here that holds it took it off its snap
    // for the room: a surface that the hand's ray found meanwhile holds it only once the hand lets go there, which
    // tells everyone then, while a hand that draws it away again, or lets go elsewhere, tells nobody.
    if (!IsSnapped || _doSnap) return _networkSync->Send_UnsnapToPlayer(playerId);
    scene::Node* target = _snapTarget.Get();
    Ref<room::ToolInstance> tool = target ? target->Root().Get<room::ToolInstance>() : nullptr;
    int id = tool ? tool->toolInstanceId : kNoTool;
    if (_isSnappedToCanvas && target && target->Get<room::ICanvasItem>()) {
        _networkSync->Send_CanvasSnappingUpdate(target->name, snapAxis, LocalHitPoint, playerId, SnapTargets::Others);
    } else {
        _networkSync->Send_SnappingUpdate(id, snapAxis, LocalHitPoint, playerId, SnapTargets::Others);
        if (!target) _networkSync->Send_LatestTransform(playerId);
    }
}

void SnappableObject::_takePoseOfSnapInPlace(Vec3 position, Quat rotation, Vec3 scale) {
    if (IsMine() || !IsSnapped || _snapTarget || _isSnappedToCanvas || _isTakingOver()) return;
    GetNode().SetPosition(position);
    GetNode().SetRotation(rotation);
    GetNode().SetLocalScale(scale);
}

void SnappableObject::RequestUpdateFromOwner() {
    if (_networkSync) _networkSync->Send_RequestSnappingUpdateToOwner();
}

void SnappableObject::UpdateTransform(Vec3 position, Quat rotation, Vec3 scale) {
    if (TransformSync) TransformSync->SetSyncEnabled(false);
    GetNode().SetPosition(position);
    GetNode().SetRotation(rotation);
    GetNode().SetLocalScale(scale);
    _isSnappingInitialized = true;
    if (_networkSync) _networkSync->OnLatestTransformReceived.Remove(this, &SnappableObject::UpdateTransform);
}

void SnappableObject::InitializeSnapRelation(Quat initialRotation, Vec3 relativeScale) {
    Run(_initializeSnapRelation(initialRotation, relativeScale));
}

Task<> SnappableObject::_initializeSnapRelation(Quat initialRotation, Vec3 relativeScale) {
    while (!session::RestoreState::Current().isThreeDItemSpawningFinished) co_await NextFrame();
    if (_networkSync) _networkSync->Send_RequestLatestTransformToOwner();
    while (!_isSnappingInitialized) co_await NextFrame();
    _initialLocalRotation = initialRotation;
    _relativeScale = relativeScale;
    if (!TransformSync) co_return;
    if (_isSnappedToCanvas && _snapTarget) {
        Ref<room::ICanvasItem> item = _snapTarget->Get<room::ICanvasItem>();
        if (item && !item->IsVisible()) {
            if (Ref<ICanvasSnapSurface> surface = _snapTarget->Get<ICanvasSnapSurface>()) {
                surface->SnapAll();
                surface->HideSnappedObjects();
            }
        }
    }
    if (IsSnapped) co_return;
    TransformSync->SetSyncEnabled(true);
    co_await Seconds(0.5);
    _snapSurface->SnapAll();
}

}  // namespace atrium::objects

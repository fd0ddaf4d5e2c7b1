/*
 * Lets an object follow a shared dynamic snapping mode, with a static path that derived classes
 * supply through hooks. The mode is read from DynamicSnapManager at creation, and later changes
 * come in through SetDynamicSnap. Axis locks arrive either from a ray check made here, which is
 * then sent on, or from the sync component's events, and both end in DynamicAxesLock.
 * ChangeSnapAxis consults that table before it takes an axis.
 */
#include "world/objects/snapping/DynamicSnappableObjectBase.h"

#include "platform/physics/Queries.h"
#include "platform/relay/Client.h"
#include "world/interaction/buttons/Button.h"
#include "world/objects/bounds/DynamicBounds.h"
#include "world/objects/snapping/DynamicSnapSyncPhoton.h"
#include "world/objects/snapping/SnapUtils.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::objects {

using State = widgets::MenuViewItemAbstract::StateEnum;

void DynamicSnappableObjectBase::ListFields(Fields& fields) {
    SnappableObject::ListFields(fields);
    ATRIUM_FIELDS(snappingButton);
}

void DynamicSnappableObjectBase::OnCreate() {
    SnappableObject::OnCreate();
    Bounds = Get<DynamicBounds>();
    DynamicAxesLock = {};
    _dynamicSnapSync = GetNode().Add<DynamicSnapSyncPhoton>();
    SetDynamicSnap(DynamicSnapManager::GetCurrentSnappingMode());
    _dynamicSnapSync->OnDynamicAxisBlockReceived.Add(this, &DynamicSnappableObjectBase::BlockDynamicAxis);
    _dynamicSnapSync->OnDynamicAxisUnlockReceived.Add(this, &DynamicSnappableObjectBase::UnlockDynamicAxis);
}

void DynamicSnappableObjectBase::OnStart() {
    SnappableObject::OnStart();
    DynamicSnapManager::RegisterSnappable(*this);
    if (!snappingButton) return;
    snappingButton->OnPressCallback.Add(this, &DynamicSnappableObjectBase::ToggleDynamicSnap);
    SnappingButtonAbstract = snappingButton->Get<widgets::MenuViewItemAbstract>();
    if (SnappingButtonAbstract) {
        SnappingButtonAbstract->SetState(State::Normal);
        SnappingButtonAbstract->OnInitialized.Add(this, &DynamicSnappableObjectBase::UpdateDynamicSnapButtonState);
    }
    UpdateDynamicSnapButtonState();
}

void DynamicSnappableObjectBase::OnDestroy() {
    if (_dynamicSnapSync) {
        _dynamicSnapSync->OnDynamicAxisBlockReceived.RemoveAll(this);
        _dynamicSnapSync->OnDynamicAxisUnlockReceived.RemoveAll(this);
    }
    if (snappingButton) snappingButton->OnPressCallback.RemoveAll(this);
    if (SnappingButtonAbstract) SnappingButtonAbstract->OnInitialized.RemoveAll(this);
    DynamicSnapManager::UnregisterSnappable(*this);
    SnappableObject::OnDestroy();
}

void DynamicSnappableObjectBase::ToggleDynamicSnap() {
    DynamicSnapManager::ToggleDynamicSnap();
}

void DynamicSnappableObjectBase::UpdateDynamicSnapButtonState() {
    if (!SnappingButtonAbstract) return;
    SnappingButtonAbstract->SetState(DynamicSnapManager::GetCurrentSnappingMode() ? State::Selected : State::Normal);
}

// The flag is written first because the grab and unsnap steps choose their path by it. An object
// that is not held goes no further than the button and uses the new flag at its next grab or
// unsnap.
void DynamicSnappableObjectBase::SetDynamicSnap(bool isEnabled) {
    DynamicSnappingEnabled = isEnabled;
    UpdateDynamicSnapButtonState();
    if (!GrabbingHand) return;
    RestartSnapping();
    if (!isEnabled) HandleDynamicSnapDisabled();
}

void DynamicSnappableObjectBase::StartSnapping() {
    if (ShouldStartSnapping()) SnappableObject::StartSnapping();
}

void DynamicSnappableObjectBase::OnGrabbedCallback(Ref<scene::Node> sender) {
    // Cleared before the base handler runs, so that the handler already finds the object
    // unsnapped.
    if (!ShouldSnapOnGrab()) IsSnapped = false;
    SnappableObject::OnGrabbedCallback(sender);
    if (!DynamicSnappingEnabled) HandleStaticSnapOnGrab();
}

void DynamicSnappableObjectBase::ExecuteUnsnap() {
    SnappableObject::ExecuteUnsnap();
    if (!DynamicSnappingEnabled) HandleStaticSnapOnUnsnap();
}

// Both the axis in use and the requested one are tested, and a locked axis in use is dropped even
// when the request is refused: with Back in use and locked, and a request for another locked axis,
// snapAxis ends as None and DynamicSnapAxis stays as it was.
void DynamicSnappableObjectBase::ChangeSnapAxis(model::AxisEnum axis, bool forceChange) {
    if (DynamicAxesLock.IsAxisLocked(snapAxis)) snapAxis = model::AxisEnum::None;
    if (DynamicAxesLock.IsAxisLocked(axis)) return;
    SnappableObject::ChangeSnapAxis(axis, forceChange);
    UpdateSnapOrigin();
    DynamicSnapAxis = axis;
}

void DynamicSnappableObjectBase::UpdateSnapOrigin() {
    if (snapAxis != model::AxisEnum::None && Bounds && rayOrigin) rayOrigin->SetPosition(GetSnapOriginPosition());
}

void DynamicSnappableObjectBase::InitializeSnapRelation(Quat initialRotation, Vec3 relativeScale) {
    Run(_initializeSnapRelationWhenReady(initialRotation, relativeScale));
}

// The arguments come by value, so the coroutine keeps its own copies across the wait. A caller of
// InitializeSnapRelation cannot count on the relation being set when that call returns.
Task<> DynamicSnappableObjectBase::_initializeSnapRelationWhenReady(Quat initialRotation, Vec3 relativeScale) {
    co_await WaitForInitialization();
    UpdateSnapOrigin();
    SnappableObject::InitializeSnapRelation(initialRotation, relativeScale);
}

void DynamicSnappableObjectBase::DisableSnapping() {
    DynamicSnapManager::UnregisterSnappable(*this);
    if (!SnappingButtonAbstract && snappingButton)
        SnappingButtonAbstract = snappingButton->Get<widgets::MenuViewItemAbstract>();
    if (SnappingButtonAbstract) {
        // Clear drops every subscriber, not just this object's. The new handler deactivates the
        // button again if its view finishes initializing only after this call.
        SnappingButtonAbstract->OnInitialized.Clear();
        SnappingButtonAbstract->OnInitialized.Add(this, &DynamicSnappableObjectBase::_deactivateButtonView);
        _deactivateButtonView();
        SnappingButtonAbstract->Disable();
    }
    if (snappingButton) {
        snappingButton->OnPressCallback.Clear();
        snappingButton->SetEnabled(false);
    }
    if (SnapRaycast) {
        SnapRaycast->OnSnappingStarted.RemoveAll(this);
        SnapRaycast->OnSnappingEnded.RemoveAll(this);
        SnapRaycast->OnUnSnap.RemoveAll(this);
        SnapRaycast->OnBeginSnap.RemoveAll(this);
        SnapRaycast->OnUpdateSnapPosition.RemoveAll(this);
    }
    SetEnabled(false);
}

void DynamicSnappableObjectBase::_deactivateButtonView() {
    if (SnappingButtonAbstract) SnappingButtonAbstract->SetState(State::Deactivated);
}

void DynamicSnappableObjectBase::UpdatePlayer(int playerId) {
    SnappableObject::UpdatePlayer(playerId);
    if (!_dynamicSnapSync) return;
    for (const auto& [toolInstanceID, axis] : DynamicAxesLock.GetLockedAxes())
        _dynamicSnapSync->Send_LockAxis(toolInstanceID, axis, playerId);
}

void DynamicSnappableObjectBase::SetSaveState(const Value::Array& saveStateData) {
    if (AcceptSaveState(saveStateData)) SnappableObject::SetSaveState(saveStateData);
}

// Writes DynamicSnapAxis as a side effect, before the base gets the data. In a room only the
// master accepts. A missing or unusable second element does not refuse the state: an array of one
// element returns true and leaves the axis alone.
bool DynamicSnappableObjectBase::AcceptSaveState(const Value::Array& saveStateData) {
    if (saveStateData.empty()) return false;
    const relay::Client& client = relay::Client::Current();
    if (client.InRoom() && !client.IsMaster()) return false;
    if (saveStateData.size() >= 2)
        if (const auto axis = AxisFromValue(saveStateData[1])) DynamicSnapAxis = *axis;
    return true;
}

std::optional<model::AxisEnum> DynamicSnappableObjectBase::AxisFromValue(const Value& value) {
    if (!value.IsNumber()) return std::nullopt;
    // Compared as 64 bits before the cast, so a large number cannot wrap into the valid range.
    const int64_t axis = value.AsInt64();
    if (axis < int(model::AxisEnum::None) || axis > int(model::AxisEnum::Back)) return std::nullopt;
    return model::AxisEnum(axis);
}

void DynamicSnappableObjectBase::LockAxisIfBlocked(Vec3 otherObjectSnapDirection, int toolInstanceID) {
    if (toolInstanceID == -1) return;
    // The face that the other object touches looks against its snap direction: one that snaps
    // along (0, -1, 0) onto an unrotated object gives (0, 1, 0), the upper face.
    const model::AxisEnum axis = SnapUtils::VectorToAxis(GetNode().DirectionToLocal(-otherObjectSnapDirection));
    if (!RaycastCheckAxis(axis, toolInstanceID)) return;
    BlockDynamicAxis(toolInstanceID, axis);
    if (_dynamicSnapSync) _dynamicSnapSync->Send_LockAxis(toolInstanceID, axis, -1);
}

bool DynamicSnappableObjectBase::RaycastCheckAxis(model::AxisEnum axisToCheck, int instanceID) {
    if (!Bounds) return false;
    const scene::Node& node = GetNode();
    Vec3 direction = node.DirectionToWorld(SnapUtils::AxisToVector(axisToCheck));
    direction = Length(direction) > 1e-5f ? Normalized(direction) : Vec3{};
    // The distance to the centre of the face plus 0.1, so that the ray comes out of the face and
    // meets what stands on it: a face 0.5 away gives a reach of 0.6.
    const float reach = Distance(node.Position(), Bounds->GetCenterByAxis(axisToCheck)) + kLockCheckReach;
    std::array<physics::Hit, kLockCheckHits> hits{};
    const size_t count = physics::RaycastAll({node.Position(), direction}, hits, reach, physics::kEverything);
    return CheckHitsForInstance(std::span<const physics::Hit>(hits.data(), count), instanceID);
}

bool DynamicSnappableObjectBase::CheckHitsForInstance(std::span<const physics::Hit> hits, int instanceID) {
    for (const physics::Hit& hit : hits) {
        if (!hit.collider || hit.collider == IgnoreCollider) continue;
        // Looked up from the root, so a hit on a child collider counts for the whole tool.
        const Ref<SnappableObject> other = hit.collider->GetNode().Root().Get<SnappableObject>();
        if (other && other->ToolInstanceID() == instanceID) return true;
    }
    return false;
}

// Also handles locks received from peers, so it sends nothing itself. Locking the remembered axis
// forgets it, but snapAxis is cleared only while the object is unsnapped: one that already rests
// on a surface keeps its axis.
void DynamicSnappableObjectBase::BlockDynamicAxis(int toolInstanceID, model::AxisEnum axisToBlock) {
    DynamicAxesLock.LockAxis(toolInstanceID, axisToBlock);
    if (axisToBlock != DynamicSnapAxis) return;
    DynamicSnapAxis = model::AxisEnum::None;
    if (!IsSnapped) snapAxis = model::AxisEnum::None;
}

void DynamicSnappableObjectBase::UnlockAxisIfBlocked(int toolInstanceID) {
    // A tool that holds no lock here causes no message. Received unlocks go to UnlockDynamicAxis,
    // which does not send, so they are not echoed.
    if (!DynamicAxesLock.IsToolBlockingAxis(toolInstanceID)) return;
    DynamicAxesLock.UnlockAxis(toolInstanceID);
    if (_dynamicSnapSync) _dynamicSnapSync->Send_UnlockAxis(toolInstanceID);
}

}  // namespace atrium::objects

/*
 * Adds to the dynamic snapping of the base class a fixed axis, read from the name of the spawned
 * asset, and decides which of the two is in force. StaticSnapAxis and DynamicSnapAxis are the
 * candidates, and snapAxis is the one in use. Set-up hinges on _onInstantiated: until it has run,
 * a save state is held back and the restore of a parented snap waits frame by frame. While the
 * model is scaled, a snapped object is kept on its surface, and the kinematic follower is stopped
 * on a snap and started again on an unsnap in the hand.
 */
#include "world/objects/snapping/ThreeDSnappableObject.h"

#include "foundation/session/RestoreState.h"
#include "platform/base/Wait.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Queries.h"
#include "platform/relay/View.h"
#include "world/objects/bounds/DynamicBounds.h"
#include "world/objects/presets/SuffixNameParser.h"
#include "world/objects/snapping/SnapSurface.h"
#include "world/objects/snapping/SnapUtils.h"
#include "world/room/parenting/Parentable.h"
#include "world/room/parenting/VRParentContainer.h"

namespace atrium::objects {

using model::AxisEnum;

void ThreeDSnappableObject::OnCreate() {
    DynamicSnappableObjectBase::OnCreate();
    _threeDSpawnedItem = Get<IThreeDItem>();
    // An object with no spawned item, or with one already instantiated, is set up at once, since
    // no event would come for it.
    if (_threeDSpawnedItem && !_threeDSpawnedItem->IsInstantiated())
        _threeDSpawnedItem->Instantiated().Add(this, &ThreeDSnappableObject::_onInstantiated);
    else
        _onInstantiated();
}

// Can run more than once, as SetSaveState calls it again, so each step here has to bear repeating.
void ThreeDSnappableObject::_onInstantiated() {
    if (_threeDSpawnedItem) {
        const Ref<scene::Node> asset = _threeDSpawnedItem->SpawnedAsset();
        StaticSnapAxis = asset ? SnapAxisOfName(asset->name) : AxisEnum::None;
    }
    IgnoreCollider = GetNode().GetInChildren<physics::MeshCollider>(scene::Search::All);
    _initializeStaticSnap();
    // Runs after the static set-up so that a dynamic axis that differs wins. With DynamicSnapAxis
    // at Right and another static axis, snapAxis ends at Right. SnapRaycast may still be null
    // here.
    if (DynamicSnapAxis != AxisEnum::None && DynamicSnapAxis != StaticSnapAxis) {
        snapAxis = DynamicSnapAxis;
        UpdateSnapOrigin();
        if (SnapRaycast) SnapRaycast->ChangeAxis(snapAxis, true);
    }
    InitSnapRaycast();
    _isInitialized = true;
    // A model that came into the hand before it was there, as one pulled from the catalogue does, looks for
    // surfaces from now on.
    if (GrabbingHand && ShouldStartSnapping()) RestartSnapping();
    if (_pendingSaveState) {
        // The state is moved out and the member emptied before it is applied, so a later run
        // cannot apply it twice. The base method is called directly because this class's own
        // SetSaveState would run the set-up again.
        const Value::Array data = std::move(*_pendingSaveState);
        _pendingSaveState.reset();
        SnappableObject::SetSaveState(data);
    }
}

void ThreeDSnappableObject::_initializeStaticSnap() {
    if (Bounds) _initStaticSnapRay();
}

void ThreeDSnappableObject::_initStaticSnapRay() {
    if (!_threeDSpawnedItem || StaticSnapAxis == AxisEnum::None) return;
    // A dynamic axis equal to the static one is cleared, so that afterwards a set DynamicSnapAxis
    // means a different axis. A snapAxis that is neither None nor the static axis is left as it
    // is.
    if (DynamicSnapAxis == StaticSnapAxis) DynamicSnapAxis = AxisEnum::None;
    if (snapAxis == AxisEnum::None || snapAxis == StaticSnapAxis) _resetToStaticAxis();
}

void ThreeDSnappableObject::_resetToStaticAxis() {
    if (DynamicSnappingEnabled || !_threeDSpawnedItem || StaticSnapAxis == AxisEnum::None) return;
    snapAxis = StaticSnapAxis;
    UpdateSnapOrigin();
    if (SnapRaycast) SnapRaycast->ChangeAxis(snapAxis, true);
}

void ThreeDSnappableObject::OnStart() {
    // Without Bounds the static set-up does nothing, so it is tried again here in case they were
    // not there at instantiation.
    _initializeStaticSnap();
    DynamicSnappableObjectBase::OnStart();
    if (!_threeDSpawnedItem) return;
    _threeDSpawnedItem->ScaleChanging().Add(this, &ThreeDSnappableObject::SaveSurfaceContactPoint);
    _threeDSpawnedItem->ScaleChanged().Add(this, &ThreeDSnappableObject::UpdateSnapHierarchy);
}

void ThreeDSnappableObject::OnDestroy() {
    if (_threeDSpawnedItem) {
        _threeDSpawnedItem->Instantiated().RemoveAll(this);
        _threeDSpawnedItem->ScaleChanging().RemoveAll(this);
        _threeDSpawnedItem->ScaleChanged().RemoveAll(this);
    }
    DynamicSnappableObjectBase::OnDestroy();
}

// Runs while the scale is about to change and notes where the ray origin touches, for
// UpdateSnapHierarchy to return to. An object on a parent surface needs no point, since its parent
// places it again.
void ThreeDSnappableObject::SaveSurfaceContactPoint() {
    if (IsSnapped && !OwnSurface().ParentSnapSurface() && snapAxis != AxisEnum::None && rayOrigin)
        _surfaceContactPoint = rayOrigin->Position();
}

void ThreeDSnappableObject::UpdateSnapHierarchy() {
    if (!IsSnapped) return;
    ISnapSurface& own = OwnSurface();
    if (const Ref<ISnapSurface> parent = own.ParentSnapSurface()) {
        UpdateRelativeScale(parent->LocalScale());
        parent->SnapAll();
        own.SnapAll();
        return;
    }
    // A squared length below 1e-10, which is a point within 0.00001 of the world origin, counts as
    // no point saved.
    if (Dot(_surfaceContactPoint, _surfaceContactPoint) < 1e-10f || !rayOrigin) return;
    UpdateSnapOrigin();
    // Moves the object by the drift of its ray origin. If the contact was at y = 0 and the origin
    // lies at y = -0.5 after scaling, the object rises by 0.5. Its own snapped objects follow only
    // after this move.
    GetNode().SetPosition(GetNode().Position() + (_surfaceContactPoint - rayOrigin->Position()));
    if (!own.IsEmpty()) own.SnapAll();
}

void ThreeDSnappableObject::SnapToLocation(Vec3 position, Vec3 normal) {
    DynamicSnappableObjectBase::SnapToLocation(position, normal);
    if (_kinematicFollower) _kinematicFollower->StopFollowing();
}

void ThreeDSnappableObject::OnBeginSnap(Ref<physics::Collider> targetCollider) {
    DynamicSnappableObjectBase::OnBeginSnap(targetCollider);
    if (_kinematicFollower) _kinematicFollower->StopFollowing();
}

void ThreeDSnappableObject::OnUnSnap() {
    DynamicSnappableObjectBase::OnUnSnap();
    // Following resumes only while a hand still holds the object; one unsnapped from afar stays
    // where it is.
    if (GrabbingHand && _kinematicFollower) _kinematicFollower->StartFollowing(*GrabbingHand);
}

bool ThreeDSnappableObject::ShouldStartSnapping() {
    return DynamicSnappingEnabled || (_threeDSpawnedItem && StaticSnapAxis != AxisEnum::None);
}

// Wider than ShouldStartSnapping: an axis left in snapAxis is enough, even with dynamic snapping
// off and no static axis.
bool ThreeDSnappableObject::ShouldSnapOnGrab() {
    return DynamicSnappingEnabled || StaticSnapAxis != AxisEnum::None || snapAxis != AxisEnum::None;
}

void ThreeDSnappableObject::HandleStaticSnapOnGrab() {
    if (StaticSnapAxis == AxisEnum::None) snapAxis = AxisEnum::None;
    _resetToStaticAxis();
}

void ThreeDSnappableObject::HandleStaticSnapOnUnsnap() {
    if (StaticSnapAxis == AxisEnum::None) snapAxis = AxisEnum::None;
}

void ThreeDSnappableObject::HandleDynamicSnapDisabled() {
    // A snapped object keeps its axis, since changing it now would turn the snap to another side.
    if (!DynamicSnappingEnabled && !IsSnapped) _resetToStaticAxis();
    if (StaticSnapAxis == AxisEnum::None) OnUnSnap();
}

// With Bounds the result depends on snapAxis, so an origin taken before a change of axis is out of
// date after it.
Vec3 ThreeDSnappableObject::GetSnapOriginPosition() {
    return Bounds ? Bounds->GetCenterByAxis(snapAxis) : GetNode().Position();
}

Task<> ThreeDSnappableObject::WaitForInitialization() {
    while (!_isInitialized) co_await NextFrame();
}

void ThreeDSnappableObject::SetDynamicSnap(bool isEnabled) {
    // The base goes first because the checks below read DynamicSnappingEnabled, not the argument.
    DynamicSnappableObjectBase::SetDynamicSnap(isEnabled);
    if (!DynamicSnappingEnabled && !IsSnapped) _resetToStaticAxis();
    UpdateDynamicSnapButtonState();
    if (!GrabbingHand) return;
    RestartSnapping();
    if (StaticSnapAxis == AxisEnum::None) OnUnSnap();
}

void ThreeDSnappableObject::ExecuteUnsnap() {
    DynamicSnappableObjectBase::ExecuteUnsnap();
    if (!DynamicSnappingEnabled && StaticSnapAxis == AxisEnum::None) snapAxis = AxisEnum::None;
}

void ThreeDSnappableObject::ChangeSnapAxis(AxisEnum axis, bool forceChange) {
    // A lock outranks forceChange. If Right is both current and locked, asking for Right leaves
    // snapAxis at None and never reaches the base. Snapping updates from the room pass through
    // here too.
    if (DynamicAxesLock.IsAxisLocked(snapAxis)) snapAxis = AxisEnum::None;
    if (DynamicAxesLock.IsAxisLocked(axis)) return;
    DynamicSnappableObjectBase::ChangeSnapAxis(axis, forceChange);
    UpdateSnapOrigin();
}

void ThreeDSnappableObject::SetSaveState(const Value::Array& saveStateData) {
    if (!AcceptSaveState(saveStateData)) return;
    if (_threeDSpawnedItem && !_threeDSpawnedItem->IsInstantiated()) {
        // Once: the model's own set-up runs first, then the save state is applied on it.
        _pendingSaveState = saveStateData;
        return;
    }
    if (_threeDSpawnedItem) _onInstantiated();
    SnappableObject::SetSaveState(saveStateData);
}

void ThreeDSnappableObject::RestoreParentedSnap(Ref<scene::Node> parent) {
    Run(_restoreParentedSnap(parent));
}

Task<> ThreeDSnappableObject::_restoreParentedSnap(Ref<scene::Node> parent) {
    // Unsubscribes first, so that a later parenting does not start a second restore. The parent is
    // checked only after the wait.
    if (ParentContainer) ParentContainer->OnParented.Remove(this, &ThreeDSnappableObject::RestoreParentedSnap);
    // The routine ends with the component, which abandons the restore.
    while (!session::RestoreState::Current().isSpawningFinished || !_isInitialized) co_await NextFrame();
    if (!parent) co_return;
    IgnoreCollider = GetNode().GetInChildren<physics::MeshCollider>(scene::Search::All);
    InitSnapRaycast();
    // The dynamic axis must be read from the spawn data before _determineSnapAxis weighs it
    // against the static one.
    _setDynamicSnapAxisFromPhotonData();
    snapAxis = _determineSnapAxis(*parent);
    UpdateSnapOrigin();
    if (SnapRaycast) SnapRaycast->ChangeAxis(snapAxis, true);
    SnappableObject::RestoreParentedSnap(parent);
}

void ThreeDSnappableObject::_setDynamicSnapAxisFromPhotonData() {
    const Ref<relay::View> view = GetNode().GetInParents<relay::View>();
    if (!view) return;
    const Value::Array& data = view->SpawnData();
    // The axis is the fifth entry of the array held in the fourth entry of the spawn data. A
    // configuration of four entries, or a value that gives no axis, leaves DynamicSnapAxis
    // unchanged.
    if (data.size() < 4 || !data[3].Is(Value::Kind::Array)) return;
    const Value::Array& configuration = data[3].AsArray();
    if (configuration.size() <= 4) return;
    if (const auto axis = AxisFromValue(configuration[4])) DynamicSnapAxis = *axis;
}

AxisEnum ThreeDSnappableObject::_determineSnapAxis(scene::Node& parent) {
    // The dynamic axis comes first only if a ray along it meets the parent. Otherwise the static
    // axis is taken, then the dynamic one unconfirmed, then Right, so the result is never None.
    if (DynamicSnapAxis != AxisEnum::None && _tryFindParentHit(parent)) return DynamicSnapAxis;
    if (StaticSnapAxis != AxisEnum::None) return StaticSnapAxis;
    if (DynamicSnapAxis != AxisEnum::None) return DynamicSnapAxis;
    return AxisEnum::Right;
}

bool ThreeDSnappableObject::_tryFindParentHit(scene::Node& parent) {
    if (!Bounds) return false;
    const Vec3 direction = GetNode().DirectionToWorld(SnapUtils::AxisToVector(DynamicSnapAxis));
    // The ray starts behind the face, so that a surface lying right against it is still ahead of
    // the start.
    const Vec3 start = Bounds->GetCenterByAxis(DynamicSnapAxis) - direction * kParentProbeStart;
    const Ref<room::ICanvasItem> canvasItem = parent.Get<room::ICanvasItem>();
    const Ref<physics::Collider> itemCollider = canvasItem ? parent.Get<physics::Collider>() : Ref<physics::Collider>();
    // A hidden canvas item has its collider off, which the ray would miss. It is switched on for
    // this query alone, then set by the item's visibility.
    if (itemCollider) itemCollider->SetEnabled(true);
    std::array<physics::Hit, kParentProbeHits> hits{};
    const size_t count = physics::RaycastAll({start, direction}, hits, kParentProbeLength, physics::kEverything);
    if (itemCollider) itemCollider->SetEnabled(canvasItem->IsVisible());
    for (size_t i = 0; i < count; ++i) {
        const Ref<physics::Collider>& collider = hits[i].collider;
        // Any hit on the parent or below it counts, not just the nearest, and the object's own
        // mesh is passed over.
        if (collider && collider != IgnoreCollider && collider->GetNode().IsWithin(parent)) return true;
    }
    return false;
}

void ThreeDSnappableObject::DisableSnapping() {
    // Otherwise a restored session would still ask the owner for a snapping update.
    StopRequestingUpdateOnSessionRestore();
    DynamicSnappableObjectBase::DisableSnapping();
}

}  // namespace atrium::objects

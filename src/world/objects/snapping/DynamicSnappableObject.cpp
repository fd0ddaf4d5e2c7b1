/*
 * Chooses the axis along which an object snaps, from a static axis that belongs to the object and
 * a dynamic one that can replace it. Enabling takes up a dynamic axis that is already set, and the
 * start then works out the static one. Grabbing, unsnapping and switching dynamic snapping off
 * fall back to the static axis, or to None if there is none. Whenever the axis changes to a real
 * one, the ray origin and the raycast have to follow it.
 */
#include "world/objects/snapping/DynamicSnappableObject.h"

#include "foundation/rendering/materials/MaterialHelper.h"
#include "platform/base/Wait.h"
#include "world/objects/bounds/DynamicBounds.h"
#include "world/objects/presets/SuffixNameParser.h"

namespace atrium::objects {

using model::AxisEnum;

void DynamicSnappableObject::ListFields(Fields& fields) {
    DynamicSnappableObjectBase::ListFields(fields);
    ATRIUM_FIELDS(convexCollider, staticSnapAxis);
}

void DynamicSnappableObject::OnEnable() {
    _initialize();
    // From here on the snap origin is taken from the collider instead of the bounds.
    if (convexCollider) _useDynamicBounds = false;
}

void DynamicSnappableObject::_initialize() {
    IgnoreCollider = GetNode().GetInChildren<physics::MeshCollider>(scene::Search::All);
    if (DynamicSnapAxis != AxisEnum::None) {
        snapAxis = DynamicSnapAxis;
        UpdateSnapOrigin();
        // Forced, so that the axis changes even while the raycast is locked.
        if (SnapRaycast) SnapRaycast->ChangeAxis(snapAxis, true);
    }
    InitSnapRaycast();
    _isInitialized = true;
}

void DynamicSnappableObject::OnStart() {
    _initializeStaticSnap();
    DynamicSnappableObjectBase::OnStart();
}

void DynamicSnappableObject::_initializeStaticSnap() {
    if (!Bounds && !convexCollider) return;
    // An axis set in the field wins; the node's name is read only when the field is None.
    StaticSnapAxis = staticSnapAxis != AxisEnum::None ? staticSnapAxis : SnapAxisOfName(GetNode().name);
    _initStaticSnapRay();
}

void DynamicSnappableObject::_initStaticSnapRay() {
    if (StaticSnapAxis == AxisEnum::None) return;
    // If both axes are the same, the static one stands and the dynamic one is cleared. A different
    // axis already in use is kept.
    if (DynamicSnapAxis == StaticSnapAxis) DynamicSnapAxis = AxisEnum::None;
    if (snapAxis == AxisEnum::None || snapAxis == StaticSnapAxis) _resetToStaticAxis();
}

void DynamicSnappableObject::_resetToStaticAxis() {
    // Leaves the axis alone while dynamic snapping is on, so callers needn't check that first.
    if (DynamicSnappingEnabled || StaticSnapAxis == AxisEnum::None) return;
    snapAxis = StaticSnapAxis;
    UpdateSnapOrigin();
    if (SnapRaycast) SnapRaycast->ChangeAxis(snapAxis, true);
}

void DynamicSnappableObject::UpdateSnapOrigin() {
    if (snapAxis != AxisEnum::None && rayOrigin) rayOrigin->SetPosition(GetSnapOriginPosition());
}

Vec3 DynamicSnappableObject::GetSnapOriginPosition() {
    // Without bounds and without a collider the node's own position serves as the origin.
    if (_useDynamicBounds || !convexCollider) return Bounds ? Bounds->GetCenterByAxis(snapAxis) : GetNode().Position();
    return rendering::BoxColliderExtension::GetCenterByAxis(*convexCollider, snapAxis);
}

bool DynamicSnappableObject::ShouldStartSnapping() {
    return DynamicSnappingEnabled || StaticSnapAxis != AxisEnum::None;
}

// Wider than ShouldStartSnapping: an axis still in use is enough, even with no static axis and
// dynamic snapping off.
bool DynamicSnappableObject::ShouldSnapOnGrab() {
    return DynamicSnappingEnabled || StaticSnapAxis != AxisEnum::None || snapAxis != AxisEnum::None;
}

void DynamicSnappableObject::HandleStaticSnapOnGrab() {
    if (StaticSnapAxis == AxisEnum::None) snapAxis = AxisEnum::None;
    _resetToStaticAxis();
}

void DynamicSnappableObject::HandleStaticSnapOnUnsnap() {
    if (StaticSnapAxis == AxisEnum::None) snapAxis = AxisEnum::None;
}

void DynamicSnappableObject::_unsnapAndRestoreGrab() {
    OnUnSnap();
    RestoreGrab();
}

void DynamicSnappableObject::HandleDynamicSnapDisabled() {
    if (!DynamicSnappingEnabled && !IsSnapped) _resetToStaticAxis();
    if (StaticSnapAxis == AxisEnum::None) _unsnapAndRestoreGrab();
}

void DynamicSnappableObject::SetDynamicSnap(bool isEnabled) {
    DynamicSnappableObjectBase::SetDynamicSnap(isEnabled);
    if (!DynamicSnappingEnabled && !IsSnapped) _resetToStaticAxis();
    // The restart and the release concern a held object only; otherwise putting the axis back is
    // all that happens.
    if (!GrabbingHand) return;
    RestartSnapping();
    if (StaticSnapAxis == AxisEnum::None) _unsnapAndRestoreGrab();
}

void DynamicSnappableObject::ExecuteUnsnap() {
    SnappableObject::ExecuteUnsnap();
    // With dynamic snapping on, the axis outlasts the unsnap.
    if (DynamicSnappingEnabled) return;
    HandleStaticSnapOnUnsnap();
    if (StaticSnapAxis == AxisEnum::None) snapAxis = AxisEnum::None;
}

// Checks once per frame. The flag is set at the end of the first enabling and not cleared here, so
// later calls return without waiting.
Task<> DynamicSnappableObject::WaitForInitialization() {
    while (!_isInitialized) co_await NextFrame();
}

}  // namespace atrium::objects

/*
 * Lines a room object up with a grid and keeps its link to that grid. A grab releases any earlier
 * alignment and, in ONRELEASE mode, queues the object with AlignmentManager for the preview;
 * letting go asks the manager for the nearest coordinate, which comes back through Align and is
 * recorded with the provider. CoordinateProvider and IsAligned hold the outcome, and
 * _watchedProvider is the grid whose destruction is listened to. The mode follows the manager
 * unless a forced one, such as OFF during snapping, overrides it.
 */
#include "tools/room_tools/grid/Alignable.h"

#include "foundation/core/colliders/TagComponent.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Tween.h"
#include "tools/room_tools/grid/AlignmentManager.h"
#include "world/objects/bounds/DynamicBounds.h"
#include "world/objects/snapping/SnappableObject.h"

namespace atrium::room_tools {

void Alignable::ListFields(Fields& fields) {
    ATRIUM_FIELDS(interpolationDuration, dynamicBounds, convexCollider);
}

// The collider counts only once OnStart has set the flag, which it does when there are no
// dynamicBounds; with both set, dynamicBounds win. With neither in use the pivot stands in for the
// centre, and the extents are zero.
Vec3 Alignable::GetBoundCenter() const {
    if (_hasConvexCollider && convexCollider) return convexCollider->WorldBounds().center;
    if (dynamicBounds) return GetNode().PointToWorld(dynamicBounds->GetBounds(true).center);
    return GetNode().Position();
}

Vec3 Alignable::GetBoundExtents() const {
    if (_hasConvexCollider && convexCollider) return convexCollider->WorldBounds().Extents();
    if (dynamicBounds) return dynamicBounds->GetBounds(true).Extents();
    return {};
}

// Turns a target for the bounds centre into one for the pivot. With the centre 1 to the right of
// the pivot and a target turned by 180 degrees about Y, the offset becomes 1 to the left, so the
// pivot goes 1 to the right of the coordinate. A duration of 0 or less falls back to 0.25.
void Alignable::UpdateAlignmentCoordinate(const AlignmentCoordinate& coordinate) {
    scene::Node& node = GetNode();
    // The offset turns with the object, so that a box whose centre is off the pivot still lands on the cell.
    const Vec3 offset = coordinate.Rotation * Inverse(node.Rotation()) * (GetBoundCenter() - node.Position());
    const float seconds = interpolationDuration > 0 ? interpolationDuration : 0.25f;
    scene::TweenPosition(node, coordinate.Position - offset, seconds);
    scene::TweenRotation(node, coordinate.Rotation, seconds);
}

// The manager's mode is taken over only while global alignment is on; otherwise the object starts
// at OFF. A forced mode that is still set wins inside SetAlignmentMode.
void Alignable::OnEnable() {
    alignmentMode = AlignmentMode::OFF;
    if (AlignmentManager::GlobalAlignmentOn()) SetAlignmentMode(AlignmentManager::GetCurrentAlignmentMode());
    AlignmentManager::RegisterAlignable(*this);
    // Back from being disabled while aligned: it still hears when its grid goes.
    if (IsAligned && CoordinateProvider) _watchProvider(*CoordinateProvider);
}

// The provider is not told to unalign, and IsAligned and CoordinateProvider are kept: OnEnable
// relies on them to listen to the same grid again.
void Alignable::OnDisable() {
    AlignmentManager::UnregisterAlignable(*this);
    UnsubscribeFromGrabEvents();
    _unwatchProvider();
}

void Alignable::OnStart() {
    if (!dynamicBounds && convexCollider) {
        _hasConvexCollider = true;
    } else if (!dynamicBounds) {
        dynamicBounds = GetNode().GetOrAdd<objects::DynamicBounds>();
    }
    _snappableObject = Get<objects::SnappableObject>();
    // Without a snappable object there are neither handlers to add nor colliders to tag.
    if (!_snappableObject) return;
    _snappableObject->OnSnappingStarted.Add(this, &Alignable::_onSnappingStarted);
    _snappableObject->OnSnappingEnded.Add(this, &Alignable::_onSnappingEnded);
    CallAfter("tag", 0.2f, {this, &Alignable::_tagColliders});
}

void Alignable::OnDestroy() {
    UnAlignObject();
    _removeSnappingHandlers();
}

void Alignable::_removeSnappingHandlers() {
    if (!_snappableObject) return;
    _snappableObject->OnSnappingStarted.Remove(this, &Alignable::_onSnappingStarted);
    _snappableObject->OnSnappingEnded.Remove(this, &Alignable::_onSnappingEnded);
}

void Alignable::_onSnappingStarted() {
    _forceMode = true;
    _forcedMode = AlignmentMode::OFF;
    SetAlignmentMode(AlignmentMode::OFF);
}

void Alignable::_onSnappingEnded(bool snapped) {
    // One that ends on a surface keeps moving freely until it is taken again.
    if (!snapped) DisableForcedMode();
}

void Alignable::_tagColliders() {
    for (const Ref<physics::Collider>& collider : GetNode().GetAllInChildren<physics::Collider>()) {
        collider->GetNode().GetOrAdd<core::TagComponent>().AddTag(kTag);
    }
}

void Alignable::OnGrabbed() {
    if (IsAligned) UnAlignObject();
    // Must come before the mode is tested: an object that snapped to a surface is still forced to
    // OFF, and would otherwise miss the preview.
    DisableForcedMode();
    if (alignmentMode == AlignmentMode::ONRELEASE) AlignmentManager::Instance().PrepareAlignment(*this);
}

void Alignable::OnUnGrabbed() {
    AlignmentManager& manager = AlignmentManager::Instance();
    if (alignmentMode == AlignmentMode::ONRELEASE) manager.Align(*this);
    // Runs in every mode, because the mode may have changed while the object was held; it would
    // otherwise stay in the manager's preview list.
    manager.StopAlignment(*this);
}

void Alignable::Align(const AlignmentCoordinate& coordinate, ICoordinateProvider& provider) {
    _alignHere(coordinate, provider);
}

void Alignable::_alignHere(const AlignmentCoordinate& coordinate, ICoordinateProvider& provider) {
    // The coordinate names where the bounds centre goes, so that is what is compared: a thing let go beyond the
    // grid's reach comes back as it is, and is not recorded on a cell that the grid would then carry it to.
    if (Near(coordinate.Position, GetBoundCenter()) && Near(coordinate.Rotation, GetNode().Rotation())) return;
    provider.AlignmentSuccessful(*this, coordinate);
    CoordinateProvider = Ref<ICoordinateProvider>(&provider);
    _watchProvider(provider);
    IsAligned = true;
}

void Alignable::UnAlignObject() {
    _unAlignHere();
}

// Also reached from the provider's own destruction event. It does nothing to the grid when there
// is no provider, so repeated calls do no harm.
void Alignable::_unAlignHere() {
    if (const Ref<ICoordinateProvider> provider = CoordinateProvider) {
        _unwatchProvider();
        provider->UnAlign(*this);
    }
    CoordinateProvider = {};
    IsAligned = false;
}

void Alignable::UpdateAlignmentInformation(const AlignmentCoordinate& coordinate, ICoordinateProvider& provider,
                                           bool isAligned) {
    _updateInformationHere(coordinate, provider, isAligned);
}

void Alignable::_updateInformationHere(const AlignmentCoordinate& coordinate, ICoordinateProvider& provider,
                                       bool isAligned) {
    provider.UpdateAlignableInformation(*this, coordinate);
    CoordinateProvider = Ref<ICoordinateProvider>(&provider);
    IsAligned = isAligned;
    // A restored or newcomer's alignment must also let go of a grid that goes.
    if (isAligned) _watchProvider(provider);
}

void Alignable::_watchProvider(ICoordinateProvider& provider) {
    if (_watchedProvider.Get() == &provider) return;
    // The old grid is dropped first; otherwise its end would unalign the object from the new one.
    _unwatchProvider();
    provider.OnDestroyed().Add(this, &Alignable::OnProviderDestroyed);
    _watchedProvider = Ref<ICoordinateProvider>(&provider);
}

void Alignable::_unwatchProvider() {
    if (const Ref<ICoordinateProvider> watched = _watchedProvider) watched->OnDestroyed().RemoveAll(this);
    _watchedProvider = {};
}

void Alignable::ToggleAlignment() {
    AlignmentManager::Instance().ToggleAlignmentMode(*this);
}

// A mode other than these two is left as it is. While a mode is forced, SetAlignmentMode puts that
// one back, so switching has no effect.
void Alignable::SwitchAlignmentMode() {
    if (alignmentMode == AlignmentMode::ONRELEASE) {
        SetAlignmentMode(AlignmentMode::OFF);
    } else if (alignmentMode == AlignmentMode::OFF) {
        SetAlignmentMode(AlignmentMode::ONRELEASE);
    }
}

void Alignable::SetAlignmentMode(AlignmentMode mode) {
    alignmentMode = _forceMode ? _forcedMode : mode;
}

void Alignable::ForceAlignmentMode(AlignmentMode mode) {
    _forcedMode = mode;
    _forceMode = true;
    SetAlignmentMode(mode);
}

// Returns to the manager's current mode, not to the one held before forcing. The flag is cleared
// first, since SetAlignmentMode would otherwise apply the forced mode again.
void Alignable::DisableForcedMode() {
    _forceMode = false;
    SetAlignmentMode(AlignmentManager::GetCurrentAlignmentMode());
}

}  // namespace atrium::room_tools

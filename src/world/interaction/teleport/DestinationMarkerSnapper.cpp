/*
 * Decides which destination point a hand's arc is locked to. `Update` gathers the points around
 * what was hit, picks the nearest one on the level and moves from Idle through Tracking to
 * Snapped; `UpdateTiltOnly` only keeps watch over an existing lock. The two hands share one slot
 * that names the holder of the lock, so a second hand can track but not snap. `NotifyTeleported`
 * ends the lock and starts a pause.
 */
#include "world/interaction/teleport/DestinationMarkerSnapper.h"

namespace atrium::interaction {

using toolkit::TeleportSpot;

namespace {

Ref<DestinationMarkerSnapper>& ActiveSnapper() {
    return Slot<Ref<DestinationMarkerSnapper>>();
}

/// Positive below the horizon.
float TiltOf(const scene::Node& origin) {
    return SignedAngle(ProjectOnPlane(origin.Forward(), kUp), origin.Forward(), origin.Right());
}

float SquaredGap(const TeleportSpot& marker, Vec3 point) {
    return SquaredLength(ProjectOnPlane(DestinationMarkerSnapper::GetMarkerPosition(marker) - point, kUp));
}

}  // namespace

bool DestinationMarkerSnapper::IsOtherControllerSnapped() const {
    return ActiveSnapper() && ActiveSnapper() != this && ActiveSnapper()->IsSnapped();
}

void DestinationMarkerSnapper::Update(const physics::Hit& hit, const scene::Node& origin) {
    if (_cooldownRemaining > 0) return void(--_cooldownRemaining);
    if (_unsnapCooldownRemaining > 0 && --_unsnapCooldownRemaining == 0) _unsnapCooldownMarker = {};
    // Any state but Idle relies on a marker, and the next line dereferences it.
    if (_state != SnapState::Idle && !ActiveMarker) Reset();
    if (IsSnapped() && ActiveMarker->allowsTeleport) {
        UpdateSnappedState(origin);
        // If the hand has just let go, the search goes on in the same frame, without the released
        // point.
        if (IsSnapped()) return;
    }

    _collect(hit.collider->GetNode());
    Ref<TeleportSpot> candidate = _nearest(hit.point);
    if (!candidate) {
        // A room without points is not searched again in every frame.
        if (!_markersBuffer.empty() || _state != SnapState::Idle) Reset();
        return;
    }
    // The margin stops flicker between two points. With the active one 0.5 m away, another at 0.46
    // m does not take over (0.25 - 0.21 = 0.04, just within the limit), but one at 0.4 m does
    // (0.09).
    bool keeps = ActiveMarker && ActiveMarker->allowsTeleport &&
                 SquaredGap(*ActiveMarker, hit.point) - SquaredGap(*candidate, hit.point) <= SwitchMinDistanceSq;
    if (!keeps) {
        ActiveMarker = candidate;
        _state = SnapState::Tracking;
        _initialTiltAngle = TiltOf(origin);
    }
    UpdatePreSnapTilt(origin);
}

void DestinationMarkerSnapper::UpdateTiltOnly(const scene::Node& origin) {
    if (_cooldownRemaining > 0) return void(--_cooldownRemaining);
    if (IsSnapped() && ActiveMarker) UpdateSnappedState(origin);
}

void DestinationMarkerSnapper::Reset() {
    // Only the holder frees the slot; otherwise a reset of one hand would release the other's
    // lock.
    if (ActiveSnapper() == this) ActiveSnapper() = {};
    _state = SnapState::Idle;
    ActiveMarker = _lastTeleportedMarker = {};
    _lastHitRoot = {};
    _markersBuffer.clear();
}

void DestinationMarkerSnapper::NotifyTeleported() {
    // Read before `Reset` clears it, and stored after, because `Reset` clears
    // `_lastTeleportedMarker` too. The point just reached is then passed over until the next
    // reset.
    Ref<TeleportSpot> reached = IsSnapped() ? ActiveMarker : nullptr;
    Reset();
    _lastTeleportedMarker = reached;
    _cooldownRemaining = CooldownFrames;
}

void DestinationMarkerSnapper::_collect(scene::Node& hitNode) {
    Ref<TeleportSpot> marker = hitNode.GetInParents<TeleportSpot>();
    scene::Node& root = marker ? marker->GetNode() : hitNode.Root();
    // The search through the children runs only when the root changes or after a reset.
    if (_lastHitRoot == &root) return;
    _lastHitRoot = root;
    _markersBuffer = marker ? std::vector{marker} : root.GetAllInChildren<TeleportSpot>(scene::Search::All);
}

Ref<TeleportSpot> DestinationMarkerSnapper::_nearest(Vec3 point) const {
    Ref<TeleportSpot> nearest;
    for (const Ref<TeleportSpot>& marker : _markersBuffer) {
        if (!marker || !marker->allowsTeleport || !marker->isMagnetic) continue;
        if (marker == _unsnapCooldownMarker || marker == _lastTeleportedMarker) continue;
        if (!nearest || SquaredGap(*marker, point) < SquaredGap(*nearest, point)) nearest = marker;
    }
    return nearest;
}

void DestinationMarkerSnapper::UpdatePreSnapTilt(const scene::Node& origin) {
    // The threshold is negative, so a steady hand passes at once, with a difference of 0. If
    // tracking began at a tilt of 20 degrees, anything from 17.5 upwards snaps.
    if (!IsTracking() || TiltOf(origin) - _initialTiltAngle < TiltSnapThreshold || IsOtherControllerSnapped()) return;
    ActiveSnapper() = this;
    _state = SnapState::Snapped;
    _snapForward = origin.Forward();
    _unsnapCounter = 0;
}

void DestinationMarkerSnapper::UpdateSnappedState(const scene::Node& origin) {
    // One frame back within the angle starts the count again: four frames at 12 degrees and one at
    // 9 release nothing.
    _unsnapCounter = Angle(origin.Forward(), _snapForward) >= UnsnapAngle ? _unsnapCounter + 1 : 0;
    if (_unsnapCounter < UnsnapDebounceFrames) return;
    _unsnapCooldownMarker = ActiveMarker;
    _unsnapCooldownRemaining = CooldownFrames;
    Reset();
}

}  // namespace atrium::interaction

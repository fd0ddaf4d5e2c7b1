/*
 * Casts a ray from a tracked object along one of its axes and decides when the object snaps to a
 * surface, follows it and lets go. Raycast runs the handler of the current state: Initial looks
 * for a surface, NearSnap draws a line to one that is in sight but too far to snap, and Snapped
 * follows the chosen collider as the hand moves. Initial also records where the ray started
 * relative to the hand, which Snapped needs to rebuild the ray. The On... hooks report what
 * happens on the way.
 */
#include "world/objects/snapping/BaseSnapRaycast.h"

#include <cmath>

#include "foundation/core/colliders/TagComponent.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/physics/Queries.h"
#include "platform/toolkit/rig/Rig.h"
#include "world/objects/snapping/SnapUtils.h"

namespace atrium::objects {

using model::AxisEnum;

namespace {
constexpr const char* kControllerTag = "VRController";
constexpr const char* kUnsnappableTag = "Unsnappable";
/// How far the remembered hit point, carried by its surface, may drift before the snap lets go.
constexpr float kSurfaceMovedDistance = 0.05f;

/// Degrees between two directions; 0 when either is degenerate.
float AngleBetween(Vec3 a, Vec3 b) {
    double lengths = std::sqrt(double(glm::dot(a, a)) * double(glm::dot(b, b)));
    if (lengths < 1e-15) return 0;
    // Clamped because rounding can push the cosine slightly past 1, where acos gives NaN.
    double cosine = std::clamp(double(glm::dot(a, b)) / lengths, -1.0, 1.0);
    return float(std::acos(cosine) * 57.29577951308232);
}

Vec3 Normalised(Vec3 v) {
    float length = glm::length(v);
    return length > 1e-5f ? v / length : Vec3{0};
}
}  // namespace

BaseSnapRaycast::BaseSnapRaycast(Ref<scene::Node> trackedObject, Ref<physics::Collider> ignoreCollider,
                                 float maxDetectDistance, float maxSnapDistance, float rayStartOffset,
                                 float surfaceOffset, scene::LayerMask layerMask, bool showDebugRay, AxisEnum rayAxis)
    : _trackedObject(trackedObject),
      _ignoreCollider(ignoreCollider),
      _maxSnapDistance(maxSnapDistance),
      _maxDetectDistance(maxDetectDistance),
      _rayStartOffset(rayStartOffset),
      _surfaceOffset(surfaceOffset),
      _layerMask(layerMask),
      _showDebugRay(showDebugRay) {
    if (rayAxis != AxisEnum::None) _axis = SnapUtils::AxisToVector(rayAxis);
}

Vec3 BaseSnapRaycast::_worldAxis() const {
    // _axis is in the tracked object's own frame, so the ray turns with the object, which has to
    // exist whenever a cast is made.
    return _trackedObject->Rotation() * _axis;
}

void BaseSnapRaycast::Raycast(scene::Node& rayOrigin, scene::Node& grabbingHand) {
    switch (_currentState) {
        case SnapRaycastState::Snapped: _handleSnappedRaycast(grabbingHand); break;
        case SnapRaycastState::NearSnap: _handleNearSnapRaycast(rayOrigin); break;
        case SnapRaycastState::Initial: _handleInitialRaycast(rayOrigin, grabbingHand); break;
    }
}

void BaseSnapRaycast::SetAxis(AxisEnum rayAxis) {
    _axis = SnapUtils::AxisToVector(rayAxis);
}

bool BaseSnapRaycast::ChangeAxis(AxisEnum rayAxis, bool forceChange) {
    // The axis is locked in NearSnap and Snapped, so that an ongoing approach or snap keeps its
    // direction unless the change is forced. SetAxis does not look at the lock.
    if (rayAxis == AxisEnum::None || (_isLocked && !forceChange)) return false;
    _axis = SnapUtils::AxisToVector(rayAxis);
    return true;
}

void BaseSnapRaycast::ToggleRayVisibility(bool isVisible) {
    graphics::LineRenderer* line = _visibleRayRenderer.Get();
    if (!line) return;
    line->points.resize(isVisible ? 2 : 0);
    line->SetEnabled(isVisible);
}

void BaseSnapRaycast::TransitionToState(SnapRaycastState newState) {
    if (newState == _currentState) return;
    _isLocked = newState != SnapRaycastState::Initial;
    if (_currentState == SnapRaycastState::NearSnap) HideRay();
    _currentState = newState;
}

void BaseSnapRaycast::UnSnap() {
    // Called before the reset, so the hook still finds the target and the old state in place.
    OnUnSnap();
    ResetSnapState();
    TransitionToState(SnapRaycastState::Initial);
}

void BaseSnapRaycast::ResetSnapState() {
    _currentSnappedTo = nullptr;
    _currentSnappedToTransform = nullptr;
}

// Goes back to the start without calling OnUnSnap, unlike UnSnap; from NearSnap, the transition
// also hides the line.
void BaseSnapRaycast::ResetRay() {
    TransitionToState(SnapRaycastState::Initial);
    _lastHitPoint = {};
    _localHitPoint = {};
    ResetSnapState();
    _visibleRayPositions = {};
}

void BaseSnapRaycast::StopSnapping() {
    ResetRay();
    ResetSnapState();
}

bool BaseSnapRaycast::IsValidHit(const physics::Hit& hit) const {
    const physics::Collider* collider = hit.collider.Get();
    if (!collider) return false;
    if (collider->GetNode().tag == kControllerTag) return false;
    // The player's own sensors, the palm of the hand that carries the object above all, are no surface.
    if (const Ref<toolkit::PlayerPart> part = collider->GetNode().Get<toolkit::PlayerPart>();
        part && part->kind == toolkit::PlayerPart::Kind::Collider)
        return false;
    if (core::TagComponent::HasTag(kUnsnappableTag, *collider)) return false;
    if (collider == _ignoreCollider.Get()) return false;
    // Comparing the roots rules out the whole hierarchy that the tracked object belongs to, so it
    // cannot snap to its own parts.
    return &collider->GetNode().Root() != &_trackedObject->Root();
}

bool BaseSnapRaycast::ValidateHitAngle(Vec3 normal) const {
    // MinSnapAngle is an upper limit: the normal, turned round, must lie within that many degrees
    // of the ray. For a ray pointing down, a floor with its normal straight up gives 0 and a wall
    // gives 90.
    return AngleBetween(-normal, _worldAxis()) < MinSnapAngle;
}

size_t BaseSnapRaycast::_castDetectionRay(scene::Node& rayOrigin) {
    _rayDirection = _worldAxis();
    // Hit distances count from this shifted start: with an axis of length 1 and an offset of
    // -0.05, a hit at 0.08 lies 0.03 from rayOrigin.
    _rayOriginPosition = rayOrigin.Position() + _rayDirection * _rayStartOffset;
    physics::Filter filter{_layerMask, physics::Triggers::Include};
    return physics::RaycastAll({_rayOriginPosition, _rayDirection}, _rayHits, _maxDetectDistance, filter);
}

const physics::Hit* BaseSnapRaycast::_processRaycastHits(size_t count) const {
    const physics::Hit* chosen = nullptr;
    const physics::Collider* current = _currentSnappedTo.Get();
    for (size_t i = 0; i < count; ++i) {
        const physics::Hit& hit = _rayHits[i];
        if (!IsValidHit(hit)) continue;
        if (current && hit.collider.Get() != current) continue;
        // The hits are not taken to be sorted, so the nearest is searched for. The pointer leads
        // into _rayHits and holds until the next cast.
        if (!chosen || hit.distance < chosen->distance) chosen = &hit;
    }
    return chosen;
}

void BaseSnapRaycast::_handleInitialRaycast(scene::Node& rayOrigin, scene::Node& grabbingHand) {
    size_t count = _castDetectionRay(rayOrigin);
    // Measured on each call in Initial and then left as it is, so Snapped works with the last
    // offset from before the approach.
    _initialHandRayOriginOffset = _rayOriginPosition - grabbingHand.Position();
    _handRayOriginDistance = glm::length(_initialHandRayOriginOffset);
    const physics::Hit* hit = _processRaycastHits(count);
    if (!hit || !ValidateHitAngle(hit->normal)) return;
    // With limits of 0.1 for snapping and 0.3 for detection, a hit at 0.05 snaps at once and one
    // at 0.2 starts the near-snap line.
    if (hit->distance < _maxSnapDistance) {
        _beginSnapping(*hit);
    } else if (hit->distance < _maxDetectDistance) {
        _beginNearSnap(rayOrigin, *hit);
    }
}

void BaseSnapRaycast::_handleNearSnapRaycast(scene::Node& rayOrigin) {
    size_t count = _castDetectionRay(rayOrigin);
    const physics::Hit* hit = _processRaycastHits(count);
    if (hit && ValidateHitAngle(hit->normal)) {
        if (hit->distance < _maxSnapDistance) {
            _beginSnapping(*hit);
        } else {
            _updateRay(rayOrigin.Position(), hit->point);
        }
        return;
    }
    TransitionToState(SnapRaycastState::Initial);
}

void BaseSnapRaycast::_handleSnappedRaycast(scene::Node& grabbingHand) {
    _rayDirection = _worldAxis();
    Vec3 handPosition = grabbingHand.Position();
    float handDistance = glm::distance(_lastHitPoint, handPosition);
    // With a recorded hand-to-ray distance of 0.1 and a detection range of 0.4, the limit is 0.1 +
    // 0.3 = 0.4, so a hand 0.45 away from the last hit lets go.
    bool far = handDistance > _handRayOriginDistance + 0.75f * _maxDetectDistance;
    physics::Collider* current = _currentSnappedTo.Get();
    if (far && !current) return UnSnap();
    Vec3 direction = Normalised(_rayDirection);
    // The recorded ray origin is drawn back by the length of its offset, and the cast below is
    // longer by the same length. For a hand at height 1, an offset of 0.2 downwards and a ray
    // pointing down, the cast starts at height 1 again.
    _handRayPosition = handPosition + _initialHandRayOriginOffset - direction * _handRayOriginDistance;
    if (scene::Node* surface = _currentSnappedToTransform.Get()) {
        Vec3 carried = surface->PointToWorld(_localHitPoint);
        // A surface at rest carries the local point back to the last hit; one that has moved or
        // turned too far does not. The hand must also be more than a hundredth of the detection
        // range away from the point.
        if (glm::distance(carried, _lastHitPoint) > kSurfaceMovedDistance && handDistance > _maxDetectDistance / 100)
            return UnSnap();
    }
    if (current) {
        std::optional<physics::Hit> hit =
            current->Raycast({_handRayPosition, direction}, _maxDetectDistance + _handRayOriginDistance);
        // A miss or a steep hit does not end the snap: the object keeps its last position until
        // the hand is too far away or the surface moves.
        if (hit && ValidateHitAngle(hit->normal) && !far) _updateSnapPosition(*hit);
    }
    if (far) UnSnap();
}

void BaseSnapRaycast::_beginSnapping(const physics::Hit& hit) {
    if (_currentState != SnapRaycastState::Snapped) {
        _currentSnappedTo = hit.collider;
        scene::Node& root = hit.collider->GetNode().Root();
        _currentSnappedToTransform = root;
        _lastHitPoint = hit.point;
        _localHitPoint = root.PointToLocal(hit.point);
        // The target and the hit point are set before the hook and the state after it, so
        // OnBeginSnap still sees the earlier state.
        OnBeginSnap(_currentSnappedTo);
        TransitionToState(SnapRaycastState::Snapped);
        HideRay();
    } else if (_isSameSnapTarget(hit)) {
        _updateSnapPosition(hit);
    }
}

bool BaseSnapRaycast::_isSameSnapTarget(const physics::Hit& hit) const {
    if (&hit.collider->GetNode().Root() == _currentSnappedToTransform.Get()) return true;
    const physics::Collider* current = _currentSnappedTo.Get();
    return current && &current->GetNode() == &hit.collider->GetNode();
}

void BaseSnapRaycast::_beginNearSnap(scene::Node& rayOrigin, const physics::Hit& hit) {
    if (_currentState != SnapRaycastState::NearSnap) {
        _isLocked = true;
        _currentState = SnapRaycastState::NearSnap;
    }
    ShowRay();
    _updateRay(rayOrigin.Position(), hit.point);
}

void BaseSnapRaycast::_updateSnapPosition(const physics::Hit& hit) {
    _lastHitPoint = hit.point;
    // Both forms of the point have to change together: _handleSnappedRaycast compares them, and
    // would otherwise take the object's own sliding for a moved surface.
    if (scene::Node* surface = _currentSnappedToTransform.Get()) _localHitPoint = surface->PointToLocal(hit.point);
    // The offset is taken back along the ray: pointing down at a floor of height 0 with an offset
    // of 0.01, the position is at height 0.01.
    OnUpdateSnapPosition(hit.point - _worldAxis() * _surfaceOffset, hit.normal);
}

bool BaseSnapRaycast::RaycastHitsTarget(scene::Node& rayOrigin, Ref<physics::Collider> targetCollider) {
    _rayDirection = _worldAxis();
    physics::Collider* target = targetCollider.Get();
    if (!target) return false;
    Vec3 direction = Normalised(_rayDirection);
    // Starting 0.05 behind the origin lets a face be hit that the origin already touches. The cast
    // asks the target alone, so colliders in between do not block it.
    std::optional<physics::Hit> hit = target->Raycast({rayOrigin.Position() - 0.05f * _rayDirection, direction}, 10);
    if (!hit) return false;
    _currentSnappedTo = targetCollider;
    _lastHitPoint = hit->point;
    OnBeginSnap(targetCollider);
    TransitionToState(SnapRaycastState::Snapped);
    return true;
}

bool BaseSnapRaycast::StillHittingCurrentSnappedTo(scene::Node& rayOrigin) {
    _rayDirection = _worldAxis();
    physics::Collider* current = _currentSnappedTo.Get();
    if (!current) return false;
    std::optional<physics::Hit> hit = current->Raycast({rayOrigin.Position(), Normalised(_rayDirection)},
                                                       _maxDetectDistance + _handRayOriginDistance);
    // The limit here is a fixed 1 degree, not MinSnapAngle, and a failed test does not itself end
    // the snap.
    return hit && AngleBetween(-hit->normal, _worldAxis()) < 1;
}

void BaseSnapRaycast::HideRay() {
    if (graphics::LineRenderer* line = _visibleRayRenderer.Get()) {
        line->SetEnabled(false);
        _visibleRayPositions = {};
    }
    // Called even without a line renderer, so the hook does not depend on a ray being drawn.
    OnSnappingEnded();
}

void BaseSnapRaycast::ShowRay() {
    if (graphics::LineRenderer* line = _visibleRayRenderer.Get()) line->SetEnabled(true);
    OnSnappingStarted();
}

void BaseSnapRaycast::_updateRay(Vec3 worldStart, Vec3 worldEnd) {
    graphics::LineRenderer* line = _visibleRayRenderer.Get();
    if (!line) return;
    if (!line->IsEnabled()) line->SetEnabled(true);
    scene::Node& node = line->GetNode();
    // The points are in the line node's own frame, so they have to be worked out anew when that
    // node moves.
    _visibleRayPositions = {node.PointToLocal(worldStart), node.PointToLocal(worldEnd)};
    // Two points fit in what the line keeps from its first showing: this allocates nothing.
    line->points.resize(2);
    line->points[0] = _visibleRayPositions[0];
    line->points[1] = _visibleRayPositions[1];
}

}  // namespace atrium::objects

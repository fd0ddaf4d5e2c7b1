#pragma once

#include <array>

#include "foundation/model/wire/AxisEnum.h"
#include "platform/physics/Collider.h"

namespace atrium::graphics {
class LineRenderer;
}

namespace atrium::objects {

enum class SnapRaycastState { Initial, NearSnap, Snapped };

/// The surface finder of one held snappable object: one ray along its snap axis per tick, which moves between nothing
/// in reach, a surface in sight (a guide ray shows) and snapped (the snap point follows the hand along the surface).
/// It allocates nothing per tick.
class BaseSnapRaycast {
public:
    /// Degrees: a hit whose reversed normal lies this far or farther from the ray is seen from behind.
    static constexpr int MinSnapAngle = 120;
    static constexpr size_t kMaxHits = 4;

    Event<> OnSnappingStarted;
    Event<> OnSnappingEnded;
    Event<> OnUnSnap;
    Event<Ref<physics::Collider>> OnBeginSnap;
    /// The snap point, held back from the surface, and the surface's normal there.
    Event<Vec3, Vec3> OnUpdateSnapPosition;

    BaseSnapRaycast(Ref<scene::Node> trackedObject, Ref<physics::Collider> ignoreCollider, float maxDetectDistance,
                    float maxSnapDistance, float rayStartOffset, float surfaceOffset, scene::LayerMask layerMask,
                    bool showDebugRay, model::AxisEnum rayAxis);

    /// One tick of the state machine.
    void Raycast(scene::Node& rayOrigin, scene::Node& grabbingHand);
    void SetAxis(model::AxisEnum rayAxis);
    /// False, changing nothing, for `None`, or while locked without `forceChange`.
    bool ChangeAxis(model::AxisEnum rayAxis, bool forceChange);
    void LockCurrentAxis(bool lockAxis) { _isLocked = lockAxis; }
    bool IsLocked() const { return _isLocked; }
    void SetLineRenderer(Ref<graphics::LineRenderer> line) { _visibleRayRenderer = line; }
    void ToggleRayVisibility(bool isVisible);
    void TransitionToState(SnapRaycastState newState);
    void SetIsSnapped() { TransitionToState(SnapRaycastState::Snapped); }
    void UnSnap();
    void ResetSnapState();
    void ResetRay();
    void StopSnapping();
    /// Snaps straight onto a known collider, from a little behind the ray origin.
    bool RaycastHitsTarget(scene::Node& rayOrigin, Ref<physics::Collider> targetCollider);
    /// Whether the object still points straight into its collider.
    bool StillHittingCurrentSnappedTo(scene::Node& rayOrigin);
    Vec3 GetLastRaycastHitPoint() const { return _lastHitPoint; }
    void SetLastRaycastHitPoint(Vec3 hitPoint) { _lastHitPoint = hitPoint; }
    void SetTransformSnappedTo(Ref<scene::Node> snappedTo) { _currentSnappedToTransform = snappedTo; }
    void HideRay();
    void ShowRay();

    SnapRaycastState State() const { return _currentState; }
    Vec3 Axis() const { return _axis; }
    Ref<physics::Collider> CurrentSnappedTo() const { return _currentSnappedTo; }
    Ref<scene::Node> CurrentSnappedToTransform() const { return _currentSnappedToTransform; }
    /// Debug rays show only in an editor, which this runtime has none of.
    bool ShowsDebugRay() const { return _showDebugRay; }
    /// Whether a hit may be snapped to: not a hand, not "Unsnappable", not the object itself.
    bool IsValidHit(const physics::Hit& hit) const;
    /// Whether the surface faces the ray closely enough.
    bool ValidateHitAngle(Vec3 normal) const;

private:
    Vec3 _worldAxis() const;
    size_t _castDetectionRay(scene::Node& rayOrigin);
    const physics::Hit* _processRaycastHits(size_t count) const;
    void _handleInitialRaycast(scene::Node& rayOrigin, scene::Node& grabbingHand);
    void _handleNearSnapRaycast(scene::Node& rayOrigin);
    void _handleSnappedRaycast(scene::Node& grabbingHand);
    void _beginSnapping(const physics::Hit& hit);
    void _beginNearSnap(scene::Node& rayOrigin, const physics::Hit& hit);
    void _updateSnapPosition(const physics::Hit& hit);
    bool _isSameSnapTarget(const physics::Hit& hit) const;
    void _updateRay(Vec3 worldStart, Vec3 worldEnd);

    SnapRaycastState _currentState = SnapRaycastState::Initial;
    const Ref<scene::Node> _trackedObject;
    const Ref<physics::Collider> _ignoreCollider;
    const float _maxSnapDistance;
    const float _maxDetectDistance;
    const float _rayStartOffset;
    const float _surfaceOffset;
    const scene::LayerMask _layerMask;
    const bool _showDebugRay;
    Ref<physics::Collider> _currentSnappedTo;
    Ref<scene::Node> _currentSnappedToTransform;
    Vec3 _lastHitPoint{};
    Vec3 _localHitPoint{};
    Vec3 _axis{};
    bool _isLocked = false;
    Vec3 _rayOriginPosition{};
    Vec3 _handRayPosition{};
    Vec3 _rayDirection{};
    Vec3 _initialHandRayOriginOffset{};
    float _handRayOriginDistance = 0;
    std::array<physics::Hit, kMaxHits> _rayHits{};
    std::array<Vec3, 2> _visibleRayPositions{};
    Ref<graphics::LineRenderer> _visibleRayRenderer;
};

}  // namespace atrium::objects

/*
 * Casts a ray from a point fixed to a tracked node, lets the struck node correct the hit, and can
 * draw the result as a line. `Raycast` refreshes the stored position, direction and hit first, and
 * `_draw` then reads them, so drawing has to come after the cast and the correction.
 */
#include "world/interaction/pointer/TrackedRaycast.h"

#include "platform/graphics/theme/Theme.h"

namespace atrium::interaction {

namespace {

// The order must match `AxisEnum`, whose value is the index: `Forward` is 2 and picks the third
// entry. `at` throws for a value past the end.
constexpr std::array<Vec3, 6> kAxes{{{0, 0, -1}, {0, -1, 0}, kForward, {-1, 0, 0}, kRight, kUp}};

}  // namespace

TrackedRaycast::TrackedRaycast(scene::Node& tracked, Vec3 positionOffset, Ref<physics::Collider> ignoreCollider,
                               scene::LayerMask layerMask, float maxDistance, AxisEnum axis, float rayWidth,
                               bool visualize)
    : _trackedObject(tracked),
      _positionOffset(positionOffset),
      _ignoreCollider(std::move(ignoreCollider)),
      _layerMask(layerMask),
      _maxDistance(maxDistance),
      _rayAxis(kAxes.at(size_t(axis))),
      _rayWidth(rayWidth),
      _visualize(visualize),
      _rayRenderer(tracked.Add<graphics::LineRenderer>()) {
    _rayRenderer->startWidth = _rayWidth;
    _rayRenderer->endWidth = -_rayWidth;
    _rayRenderer->SetMaterial(graphics::theme::Translucent(kWhite));
    SetRayColor(_rayColor);
    // Stays hidden until the first visualized cast.
    _rayRenderer->SetEnabled(false);
}

void TrackedRaycast::Raycast(TrackedRaycastResult& result) {
    _rayPosition = _trackedObject->PointToWorld(_positionOffset);
    _rayDirection = Normalized(_trackedObject->DirectionToWorld(_rayAxis));
    std::optional<physics::Hit> hit =
        physics::Raycast({_rayPosition, _rayDirection}, _maxDistance, {_layerMask, physics::Triggers::Include});
    result.IsHit = hit.has_value();
    if (hit) {
        _hit = *hit;
        scene::Node& struck = hit->collider->GetNode();
        // The lookup is repeated only when the struck node changes, or when the last one had no
        // adjustment to keep.
        if (!_cachedAdjustment || &_cachedAdjustment->GetNode() != &struck)
            _cachedAdjustment = struck.Get<RaycastHitAdjustment>();
        // Corrects the stored hit, so both the line and the caller's result get the adjusted
        // point.
        if (_cachedAdjustment) _cachedAdjustment->AdjustHit(_hit);
    }
    if (_visualize) _draw(result.IsHit);
    result.Hit = _hit;
}

void TrackedRaycast::_draw(bool isHit) {
    if (!_rayRenderer->IsEnabled()) _rayRenderer->SetEnabled(true);
    // After a miss the line is one unit long, since the direction is normalized, and does not
    // reach to `_maxDistance`.
    _rayPositions = {_rayPosition, isHit ? _hit.point : _rayPosition + _rayDirection};
    _rayRenderer->points.assign(_rayPositions.begin(), _rayPositions.end());
    VisualsActive = true;
}

void TrackedRaycast::SetRayColor(Color color) {
    _rayColor = color;
    if (_rayRenderer) _rayRenderer->SetColor(color);
}

void TrackedRaycast::DisableVisuals() {
    if (!_rayRenderer) return;
    VisualsActive = false;
    _rayRenderer->points.clear();
    _rayRenderer->SetEnabled(false);
}

}  // namespace atrium::interaction

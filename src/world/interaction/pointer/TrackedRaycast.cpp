#include "world/interaction/pointer/TrackedRaycast.h"

#include "platform/graphics/theme/Theme.h"

namespace atrium::interaction {

namespace {

constexpr std::array<Vec3, 6> kAxes{{{0, 0, -1}, {0, -1, 0}, kForward, {-1, 0, 0}, kRight, kUp}};

}  // namespace

TrackedRaycast::TrackedRaycast(scene::Node& tracked, Vec3 positionOffset, scene::LayerMask layerMask, float maxDistance,
                               AxisEnum axis, float rayWidth, bool visualize)
    : _trackedObject(tracked),
      _positionOffset(positionOffset),
      _rayAxis(kAxes.at(size_t(axis))),
      _layerMask(layerMask),
      _maxDistance(maxDistance),
      _visualize(visualize),
      _rayRenderer(tracked.Add<graphics::LineRenderer>()) {
    _rayRenderer->startWidth = rayWidth;
    _rayRenderer->endWidth = -rayWidth;
    _rayRenderer->SetMaterial(graphics::theme::Translucent(kWhite));
    SetRayColor(kRed);
    DisableVisuals();
}

void TrackedRaycast::Raycast(TrackedRaycastResult& result) {
    _ray = {_trackedObject->PointToWorld(_positionOffset), _trackedObject->DirectionToWorld(_rayAxis)};
    std::optional<physics::Hit> hit = physics::Raycast(_ray, _maxDistance, {_layerMask});
    if (hit) {
        _hit = *hit;
        if (auto adjustment = hit->collider->Get<RaycastHitAdjustment>()) adjustment->AdjustHit(_hit);
    }
    result = {hit.has_value(), _hit};
    if (!_visualize) return;
    _rayRenderer->SetEnabled(true);
    _rayRenderer->points = {_ray.origin, hit ? _hit.point : _ray.At(1)};
}

void TrackedRaycast::SetRayColor(Color color) {
    if (_rayRenderer) _rayRenderer->SetColor(color);
}

void TrackedRaycast::DisableVisuals() {
    if (!_rayRenderer) return;
    _rayRenderer->points.clear();
    _rayRenderer->SetEnabled(false);
}

}  // namespace atrium::interaction

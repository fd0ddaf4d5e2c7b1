#pragma once

#include "platform/graphics/LineRenderer.h"
#include "platform/physics/Queries.h"

namespace atrium::interaction {

/// Corrects the hits of a `TrackedRaycast` on its node.
class RaycastHitAdjustment : public scene::Component {
public:
    virtual void AdjustHit(physics::Hit& hit) = 0;
};

class FixedPointHitAdjustment : public RaycastHitAdjustment {
public:
    Ref<scene::Node> fixedPoint;

    void AdjustHit(physics::Hit& hit) override { hit.point = fixedPoint->Position(); }
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(fixedPoint); }
};

struct TrackedRaycastResult {
    bool IsHit = false;
    /// After a miss, still the last hit.
    physics::Hit Hit;
};

/// A ray along an axis of a hand, to which it adds a line.
class TrackedRaycast {
public:
    enum class AxisEnum { Back, Down, Forward, Left, Right, Up };

    /// Throws for an unknown axis.
    TrackedRaycast(scene::Node& tracked, Vec3 positionOffset, scene::LayerMask layerMask, float maxDistance = 100,
                   AxisEnum axis = AxisEnum::Forward, float rayWidth = 0.0075f, bool visualize = true);

    bool VisualsActive() const { return _rayRenderer && _rayRenderer->IsEnabled(); }
    const Ray& LastRay() const { return _ray; }

    void Raycast(TrackedRaycastResult& result);
    void SetRayColor(Color color);
    /// Until the next cast.
    void DisableVisuals();

private:
    Ref<scene::Node> _trackedObject;
    Vec3 _positionOffset, _rayAxis;
    scene::LayerMask _layerMask;
    float _maxDistance;
    bool _visualize;
    Ray _ray;
    physics::Hit _hit;
    Ref<graphics::LineRenderer> _rayRenderer;
};

}  // namespace atrium::interaction

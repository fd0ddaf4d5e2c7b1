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

    /// Throws for an unknown axis. The collider to ignore is kept, but the ray does not pass it over.
    TrackedRaycast(scene::Node& tracked, Vec3 positionOffset, Ref<physics::Collider> ignoreCollider,
                   scene::LayerMask layerMask, float maxDistance = 100, AxisEnum axis = AxisEnum::Forward,
                   float rayWidth = 0.0075f, bool visualize = true);

    /// Of the last cast.
    Vec3 _rayPosition, _rayDirection;
    /// The line is drawn.
    bool VisualsActive = false;

    void Raycast(TrackedRaycastResult& result);
    void SetRayColor(Color color);
    /// Until the next cast.
    void DisableVisuals();

private:
    void _draw(bool isHit);

    Ref<scene::Node> _trackedObject;
    Vec3 _positionOffset;
    [[maybe_unused]] Ref<physics::Collider> _ignoreCollider;
    scene::LayerMask _layerMask;
    float _maxDistance;
    Vec3 _rayAxis;
    Color _rayColor = kRed;
    float _rayWidth;
    bool _visualize;
    physics::Hit _hit;
    Ref<graphics::LineRenderer> _rayRenderer;
    std::array<Vec3, 2> _rayPositions{};
    /// Of the object last hit.
    Ref<RaycastHitAdjustment> _cachedAdjustment;
};

}  // namespace atrium::interaction

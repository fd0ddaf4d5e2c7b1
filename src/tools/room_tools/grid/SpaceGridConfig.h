#pragma once

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"

namespace atrium::physics {
class Collider;
}
namespace atrium::graphics {
class Renderer;
}

namespace atrium::room_tools {

class SpaceGridOrigin;

/// A grid's settings: the cell size, the rotation steps, its reach and the switches that the grid tool flips. It
/// computes the reach from the size of the tool it hangs on, and scales the cells with the tool.
class SpaceGridConfig : public Object {
public:
    Vec3 snapDistance{0.05f, 0.05f, 0.05f};
    Vec3 rotationSnapValues{90, 90, 45};
    /// Per world axis, how far from the origin a coordinate may be and still snap.
    Vec3 maxDistance{};
    Vec3 minSnapDistance{0.05f, 0.05f, 0.05f};
    Vec3 maxSnapDistance{1.5f, 1.5f, 1.5f};
    /// Kept in the saved form; nothing reads it.
    float overlapThreshold = -0.4f;
    bool originIsChangeable = true;
    bool changeSnapDistOnResize = true;
    bool matchRotation = false;
    bool snapPlane = false;
    bool autoCalculateDistances = true;
    float minDistance = 0.25f;
    /// When set, its bounds stand for the tool's size.
    Ref<physics::Collider> colliderForMaxDistance;
    /// Cells one and a half times as large as the tool.
    bool snapOutside = false;
    int numObjPerDirection = 10;

    /// After a change that moves cells.
    Event<> OnChanged;

    SpaceGridConfig() = default;
    SpaceGridConfig(Vec3 snap, Vec3 rotation, Vec3 reach)
        : snapDistance(snap), rotationSnapValues(rotation), maxDistance(reach) {}

    /// Binds the origin, once: listeners attached to an earlier origin go first.
    void Init(SpaceGridOrigin& origin);
    /// The saved values, without the limits, the threshold, the collider or the listeners; raises nothing.
    void CopyValues(const SpaceGridConfig& source);
    bool OriginHasChanged() const;
    void UpdateOrigin();
    /// With z = 0 while plane snapping is on.
    Vec3 GetSnapDistance() const;
    /// Clamped to the limits of each axis.
    void SetSnapDistances(float x, float y, float z);
    void ToggleSnapPlane();
    void SetRotationValues(float x, float y, float z);
    Vec3 GetRotationValues() const { return rotationSnapValues; }
    Vec3 GetMaxDistance() const { return maxDistance; }
    Ref<SpaceGridOrigin> GetOrigin() const { return _origin; }

    void CalculateMaxDistance();
    void CalculateOutsideSnapDistances();

    /// The saved form, in this order.
    void ListFields(Fields& fields);

private:
    void _raiseChanged() { OnChanged(); }
    void OriginScaleChanged(Vec3 ratio);

    Ref<SpaceGridOrigin> _origin;
};

/// Watches the node that a grid hangs on: its pose, and the size and scale of the tool.
class SpaceGridOrigin : public scene::Component {
public:
    Vec3 lastPosition{};
    Quat lastRotation{};

    /// New scale over old, per axis.
    Event<Vec3> OnScaleChanged;
    Event<> OnPositionChanged;
    Event<> OnRotationChanged;

    void UpdateOrigin();
    void CalculateSize();
    bool HasChanged() const { return GetNode().HasChanged(); }
    Vec3 GetPosition() const { return lastPosition; }
    Quat GetRotation() const { return lastRotation; }
    const Bounds& GetBounds() const { return _boundingBox; }
    void SetBounds(const Bounds& bounds) { _boundingBox = bounds; }
    /// The parent's scale when the size was last measured; zero until then.
    Vec3 MeasuredScale() const { return _scale; }

private:
    void OnCreate() override;

    Vec3 _scale{};
    Ref<graphics::Renderer> _renderer;
    bool _hasRenderer = false;
    Bounds _boundingBox{};
};

}  // namespace atrium::room_tools

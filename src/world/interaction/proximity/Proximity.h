#pragma once

#include "platform/graphics/Material.h"
#include "platform/scene/Component.h"

namespace atrium::interaction {

/// Publishes a few points as the shader globals "_ProximityPositions" (w is the radius), "_ProximityNormals" and
/// "_ProximityCount". The first tracker is the one in use; without one, points are dropped.
class ProximityTracker : public scene::Component {
public:
    int maxPoints = 10;

    static void UpdateProximityPoint(int index, Vec3 position, Vec3 normalDirection, float radius);
    static void RemoveProximityPoint(int index) { UpdateProximityPoint(index, {}, {}, 0); }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(maxPoints); }

private:
    void OnCreate() override;
    void _updateShaderProperties() const;

    std::vector<Vec4> _positions, _normals;
};

class ProximityPoint : public scene::Component {
public:
    int pointIndex = 0;
    float radius = 0.1f;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(pointIndex, radius); }

private:
    void OnUpdate() override;
    void OnDestroy() override { ProximityTracker::RemoveProximityPoint(pointIndex); }

    Vec3 _lastPosition, _lastForward;
    float _lastRadius = 0;
};

/// Feeds a node's position and a range to one material.
class UpdateMaterialPosition : public scene::Component {
public:
    std::shared_ptr<graphics::Material> material;
    Ref<scene::Node> otherObject;
    float detectionRange = 5;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(material, otherObject, detectionRange); }

private:
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace atrium::interaction

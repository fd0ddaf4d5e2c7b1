#pragma once

#include "platform/graphics/Material.h"
#include "platform/scene/Component.h"

namespace atrium::interaction {

/// Publishes a few points as the shader globals "_ProximityPositions" (w is the radius), "_ProximityNormals" and
/// "_ProximityCount". The first tracker is the one in use; without one, points are dropped.
class ProximityTracker : public scene::Component {
public:
    static constexpr const char* PositionsId = "_ProximityPositions";
    static constexpr const char* NormalsId = "_ProximityNormals";
    static constexpr const char* CountId = "_ProximityCount";

    int _maxPoints = 10;

    static void UpdateProximityPoint(int index, Vec3 position, Vec3 normalDirection, float radius);
    /// Empties the slot; the count goes down to the highest slot still in use.
    static void RemoveProximityPoint(int index);

    void InitializeArrays();
    void RecalculateCount();
    /// Only when a slot changes.
    void UpdateShaderProperties() const;
    int CurrentCount() const { return _currentCount; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(_maxPoints); }

private:
    static Ref<ProximityTracker>& _instance() { return Slot<Ref<ProximityTracker>>(); }
    void OnCreate() override;
    void OnDestroy() override;

    std::vector<Vec4> _positions, _normals;
    int _currentCount = 0;
};

/// One point of the tracker's, which it writes again only when it moves, turns or changes its radius.
class ProximityPoint : public scene::Component {
public:
    int pointIndex = 0;
    float radius = 0.1f;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(pointIndex, radius); }

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override { ProximityTracker::RemoveProximityPoint(pointIndex); }
    void _write();

    Vec3 _lastPosition, _lastForward;
    float _lastRadius = 0;
};

/// Feeds a node's position and a range to one material. It logs every frame: a tool for developers' scenes.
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

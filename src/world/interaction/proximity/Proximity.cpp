#include "world/interaction/proximity/Proximity.h"

namespace atrium::interaction {

namespace {

/// The number comes from a bundle.
constexpr int kMostPoints = 1024;
constexpr const char *kPosition = "_OtherObjectPosition", *kRange = "_DetectionRange";

}  // namespace

void ProximityTracker::UpdateProximityPoint(int index, Vec3 position, Vec3 normalDirection, float radius) {
    Ref<ProximityTracker> tracker = Slot<Ref<ProximityTracker>>();
    if (!tracker || index < 0 || index >= std::ssize(tracker->_positions)) return;
    tracker->_positions[index] = Vec4(position, radius);
    tracker->_normals[index] = Vec4(normalDirection, 0);
    tracker->_updateShaderProperties();
}

void ProximityTracker::OnCreate() {
    if (Slot<Ref<ProximityTracker>>()) return;
    Slot<Ref<ProximityTracker>>() = this;
    _positions = _normals = std::vector<Vec4>(std::clamp(maxPoints, 0, kMostPoints));
    _updateShaderProperties();
    Log::Info("Initialized ProximityTracker with {} points - Cross-platform uniform arrays", _positions.size());
}

void ProximityTracker::_updateShaderProperties() const {
    int count = int(_positions.size());
    while (count > 0 && _positions[count - 1] == Vec4()) --count;
    graphics::ShaderGlobals().Set("_ProximityPositions", _positions);
    graphics::ShaderGlobals().Set("_ProximityNormals", _normals);
    graphics::ShaderGlobals().SetInt("_ProximityCount", count);
}

void ProximityPoint::OnUpdate() {
    Vec3 position = GetNode().Position(), forward = GetNode().Forward();
    if (Near(position, _lastPosition) && Near(forward, _lastForward) && radius == _lastRadius) return;
    _lastPosition = position;
    _lastForward = forward;
    _lastRadius = radius;
    ProximityTracker::UpdateProximityPoint(pointIndex, position, forward, radius);
}

void UpdateMaterialPosition::OnStart() {
    if (!material) return Log::Error("Material no asignado en el Inspector.");
    if (!otherObject) return Log::Error("Other Object no asignado en el Inspector.");
    for (const char* property : {kPosition, kRange}) {
        if (!material->HasProperty(property))
            return Log::Error("La propiedad {} no está expuesta en el shader.", property);
    }
}

void UpdateMaterialPosition::OnUpdate() {
    if (!material || !otherObject) return;
    material->SetVector(kPosition, Vec4(otherObject->Position(), 0));
    material->SetFloat(kRange, detectionRange);
}

}  // namespace atrium::interaction

/*
 * Passes the places of scene objects to shaders, in two separate ways. Points write their
 * position, direction and radius into numbered slots of one shared tracker, which sends its arrays
 * and count to the shader globals after a change. The tracker has to exist before a point starts,
 * since a point that holds still is not sent again. Apart from that, a component feeds one node's
 * position straight to one material.
 */
#include "world/interaction/proximity/Proximity.h"

namespace atrium::interaction {

namespace {

/// The number comes from a bundle.
constexpr int kMostPoints = 1024;
constexpr const char *kPosition = "_OtherObjectPosition", *kRange = "_DetectionRange";

}  // namespace

void ProximityTracker::UpdateProximityPoint(int index, Vec3 position, Vec3 normalDirection, float radius) {
    Ref<ProximityTracker> tracker = _instance();
    // An index outside the arrays is ignored, so the tracker's size limits which points are shown.
    if (!tracker || index < 0 || index >= std::ssize(tracker->_positions)) return;
    tracker->_positions[size_t(index)] = Vec4(position, radius);
    tracker->_normals[size_t(index)] = Vec4(normalDirection, 0);
    // The count is one past the highest slot written, not the number of points: writing slot 4
    // first gives 5, with empty slots below it.
    tracker->_currentCount = std::max(tracker->_currentCount, index + 1);
    tracker->UpdateShaderProperties();
}

void ProximityTracker::RemoveProximityPoint(int index) {
    Ref<ProximityTracker> tracker = _instance();
    if (!tracker || index < 0 || index >= std::ssize(tracker->_positions)) return;
    tracker->_positions[size_t(index)] = tracker->_normals[size_t(index)] = Vec4();
    tracker->RecalculateCount();
    tracker->UpdateShaderProperties();
}

void ProximityTracker::OnCreate() {
    // A later tracker stays without arrays, and it does not take over when the first one goes.
    if (_instance()) return;
    _instance() = this;
    InitializeArrays();
}

void ProximityTracker::OnDestroy() {
    // The check keeps a spare tracker from unsetting the one in use.
    if (_instance() == this) _instance() = {};
}

void ProximityTracker::InitializeArrays() {
    // A negative size gives empty arrays, and anything above the limit is cut to it. Calling this
    // again forgets the points written so far.
    _positions = _normals = std::vector<Vec4>(size_t(std::clamp(_maxPoints, 0, kMostPoints)));
    _currentCount = 0;
    UpdateShaderProperties();
    Log::Info("Initialized ProximityTracker with {} points - Cross-platform uniform arrays", _positions.size());
}

void ProximityTracker::RecalculateCount() {
    _currentCount = 0;
    // Searches from the top for the first slot that is not practically zero. With slots 0, 1 and 4
    // in use, emptying 4 gives a count of 2, while emptying 0 leaves it at 5. The radius is part
    // of the test, so a point at the origin with radius 0.1 still counts.
    for (int i = int(_positions.size()) - 1; i >= 0; --i) {
        const Vec4 slot = _positions[size_t(i)];
        if (glm::dot(slot, slot) >= 1e-10f) {
            _currentCount = i + 1;
            break;
        }
    }
}

void ProximityTracker::UpdateShaderProperties() const {
    graphics::ShaderGlobals().Set(PositionsId, _positions);
    graphics::ShaderGlobals().Set(NormalsId, _normals);
    graphics::ShaderGlobals().SetInt(CountId, _currentCount);
}

void ProximityPoint::OnStart() {
    _write();
}

void ProximityPoint::OnUpdate() {
    const Vec3 position = GetNode().Position(), forward = GetNode().Forward();
    // Compares with the values last written, not with the previous frame, so a slow drift adds up
    // until it is sent.
    if (Near(position, _lastPosition) && Near(forward, _lastForward) && radius == _lastRadius) return;
    _write();
}

void ProximityPoint::_write() {
    _lastPosition = GetNode().Position();
    _lastForward = GetNode().Forward();
    _lastRadius = radius;
    ProximityTracker::UpdateProximityPoint(pointIndex, _lastPosition, _lastForward, _lastRadius);
}

// Only reports what is missing and stops at the first problem. It does not disable the component,
// which is why `OnUpdate` checks its references again.
void UpdateMaterialPosition::OnStart() {
    if (!material) return Log::Error("Material no asignado en el Inspector.");
    if (!otherObject) return Log::Error("Other Object no asignado en el Inspector.");
    for (const char* property : {kPosition, kRange}) {
        if (!material->HasProperty(property)) {
            return Log::Error("La propiedad {} no está expuesta en el shader.", property);
        }
    }
}

void UpdateMaterialPosition::OnUpdate() {
    if (!material || !otherObject) return;
    material->SetVector(kPosition, Vec4(otherObject->Position(), 0));
    material->SetFloat(kRange, detectionRange);
    const Vec3 at = otherObject->Position();
    Log::Info("Actualizando posición: ({:.2f}, {:.2f}, {:.2f})", at.x, at.y, at.z);
}

}  // namespace atrium::interaction

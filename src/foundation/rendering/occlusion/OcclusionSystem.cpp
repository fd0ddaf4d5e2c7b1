/*
 * Casts rays from the camera to the sample points of registered objects and tells each object
 * whether any point was reached. The update drops dead entries, builds the rays, casts them as one
 * batch and counts the seen points per object; the late update then reports the counts that
 * changed. Rays, results and owners run in parallel, and an owner is an index into the list of
 * objects, so that list must not shift between building and counting.
 */
#include "foundation/rendering/occlusion/OcclusionSystem.h"

#include "foundation/core/CommandLineManager.h"
#include "foundation/rendering/diagnostics/GizmoHelper.h"

namespace atrium::rendering {
namespace {
constexpr size_t kExpectedObjects = 2000;
/// Rays start this far beyond the near plane, so that what touches the camera does not block them.
constexpr float kRayStart = 0.05f;
constexpr float kDebugSeconds = 0.1f;
}  // namespace

void OcclusionSystem::OnCreate() {
    if (Instance()) return Destroy();
    Instance() = this;
    _overrideOcclusion = core::CommandLineManager::Has("-hqcapture");
    _occludables.reserve(kExpectedObjects);
    SetCamera(graphics::Camera::Main());
}

void OcclusionSystem::RegisterOccludable(Ref<IOccludable> occludable) {
    if (_overrideOcclusion) return;
    // Both counts start equal, so nothing is reported before a pass has run. An object never told
    // anything starts at 1, as if seen, so a first pass that finds no point hides it.
    int count = occludable->WasToldInvisible() ? 0 : 1;
    _occludables.push_back({occludable, occludable->CullingMask(), occludable->CullingPoints(), count, count});
    _updatingList = true;
}

void OcclusionSystem::UnregisterOccludable(Ref<IOccludable> occludable) {
    // The entry goes before the next pass: this may be called while the last one is being applied.
    for (OccludableData& data : _occludables) {
        if (data.occludable == occludable) data.occludable = nullptr;
    }
}

// The previous camera stays in use when an empty one is passed.
void OcclusionSystem::SetCamera(Ref<graphics::Camera> camera) {
    if (camera) _trackingCamera = camera;
}

void OcclusionSystem::Dispose() {
    for (OccludableData& data : _occludables) data.occludable = nullptr;
}

void OcclusionSystem::OnUpdate() {
    std::erase_if(_occludables, [](const OccludableData& data) { return !data.occludable; });
    // Newcomers get a frame in which to reach their places.
    bool settling = std::exchange(_updatingList, false) && !forceVisible;
    // A skipped pass leaves the counts as they were, so the late update reports nothing new.
    if (settling || _occludables.empty() || !_trackingCamera) return;

    _buildRayCastCommands();
    _results.resize(_commands.size());
    physics::RaycastBatch(_commands, _results);
    for (size_t ray = 0; ray < _commands.size(); ++ray) {
        // The distance runs from the ray's start, not from the eye: with a near plane at 0.1 the
        // ray starts at 0.15, so an override of 2 reaches 2.15 from the eye.
        if (!_results[ray].collider || _commands[ray].maxDistance < overrideDistance)
            ++_occludables[_owners[ray]].found;
    }
    if (drawDebug) _drawRays();
}

void OcclusionSystem::_buildRayCastCommands() {
    const Mat4 worldToClip = _trackingCamera->GetView().WorldToClip();
    const Vec3 eye = _trackingCamera->GetNode().Position();
    _commands.clear();
    _owners.clear();
    for (size_t index = 0; index < _occludables.size(); ++index) {
        OccludableData& data = _occludables[index];
        data.found = 0;
        for (Vec3 local : data.raycastPoints) {
            Vec3 point = data.occludable->Transform().PointToWorld(local);
            Vec4 clip = worldToClip * Vec4(point, 1);
            // With an overscan of 0.5 and w = 2 the limit is 3. A negative w makes the limit
            // negative, which drops points behind the camera. Dropped points get no ray and so
            // count as unseen.
            if (std::max({std::abs(clip.x), std::abs(clip.y), std::abs(clip.z)}) > clip.w * (1 + overScan)) continue;
            // A point at the eye gives no direction to normalize, so the ray goes down instead.
            Vec3 direction = Near(point, eye) ? -kUp : Normalized(point - eye);
            Vec3 start = eye + direction * (_trackingCamera->nearClip + kRayStart);
            _commands.push_back(
                {{start, direction}, Distance(start, point), {data.layerMask, physics::Triggers::Ignore}});
            _owners.push_back(index);
        }
    }
}

void OcclusionSystem::OnLateUpdate() {
    for (size_t index = 0; index < _occludables.size(); ++index) {  // a listener may register more
        OccludableData& data = _occludables[index];
        // The count is stored before the call, and the entry is not touched after it, because a
        // listener that registers more can move the list's memory.
        if (std::exchange(data.applied, data.found) != data.found && data.occludable)
            data.occludable->SetVisibility(data.found > 0);
    }
}

void OcclusionSystem::_drawRays() const {
    for (size_t index = 0; index < _commands.size(); ++index) {
        const Ray& ray = _commands[index].ray;
        bool blocked = bool(_results[index].collider);
        GizmoHelper::DrawShape({ray.origin, ray.At(blocked ? _results[index].distance : _commands[index].maxDistance)},
                               blocked ? kRed : kYellow, false, kDebugSeconds);
    }
}

}  // namespace atrium::rendering

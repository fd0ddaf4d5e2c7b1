/*
 * Hides and shows groups of objects by whether their node's position is in the camera's view.
 * Handlers register in the manager's slots while they are enabled; the update gathers their
 * positions and starts a job, and the late update waits for it and passes on the changes.
 * Positions, previous states and the job's indices all go by slot number.
 */
#include "foundation/rendering/frustum/CullingManager.h"

#include <algorithm>

#include "foundation/rendering/frustum/ViewFrustumCulling.h"
#include "platform/scene/Scenes.h"

namespace atrium::rendering::frustum {
namespace {
// One zero extent that serves for every position; being static, it outlasts the job.
constexpr Vec3 kPoint[] = {{0, 0, 0}};
}

void CullMesh::_show(bool shown) {
    for (const auto& renderer : _renderers) {
        if (renderer) renderer->SetEnabled(shown);
    }
}

void CullHandler::SetCullState(bool visible) {
    for (const Ref<ICullable>& cullable : _cullables) {
        if (cullable) visible ? cullable->UnCullObject() : cullable->CullObject();
    }
}

void CullHandler::OnEnable() {
    if (!_manager) _manager = scene::FindFirst<CullingManager>();
    if (_manager) _manager->RegisterCullable(*this);
}

void CullHandler::OnDisable() {
    if (_manager) _manager->UnregisterCullable(*this);
}

void CullingManager::RegisterCullable(CullHandler& handler) {
    if (std::count(_handlers.begin(), _handlers.end(), &handler) > 0) return;
    // Takes the first free slot, or the end: with A, empty, C it is 1, with A, B it is 2. Slots
    // are never moved, so indices stay valid.
    size_t index = std::find(_handlers.begin(), _handlers.end(), nullptr) - _handlers.begin();
    if (index == kCapacity) return;
    _handlers.resize(std::max(_handlers.size(), index + 1));
    _previousStates.resize(_handlers.size());
    _handlers[index] = handler;
    // A newcomer counts as shown and hears nothing until it leaves the view. A returning one,
    // known by its old index, gets no state, which differs from both answers, so the next check
    // always tells it.
    _previousStates[index] = handler.managerIndex < 0 ? std::optional(true) : std::nullopt;
    handler.managerIndex = int(index);
}

void CullingManager::UnregisterCullable(CullHandler& handler) {
    std::replace(_handlers.begin(), _handlers.end(), Ref<CullHandler>(handler), Ref<CullHandler>());
}

void CullingManager::OnUpdate() {
    // The last job may still use the two arrays that are changed below.
    _cullJobHandle.Complete();
    _filteredIndices.clear();
    _positions.resize(_handlers.size());
    if (_handlers.empty() || !targetCamera || !drawOnlyCulled) return;
    for (size_t i = 0; i < _handlers.size(); ++i) {
        if (_handlers[i]) _positions[i] = _handlers[i]->GetNode().Position();
    }
    _cullJobHandle = ViewFrustumCulling::ScheduleCullingJob(targetCamera->GetView().WorldToClip(), _positions, kPoint,
                                                            _filteredIndices);
}

void CullingManager::OnLateUpdate() {
    if (!drawOnlyCulled) return;
    _cullJobHandle.Complete();
    for (size_t i = 0; i < _positions.size(); ++i) {
        // Relies on the job's rising order: with indices 0 and 2, slot 1 is out of view.
        bool inView = std::ranges::binary_search(_filteredIndices, int(i));
        if (_handlers[i] && std::exchange(_previousStates[i], inView) != inView) _handlers[i]->SetCullState(inView);
    }
}

}  // namespace atrium::rendering::frustum

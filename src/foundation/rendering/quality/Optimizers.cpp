/*
 * Applies drawing optimizations to a node's children at set moments: a shared probe anchor on
 * enabling, static merging at creation, start or after a delay, unparenting at the end of a frame,
 * and handing over the camera for culling once there is one.
 */
#include "foundation/rendering/quality/Optimizers.h"

namespace atrium::rendering {

void OptimizePerformance::UpdateMeshes() {
    renderers = GetNode().GetAllInChildren<graphics::Renderer>(scene::Search::All);
    for (const auto& renderer : renderers) {
        // Without an anchor, each renderer keeps its own.
        if (probeAnchor) renderer->probeAnchor = probeAnchor;
    }
}

void OptimizeByCombine::OnCreate() {
    if (startEvent == StartEventEnum::Create) graphics::CombineStatic(GetNode());
}

void OptimizeByCombine::OnStart() {
    if (startEvent == StartEventEnum::Start) graphics::CombineStatic(GetNode());
    if (startEvent == StartEventEnum::Delayed)
        CallAfter("combine", delay, [this] { graphics::CombineStatic(GetNode()); });
}

Task<> OptimizeByHierarchy::_flatten() {
    co_await EndOfFrame();
    // Loops over a copy, since unparenting a child changes the list of children.
    for (const Ref<scene::Node>& child : std::vector(GetNode().Children())) child->SetParent(nullptr);
}

void SetOptimizerCamera::_dropMissingRenderers() const {
    for (const auto& culling : GetNode().GetAllInChildren<IBakedCulling>(scene::Search::All))
        culling->DropMissingRenderers();
}

Task<> SetOptimizerCamera::_attach() {
    _dropMissingRenderers();
    co_await Until([] { return bool(graphics::Camera::Main()); });
    optimizerCamera = graphics::Camera::Main();
    co_await Seconds(1);
    // The camera may have gone during the second of waiting.
    if (!optimizerCamera) co_return;
    if (const Ref<IBakedCulling> baked = GetNode().GetInChildren<IBakedCulling>(scene::Search::All)) {
        // Cleans the lists again, as renderers may have gone during the waits, before the culling
        // restarts with them.
        _dropMissingRenderers();
        baked->AddCamera(*optimizerCamera);
        // It starts again, now with the camera.
        if (auto* component = dynamic_cast<scene::Component*>(baked.Get())) {
            component->SetEnabled(false);
            component->SetEnabled(true);
        }
    }
    // Looks on this node only, and needs no restart.
    if (const Ref<IDynamicCulling> dynamic = Get<IDynamicCulling>()) dynamic->AddCamera(*optimizerCamera);
}

}  // namespace atrium::rendering

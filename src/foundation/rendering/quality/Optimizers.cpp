#include "foundation/rendering/quality/Optimizers.h"

namespace atrium::rendering {

void OptimizePerformance::UpdateMeshes() {
    renderers = GetNode().GetAllInChildren<graphics::Renderer>(scene::Search::All);
    for (const auto& renderer : renderers) {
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
    for (const Ref<scene::Node>& child : std::vector(GetNode().Children())) child->SetParent(nullptr);
}

Task<> SetOptimizerCamera::_attach() {
    auto cullings = [this] { return GetNode().GetAllInChildren<IBakedCulling>(scene::Search::All); };
    for (const auto& culling : cullings()) culling->DropMissingRenderers();
    co_await Until([] { return bool(graphics::Camera::Main()); });
    optimizerCamera = graphics::Camera::Main();
    co_await Seconds(1);
    for (const auto& culling : cullings()) {
        culling->DropMissingRenderers();
        if (optimizerCamera) culling->AddCamera(*optimizerCamera);
    }
}

}  // namespace atrium::rendering

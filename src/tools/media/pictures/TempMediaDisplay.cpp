/*
 * Shows a node's picture on a quad by queueing a load task, taking over the cached texture it ends
 * with, and scaling the quad to the picture. A request picks its resolution from the quad's size
 * in the world; the completion callback then moves the task's cache use into `_shown`, binds the
 * texture and reports the new scale. The queue is shared between displays, while each display
 * lists its own tasks so that it can drop them when it is disposed or destroyed.
 */
#include "tools/media/pictures/TempMediaDisplay.h"

#include "foundation/core/DebugFlag.h"
#include "foundation/core/materials/URPMaterialRuntimeConverter.h"
#include "foundation/model/media/MediaNode.h"
#include "foundation/rendering/quality/PerformanceManager.h"
#include "platform/graphics/Texture.h"
#include "tools/media/pictures/TempMediaDisplayLoadTextureTask.h"

namespace atrium::media {

using graphics::Texture;

namespace {

// The slot is chosen by type, so this empty type gives these displays a queue apart from other
// picture queues.
struct SharedQueue : PictureQueue {};

}  // namespace

core::QvxTaskQueue& TempMediaDisplay::TaskQueue() {
    return Slot<SharedQueue>().Get();
}

void TempMediaDisplay::DisposeTaskQueue() {
    Slot<SharedQueue>().Dispose();
}

void TempMediaDisplay::OnCreate() {
    TaskQueue();
    _setIndicator(false);
}

void TempMediaDisplay::OnDestroy() {
    _releaseTexture();
}

ITempMediaDisplay& TempMediaDisplay::ShowMediaNode(std::shared_ptr<model::MediaNode> node, Action<Vec3> onTextureLoaded,
                                                   bool, bool) {
    core::QvxTaskQueue& queue = TaskQueue();
    if (!node) return *this;
    _mediaNode = node;
    _onTextureLoadedCallback = std::move(onTextureLoaded);
    auto& task = GetNode().Add<TempMediaDisplayLoadTextureTask>();
    _currentMaxResolution = _chooseResolution();
    task.Init(node, {}, _currentMaxResolution, std::to_string(node->LastModified));
    // The callback and the list entry are in place before the queue gets the task, so its end
    // finds the display ready.
    task.AddCompleteCallback({this, &TempMediaDisplay::_onLoadImageTaskComplete});
    _tasks.push_back(task);
    queue.Add(task).Start();
    _setIndicator(true, kLoadingText);
    return *this;
}

void TempMediaDisplay::UpdateTexture() {
    const int resolution = _chooseResolution();
    if (resolution == _currentMaxResolution) return;
    // The picture shown now stays until the new one replaces it, and is given back then.
    if (core::IsDebug()) Log::Info("OldResolution = {0} NewResolution = {1}", _currentMaxResolution, resolution);
    _currentMaxResolution = resolution;
    ShowMediaNode(_mediaNode);
}

TempMediaDisplay& TempMediaDisplay::SetTexture(std::shared_ptr<graphics::Texture> texture) {
    if (!texture) {
        if (core::IsDebug()) Log::Warning("Texture is NULL. URI: {}", _mediaNode ? _mediaNode->ThumbPath : "");
        return *this;
    }
    if (!quad) return *this;
    _texture = std::move(texture);
    const float width = float(_texture->Width()), height = float(_texture->Height());
    const float depth = quad->GetNode().LocalScale().z;
    // The longer side gets `blockSize`: at 0.2, a 1600 by 900 picture gives 0.2 by 0.1125, and a
    // 900 by 1600 one gives 0.1125 by 0.2.
    _quadScale = width >= height ? Vec3(blockSize, blockSize * height / width, depth)
                                 : Vec3(blockSize * width / height, blockSize, depth);
    quad->GetNode().SetLocalScale(_quadScale);
    if (core::URPUtil::IsSrpBatcherEnabled()) {
        quad->OwnMaterial().SetTexture(graphics::kMainTexture, _texture);
    } else {
        _materialPropertyBlock.SetTexture(graphics::kMainTexture, _texture);
        quad->SetPropertyBlock(_materialPropertyBlock, 0);
    }
    return *this;
}

void TempMediaDisplay::Dispose() {
    _releaseTexture();
}

int TempMediaDisplay::_chooseResolution() const {
    if (!quad) return rendering::PerformanceManager::CalcMaxTextureResolution(0);
    // The parents' scaling counts too, so a quad can earn another resolution without a change of
    // its own scale.
    const Vec3 size = quad->LocalBounds().size * quad->GetNode().LossyScale();
    return rendering::PerformanceManager::CalcMaxTextureResolution(std::max({size.x, size.y, size.z}));
}

void TempMediaDisplay::_onLoadImageTaskComplete(core::IQvxTask& completed) {
    auto& task = static_cast<TempMediaDisplayLoadTextureTask&>(completed);
    std::erase(_tasks, Ref<TempMediaDisplayLoadTextureTask>(task));
    if (task.success) {
        // Claimed inside the callback, because the task gives back an unclaimed texture right
        // after it. When the same key was shown already, the task's use has raised the count from
        // 1 to 2, and giving back the old use leaves 1, so the texture survives.
        _shown.Take(task.ClaimTexture(), task.texture);
        SetTexture(task.texture);
        if (_mediaNode && _texture) NameAfter(*_texture, "MediaNode " + _mediaNode->FileName);
        if (_onTextureLoadedCallback) _onTextureLoadedCallback(_quadScale);
        _setIndicator(false);
    } else {
        if (core::IsDebug()) Log::Error("Error Loading texture");
        _setIndicator(true, kErrorText);
    }
    task.Destroy();
}

void TempMediaDisplay::_releaseTexture() {
    // The member list is emptied before the first drop, so nothing changes it during the loop.
    // `Find` keeps a teardown from making a new queue.
    for (const auto& task : std::exchange(_tasks, {})) {
        if (task) task->Drop({this, &TempMediaDisplay::_onLoadImageTaskComplete}, Slot<SharedQueue>().Find());
    }
    _shown.Release();
    _mediaNode = nullptr;
    _setIndicator(false);
}

void TempMediaDisplay::_setIndicator(bool shown, std::string_view text) {
    if (!loadingIndicator) return;
    if (!text.empty()) loadingIndicator->text = text;
    loadingIndicator->SetEnabled(shown);
}

}  // namespace atrium::media

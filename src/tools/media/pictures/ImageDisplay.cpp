/*
 * Loads a media node's picture through a queue shared by the displays and shows it on a mesh,
 * fitted or cropped to the display's aspect. Init queues a load; its completion claims the
 * texture, puts it into the property block and makes the mesh visible. _texture is what is drawn,
 * while _shown holds the claim on a loaded texture and gives it back. Hide and Dispose also drop
 * pending loads, so that a late one cannot bring the picture back.
 */
#include "tools/media/pictures/ImageDisplay.h"

#include "foundation/model/media/MediaDisplayHelper.h"
#include "foundation/model/media/MediaNode.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/Texture.h"
#include "tools/media/MediaShaders.h"
#include "tools/media/pictures/TempMediaDisplayLoadTextureTask.h"

namespace atrium::media {

using graphics::Texture;

namespace {

// The slot is looked up by this type, which gives the displays one queue in common.
struct SharedQueue : PictureQueue {};

}  // namespace

core::QvxTaskQueue& ImageDisplay::TaskQueue() {
    return Slot<SharedQueue>().Get();
}

void ImageDisplay::DisposeTaskQueue() {
    Slot<SharedQueue>().Dispose();
}

void ImageDisplay::Init(std::shared_ptr<model::MediaNode> mediaNode) {
    // The old picture goes at once, not when the new one arrives, so a failed load leaves the
    // display without a picture.
    if (_texture) _clearTexture();
    _mediaNode = mediaNode;
    auto& task = GetNode().Add<TempMediaDisplayLoadTextureTask>();
    task.Init(mediaNode, {}, kMaxResolution, std::to_string(mediaNode ? mediaNode->LastModified : 0));
    // Added before the task is queued, so that its completion cannot be missed.
    task.AddCompleteCallback({this, &ImageDisplay::_onLoadImageTaskComplete});
    _tasks.push_back(task);
    TaskQueue().Add(task).Start();
}

void ImageDisplay::Show() {
    if (meshRenderer) meshRenderer->SetEnabled(true);
}

void ImageDisplay::Hide() {
    if (meshRenderer) meshRenderer->SetEnabled(false);
    if (_texture) _clearTexture();
    // A load that finished later would call Show and undo the hiding.
    _dropTasks();
}

void ImageDisplay::SetSize(Vec2 size) {
    // The height must not be zero, as the tiling is worked out from this ratio.
    aspect = size.x / size.y;
    _updateTiling();
}

// Also takes a texture from outside, which _shown does not hold and so does not give back.
void ImageDisplay::SetTexture(std::shared_ptr<graphics::Texture> texture) {
    _texture = std::move(texture);
    _materialPropertyBlock.SetTexture(_mainTex, _texture);
    _updateTiling();
    // Needed for a null texture, where _updateTiling returns before it applies anything.
    _applyPropertyBlock();
}

void ImageDisplay::Dispose() {
    _mediaNode = nullptr;
    _dropTasks();
    // _shown may still hold a claim when _texture is null, for instance after SetTexture was given
    // null.
    if (_texture || _shown) _clearTexture();
}

void ImageDisplay::_onLoadImageTaskComplete(core::IQvxTask& completed) {
    // The cast holds because this callback is only added to tasks of this type, in Init.
    auto& task = static_cast<TempMediaDisplayLoadTextureTask&>(completed);
    std::erase(_tasks, Ref<TempMediaDisplayLoadTextureTask>(task));
    task.Destroy();
    if (!task.success) return;
    // Replaces what an earlier load showed, which is given back now.
    _shown.Take(task.ClaimTexture(), task.texture);
    SetTexture(task.texture);
    if (_texture) _texture->name = "Display " + (task.mediaNode ? task.mediaNode->FileName : "");
    Show();
}

void ImageDisplay::_updateTiling() {
    if (!_texture) return;
    using enum model::FillModeEnum;
    if (backdropFillModeEnum != None && scaleRenderer && meshRenderer) {
        // The display is described as 16 wide and 16 / aspect high, so an aspect of 2 gives 16 by
        // 8; only the proportion matters.
        const model::TilingRatioContainer tiling = model::MediaDisplayHelper::CalculateTiling(
            float(_texture->Width()), float(_texture->Height()), 16, 16 / aspect, backdropFillModeEnum);
        _takeOriginalScale();
        if (backdropFillModeEnum == Fit) {
            // Worked out from the first scale, not the current one, so repeated calls do not
            // shrink the quad further.
            const Vec3 original = *_originalScale;
            meshRenderer->GetNode().SetLocalScale(
                {original.x / tiling.TilingRatioX, original.y * tiling.TilingRatioY, original.z});
        } else if (backdropFillModeEnum == Fill) {
            // The helper's offsets do not centre the crop: the part shown is centred from its scale.
            const Vec2 scale{1 / tiling.TilingRatioX, tiling.TilingRatioY};
            // A scale of 0.5 gives an offset of 0.25, so the part from 0.25 to 0.75 is shown, with
            // equal strips cut from both sides.
            const Vec2 offset = (Vec2(1) - scale) * 0.5f;
            _materialPropertyBlock.SetVector(MainTexSt, {scale, offset});
        }
    }
    _applyPropertyBlock();
}

void ImageDisplay::_clearTexture() {
    // Done before the renderer is checked, so the claim is given back even when the mesh is gone.
    _shown.Release();
    if (!meshRenderer) return;
    _materialPropertyBlock.SetTexture(_mainTex, Texture::Black());
    _applyPropertyBlock();
    _texture = nullptr;
    // Undoes the scale of Fit, which the next picture would otherwise inherit.
    if (_originalScale) meshRenderer->GetNode().SetLocalScale(*_originalScale);
}

void ImageDisplay::_dropTasks() {
    // The list is emptied before the loop, so a completion that erases from _tasks meanwhile
    // cannot disturb the iteration.
    for (const auto& task : std::exchange(_tasks, {})) {
        if (task) task->Drop({this, &ImageDisplay::_onLoadImageTaskComplete}, Slot<SharedQueue>().Find());
    }
}

void ImageDisplay::_applyPropertyBlock() {
    if (!meshRenderer) return;
    meshRenderer->SetPropertyBlock(_materialPropertyBlock, materialIndex < 0 ? -1 : materialIndex);
}

void ImageDisplay::_takeOriginalScale() {
    // Taken once, before Fit first changes the scale; taken later, it would record a scale already
    // fitted.
    if (!_originalScale && meshRenderer) _originalScale = meshRenderer->GetNode().LocalScale();
}

ImageDisplay& AddImageDisplayFace(scene::Node& parent, Vec2 size, model::FillModeEnum fillMode) {
    scene::Node& node = parent.AddChild("ImageDisplay");
    // The mesh sits on a child node, so Fit scales the surface without touching the display's own
    // node.
    auto& surface =
        graphics::AddMesh(node.AddChild("Surface"), graphics::shapes::Quad(size), CreatePictureMaterial(kWhite));
    surface.castsShadows = false;
    // Hidden until a load completes and calls Show.
    surface.SetEnabled(false);
    return node.Add<ImageDisplay>([&](ImageDisplay& display) {
        display.meshRenderer = surface;
        display.aspect = size.x / size.y;
        display.backdropFillModeEnum = fillMode;
    });
}

}  // namespace atrium::media

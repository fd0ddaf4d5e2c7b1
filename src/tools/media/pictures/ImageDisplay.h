#pragma once

#include "foundation/core/tasks/QvxTaskQueue.h"
#include "foundation/model/media/MediaEnums.h"
#include "platform/graphics/Renderer.h"
#include "platform/scene/Component.h"
#include "tools/media/DisplayControls.h"
#include "tools/media/pictures/TempMediaDisplayTextureCache.h"

namespace atrium::media {

class TempMediaDisplayLoadTextureTask;

/// A screen's picture face: it loads a node's picture at 2048 pixels through the shared cache, one load at a time
/// for all image displays, and fits it to the screen's proportions.
class ImageDisplay : public scene::Component, public IDisplay {
public:
    static constexpr int kMaxResolution = 2048;
    /// The picture, and the part of it that a cropped picture shows: its scale, then its offset.
    static constexpr std::string_view _mainTex = "_MainTex", MainTexSt = "MainTex_ST";

    /// Shared by all image displays; made at first need, after each `DisposeTaskQueue`.
    static core::QvxTaskQueue& TaskQueue();
    static void DisposeTaskQueue();

    /// Width over height of the face.
    float aspect = 16.f / 9;
    Ref<graphics::Renderer> meshRenderer;
    /// `Fit` shows the whole picture on a narrower renderer, `Fill` crops it to the face; either needs
    /// `scaleRenderer`.
    model::FillModeEnum backdropFillModeEnum = model::FillModeEnum::Fit;
    bool scaleRenderer = true;
    /// The renderer's slot that takes the picture; -1 for all.
    int materialIndex = -1;

    void Init(std::shared_ptr<model::MediaNode> mediaNode) override;
    void Show() override;
    /// Also gives the picture back, and drops every load under way.
    void Hide() override;
    void SetSize(Vec2 size) override;
    /// Shows a texture that is not the cache's to give back.
    void SetTexture(std::shared_ptr<graphics::Texture> texture);
    /// As `Hide`, without touching the renderer's switch, and forgets the node.
    void Dispose();

    const std::shared_ptr<model::MediaNode>& MediaNode() const { return _mediaNode; }
    const std::shared_ptr<graphics::Texture>& Texture() const { return _texture; }
    /// The key of the cached picture that it shows, or "".
    const std::string& ShownKey() const { return _shown.Key(); }
    /// Loads that have not ended.
    size_t PendingLoads() const { return _tasks.size(); }

    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(aspect, meshRenderer, backdropFillModeEnum, scaleRenderer, materialIndex);
    }

private:
    void OnStart() override { _takeOriginalScale(); }
    void OnDestroy() override { Dispose(); }

    void _onLoadImageTaskComplete(core::IQvxTask& task);
    void _updateTiling();
    void _clearTexture();
    void _dropTasks();
    void _applyPropertyBlock();
    void _takeOriginalScale();

    graphics::PropertyBlock _materialPropertyBlock;
    std::shared_ptr<model::MediaNode> _mediaNode;
    std::optional<Vec3> _originalScale;
    /// Every load that has not ended, the last one last.
    std::vector<Ref<TempMediaDisplayLoadTextureTask>> _tasks;
    std::shared_ptr<graphics::Texture> _texture;
    CachedTexture _shown;
};

/// A screen's picture face of that size, facing -z, which fits pictures in the given way.
ImageDisplay& AddImageDisplayFace(scene::Node& parent, Vec2 size = {1.6f, 0.9f},
                                  model::FillModeEnum fillMode = model::FillModeEnum::Fit);

}  // namespace atrium::media

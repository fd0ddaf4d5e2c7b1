#pragma once

#include "foundation/core/tasks/QvxTaskQueue.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/scene/Component.h"
#include "tools/media/pictures/ITempMediaDisplay.h"
#include "tools/media/pictures/TempMediaDisplayTextureCache.h"

namespace atrium::media {

class TempMediaDisplayLoadTextureTask;

/// A picture on a quad, in the room: it loads at the resolution that its size in the world is worth, keeps the
/// picture's proportions along `blockSize`, and loads again when its size changes.
class TempMediaDisplay : public scene::Component, public ITempMediaDisplay {
public:
    static constexpr std::string_view kLoadingText = "loading...", kErrorText = "Error Loading Image!";

    /// Shared by all picture quads and the workspace posters; made at first need, after each `DisposeTaskQueue`.
    static core::QvxTaskQueue& TaskQueue();
    static void DisposeTaskQueue();

    Ref<graphics::MeshRenderer> quad;
    /// The quad's local scale along the picture's longer side.
    float blockSize = 0.2f;
    /// Optional.
    Ref<graphics::TextRenderer> loadingIndicator;

    ITempMediaDisplay& ShowMediaNode(std::shared_ptr<model::MediaNode> node, Action<Vec3> onTextureLoaded = {},
                                     bool playInstant = false, bool setAsGlobal = false) override;
    void UpdateTexture() override;
    /// Shows a texture that is not the cache's to give back.
    TempMediaDisplay& SetTexture(std::shared_ptr<graphics::Texture> texture);
    /// Gives the picture back and forgets the node; loads still under way are dropped.
    void Dispose();

    const std::shared_ptr<model::MediaNode>& MediaNode() const { return _mediaNode; }
    const std::shared_ptr<graphics::Texture>& Texture() const { return _texture; }
    /// The key of the cached picture that it shows, or "".
    const std::string& ShownKey() const { return _shown.Key(); }
    Vec3 QuadScale() const { return _quadScale; }
    int CurrentMaxResolution() const { return _currentMaxResolution; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(quad, blockSize, loadingIndicator); }

private:
    void OnCreate() override;
    void OnDestroy() override;

    int _chooseResolution() const;
    void _onLoadImageTaskComplete(core::IQvxTask& task);
    void _releaseTexture();
    void _setIndicator(bool shown, std::string_view text = {});

    graphics::PropertyBlock _materialPropertyBlock;
    std::shared_ptr<graphics::Texture> _texture;
    std::shared_ptr<model::MediaNode> _mediaNode;
    Vec3 _quadScale{1};
    Action<Vec3> _onTextureLoadedCallback;
    int _currentMaxResolution = -1;
    CachedTexture _shown;
    std::vector<Ref<TempMediaDisplayLoadTextureTask>> _tasks;
};

}  // namespace atrium::media

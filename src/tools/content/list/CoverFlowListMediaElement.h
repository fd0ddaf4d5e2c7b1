#pragma once

#include <memory>

#include "platform/graphics/PropertyBlock.h"
#include "platform/scene/Component.h"

namespace atrium::graphics {
class MeshRenderer;
class TextRenderer;
class Texture;
}  // namespace atrium::graphics
namespace atrium::model {
struct MediaNode;
}

namespace atrium::content {

/// The picture tile of a list's element: a file's, a scene group's or a good's picture on a quad that takes the
/// picture's shape, with an icon of its kind until the picture comes.
class CoverFlowListMediaElement : public scene::Component {
public:
    static constexpr Vec3 _defaultQuadScale{1, 0.6625f, 1};
    /// After the first load, so that tiles that only pass by ask for nothing.
    static constexpr float LoadDelay = 0.5f;
    static constexpr float kTweenSeconds = 0.2f;
    static constexpr int kMaxWidth = 240;
    /// The storage's picture of what has no picture.
    static constexpr const char* kMissingPicture = "404.jpg";

    Ref<graphics::MeshRenderer> _quad;
    Ref<graphics::TextRenderer> _titleField;
    Ref<scene::Node> _iconCanvas, _imageIcon, _videoIcon;

    const std::shared_ptr<model::MediaNode>& MediaNode() const { return _mediaNode; }
    /// Shows the node's kind; its name waits, hidden, in the title.
    void SetMediaNode(std::shared_ptr<model::MediaNode> node);
    /// Shown only for scenes.
    void SetInfo(const std::string& title, const std::string& description);
    /// The first call after the tile shows asks for the picture a little later.
    CoverFlowListMediaElement& Load();
    CoverFlowListMediaElement& SetTexture(std::shared_ptr<graphics::Texture> texture);
    CoverFlowListMediaElement& Clear();
    void Dispose();

    bool IsLoading() const { return _loading; }
    const std::shared_ptr<graphics::Texture>& Texture() const { return _texture; }
    /// Where the picture was asked for.
    const std::string& RequestedPath() const { return _requestedPath; }

    void ListFields(Fields& fields) override;

private:
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override { Dispose(); }
    void _load();
    Task<> _loadResource(std::string path);
    Task<> _fetch(std::string path, std::string stamp);
    void _showTexture();

    bool _loaded = false, _loading = false;
    graphics::PropertyBlock _materialPropertyBlock;
    std::shared_ptr<graphics::Texture> _texture;
    std::shared_ptr<model::MediaNode> _mediaNode;
    std::string _requestedPath;
    Task<std::shared_ptr<graphics::Texture>> _request;
    Task<> _resourceLoad;
};

}  // namespace atrium::content

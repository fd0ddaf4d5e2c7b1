#pragma once

#include <memory>

#include "platform/graphics/PropertyBlock.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/physics/Listeners.h"
#include "world/interaction/grab/GrabbableObject.h"

namespace atrium::graphics {
class Texture;
}
namespace atrium::model {
struct MediaNode;
}

namespace atrium::media {

class MediaNodeElementHighlighter;

/// A tile of the media list: the file's thumbnail on a quad, its name until the thumbnail comes, and an icon of its
/// kind. Touching it lends it the list's highlighter; grabbing a highlighted picture puts a copy into the room.
class MediaNodeElement : public scene::Component, public physics::ITriggerListener, public interaction::IGrabbable {
public:
    static constexpr Vec3 kDefaultQuadScale{1, 0.6625f, 1};
    /// After a tile comes into view, so that tiles that only pass by ask for nothing.
    static constexpr float LoadDelay = 0.5f;
    static constexpr float kTweenSeconds = 0.2f;

    std::string triggerTag = "VRController";
    /// The touch box, on only while the tile may be used.
    Ref<physics::Collider> boxCollider;
    Ref<graphics::MeshRenderer> quad;
    Ref<graphics::TextRenderer> titleField;
    Ref<scene::Node> iconCanvas, imageIcon, videoIcon;
    /// The list's, given by the list.
    Ref<MediaNodeElementHighlighter> highlighter;
    /// Raised as a hand starts or stops touching it.
    Event<> OnMediaNodeTouched;

    const std::shared_ptr<model::MediaNode>& MediaNode() const { return _mediaNode; }
    /// Shows its name and the icon of its kind.
    void SetMediaNode(std::shared_ptr<model::MediaNode> node);
    bool IsInteractable() const { return _interactable; }
    void SetIsInteractable(bool interactable);
    /// The highlighter sits on it. It stays when the touch ends while it shows the tile's menu.
    bool HasHighlight() const;
    /// The thumbnail that it holds.
    const std::shared_ptr<graphics::Texture>& Texture() const { return _texture; }

    /// Asks for the thumbnail once in each time the tile is shown, a little later.
    MediaNodeElement& Load();
    /// A missing texture changes nothing.
    void SetTexture(std::shared_ptr<graphics::Texture> texture);
    /// Back to the empty tile of the pool.
    MediaNodeElement& Clear();
    void Dispose();

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    void OnGrabbedCallback(Ref<scene::Node> sender) override;
    void OnUngrabbedCallback(Ref<scene::Node> sender) override {}

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { Dispose(); }

    void _loadThumbnail();
    Task<> _receiveThumbnail();
    void _showTexture();
    void _releaseHighlighter();
    bool _showsMenu() const;
    void _spawnMediaNode(scene::Node& hand);

    std::shared_ptr<model::MediaNode> _mediaNode;
    std::shared_ptr<graphics::Texture> _texture;
    graphics::PropertyBlock _materialPropertyBlock;
    /// The quad's, until a thumbnail comes.
    Color _emptyColor = kWhite;
    Ref<interaction::ColliderTouchableObject> _touchableObject;
    Task<std::shared_ptr<graphics::Texture>> _request;
    bool _loaded = false;
    bool _interactable = false;
    bool _hasHighlight = false;
};

}  // namespace atrium::media

#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Template.h"
#include "world/room/tools/IToolConfig.h"

namespace atrium::graphics {
class Texture;
}
namespace atrium::model {
struct MediaNode;
struct ParentInfo;
}  // namespace atrium::model
namespace atrium::toolkit {
class Interactable;
}
namespace atrium::view {
class TransformCounterScaleElement;
}

namespace atrium::media {

class ITempMediaDisplay;

/// A picture that a user has taken from the media list into the room. Every client resolves its node and shows it
/// through the shared texture cache. Its configuration is {media type, node as JSON or null, scale, uid}: a request
/// from the list carries only the first two.
class MediaNodeSpawnItem : public scene::Component, public room::IToolConfig {
public:
    static constexpr const char* kTemplate = "MediaNodeSpawnItem";

    /// Holds the item's menu, which goes to the picture's top left corner.
    Ref<view::TransformCounterScaleElement> menuContainer;
    /// Shown when the node cannot be found.
    std::shared_ptr<graphics::Texture> notFoundTexture;
    /// The node's `MediaType`.
    int typeIndex = 0;
    /// The node as JSON, while the uid is not known.
    std::string mediaNodeString;
    std::string mediaNodeUid;
    /// Tells it when a user lets go of it.
    Ref<toolkit::Interactable> io;

    void ParseInstantiationData(const Value::Array& instantiationData) override;
    void SetConfig(const Value::Array& config) override;
    Value GetConfig() const override;
    /// For everybody: the master removes it.
    void Delete();
    /// The node shown, once it is resolved.
    const std::shared_ptr<model::MediaNode>& ShownNode() const { return _mediaNode; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnDestroy() override;

    Task<> _resolve(std::shared_ptr<model::MediaNode> fromJson);
    Task<> _show(std::shared_ptr<model::MediaNode> node);
    void _onTextureLoaded(Vec3 quadScale);
    void _onReleased();
    void _mediaNode_ReceiveUpdateTexture();
    void _receiveDelete();
    Task<> _parent(model::ParentInfo parent);

    Ref<ITempMediaDisplay> _mediaDisplayInterface;
    std::shared_ptr<model::MediaNode> _mediaNode;
    Task<> _resolving;
};

void RegisterMediaNodeSpawnItem();

}  // namespace atrium::media

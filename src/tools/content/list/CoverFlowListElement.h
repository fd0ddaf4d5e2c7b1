#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Template.h"
#include "tools/content/list/CoverFlowList.h"
#include "world/interaction/grab/GrabbableObject.h"

namespace atrium::assets {
class AssetBase;
}
namespace atrium::graphics {
class TextRenderer;
}
namespace atrium::physics {
class Collider;
}

namespace atrium::content {

class CoverFlowElementHighlighter;
class CoverFlowListMediaElement;

/// One item of a cover-flow list. On the owner it shows the item's model, scaled into the element; a hand that
/// touches it highlights it, and grabbing the highlighted element asks the master for the item.
class CoverFlowListElement : public scene::Component, public interaction::ITouchable, public interaction::IGrabbable {
public:
    static constexpr const char* kTouchToLoad = "Touch to load...";

    Ref<CoverFlowList> list;
    SpawnableItemObject itemObjectData;
    float blockSize = 0.12f;
    Ref<graphics::TextRenderer> messageText;
    /// The list's, given by the list.
    Ref<CoverFlowElementHighlighter> highlighter;
    /// The picture tiles of files, scenes and goods, and the booklet of a group.
    scene::Template mediaElementPrefab, avatarAssetPrefab, coverFlowSpawnerPrefab;
    Ref<CoverFlowListMediaElement> mediaNodePreview;
    Ref<physics::Collider> grabBox;
    Ref<scene::Node> primitivePreview;
    /// Shown on a display rather than spawned.
    bool isDisplay = false;

    bool IsLoaded() const { return _isLoaded; }
    bool HasPreview() const { return bool(primitivePreview); }
    void Activate();
    void SetInteractable(bool interactable);
    void SetMessage(const std::string& message);
    const std::string& Message() const { return _message; }

    void OnTouchedCallback(Ref<scene::Node> sender) override;
    void OnUntoucheddCallback(Ref<scene::Node> sender) override;
    void OnGrabbedCallback(Ref<scene::Node> sender) override;
    void OnUngrabbedCallback(Ref<scene::Node> sender) override {}

private:
    bool _hasHighlight() const;
    void _spawn(scene::Node& hand);
    void _showGroup();
    void _showPicture();
    void DisableChildColliders();
    Task<> _loadPreview();
    void _onPreview(Ref<scene::Node> preview);

    Ref<assets::AssetBase> _asset;
    std::string _message;
    bool _isLoading = false, _isLoaded = false, _isError = false;
};

}  // namespace atrium::content

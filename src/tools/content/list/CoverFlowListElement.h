#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Template.h"
#include "tools/content/list/CoverFlowList.h"
#include "world/interaction/grab/GrabbableObject.h"

namespace atrium::assets {
class AssetBase;
}
namespace atrium::graphics {
class Renderer;
class TextRenderer;
}  // namespace atrium::graphics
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

    /// Not read.
    bool singleton = true;
    Ref<CoverFlowList> list;
    SpawnableItemObject itemObjectData;
    float blockSize = 0.12f;
    Ref<graphics::TextRenderer> messageText;
    /// The element's frame, which a selection colours.
    Ref<graphics::Renderer> frameRenderer;
    /// The list's, given by the list.
    Ref<CoverFlowElementHighlighter> highlighter;
    /// The picture tiles of files, scenes and goods, and the booklet of a group.
    scene::Template mediaElementPrefab, avatarAssetPrefab, coverFlowSpawnerPrefab;
    Ref<CoverFlowListMediaElement> mediaNodePreview;
    Ref<physics::Collider> grabBox;
    Ref<scene::Node> primitivePreview;
    /// Shown on a display rather than spawned.
    bool isDisplay = false;
    /// Not read.
    int TypeId = -1;
    bool Selected = false;

    bool IsLoaded() const { return _isLoaded; }
    bool HasPreview() const { return bool(primitivePreview); }
    void Activate();
    /// Leaves the preview as it is: only hands no longer reach the element.
    void Deactivate() { SetInteractable(false); }
    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// Colours the frame teal; `Deselect` gives it back the colour it had when the element was last activated.
    void Select();
    void Deselect();
    /// Removes the preview; a destroyed element's goes with it.
    void Dispose();
    void SetMessage(const std::string& message);
    const std::string& Message() const { return _message; }

    void OnTouchedCallback(Ref<scene::Node> sender) override;
    void OnUntoucheddCallback(Ref<scene::Node> sender) override;
    void OnGrabbedCallback(Ref<scene::Node> sender) override;
    void OnUngrabbedCallback(Ref<scene::Node> sender) override {}

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    bool _hasHighlight() const;
    void _spawn(scene::Node& hand);
    void _showGroup();
    void _showPicture();
    void DisableChildColliders();
    Task<> _loadPreview();
    void _onPreview(Ref<scene::Node> preview);

    Ref<assets::AssetBase> _asset;
    std::string _message;
    bool _isLoading = false, _isLoaded = false, _isError = false, _interactable = true;
    Color _originalFrameColor = kWhite;
};

}  // namespace atrium::content

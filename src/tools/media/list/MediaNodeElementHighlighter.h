#pragma once

#include <memory>

#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/physics/Listeners.h"
#include "tools/media/list/MediaListEvents.h"

namespace atrium::media {

/// A button of the highlighter's menus. A touch raises its event once and then locks it for a moment.
class MediaNodeElementHighlightButton : public scene::Component, public physics::ITriggerListener {
public:
    std::string triggerTag = "VRController";
    Ref<graphics::TextRenderer> textField;
    Color normalTextColor = kWhite, highlightTextColor = kWhite;
    /// Seconds of game time until it may be touched again.
    float timeOut = 0.5f;
    MediaListEventType eventType = MediaListEventType::ShowOnDisplay;
    MediaListButtonEvent onClick;
    Ref<physics::Collider> buttonCollider;
    Ref<graphics::Renderer> buttonRenderer;

    void Activate();
    void Deactivate();

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    void ListFields(Fields& fields) override;

private:
    void OnEnable() override { _setTextColor(normalTextColor); }
    void OnStart() override { _setTextColor(normalTextColor); }
    void OnDisable() override { _setTextColor(normalTextColor); }
    void OnDestroy() override;

    void _setTextColor(Color color);
    void _setColor(Color color);
};

/// The one frame of a list that sits on the tile touched last, with a menu for that tile's kind when the list has a
/// display to put it on.
class MediaNodeElementHighlighter : public scene::Component {
public:
    /// Its local scale on a tile.
    Vec3 scale{1};
    Ref<scene::Node> imageNodeMenu, videoNodeMenu;
    MediaListEvent onMediaListNodeEvent;

    MediaNodeElementHighlighter& Attach(std::shared_ptr<model::MediaNode> node, scene::Node& tile);
    MediaNodeElementHighlighter& Release();
    const std::shared_ptr<model::MediaNode>& MediaNode() const { return _mediaNode; }
    Ref<scene::Node> Parent() const { return _parent; }
    void SetParent(Ref<scene::Node> parent);
    bool IsMediaDisplayAttached() const { return _isMediaDisplayAttached; }
    void SetIsMediaDisplayAttached(bool attached) { _isMediaDisplayAttached = attached; }
    const std::vector<Ref<MediaNodeElementHighlightButton>>& GetHighlightButtons() const { return _menuButtons; }
    void Dispose();

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnDestroy() override { Dispose(); }

    void _onButton(MediaListEventType type);
    void _showMenu(const Ref<scene::Node>& menu, bool shown);

    std::shared_ptr<model::MediaNode> _mediaNode;
    Ref<scene::Node> _parent;
    bool _isMediaDisplayAttached = false;
    std::vector<Ref<MediaNodeElementHighlightButton>> _menuButtons;
};

}  // namespace atrium::media

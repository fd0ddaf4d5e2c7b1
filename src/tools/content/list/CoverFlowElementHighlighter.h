#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "tools/media/list/MediaListEvents.h"

namespace atrium::media {
class MediaNodeElementHighlightButton;
}

namespace atrium::content {

/// The one frame of a list that sits on the element touched last. With a display attached to the list its menu sends
/// the element's item there, and takes back a scene that the display shows.
class CoverFlowElementHighlighter : public scene::Component {
public:
    Vec3 scale{1};
    /// Where it goes when released: the list, so that it goes with it.
    Ref<scene::Node> home;
    Ref<scene::Node> menu;
    Ref<media::MediaNodeElementHighlightButton> sendButton, removeButton;
    media::MediaListEvent onMediaListNodeEvent;

    CoverFlowElementHighlighter& Attach(std::shared_ptr<model::MediaNode> node, scene::Node& element);
    /// Only for the node that it holds, or for any with none given.
    CoverFlowElementHighlighter& Release(const std::shared_ptr<model::MediaNode>& node);
    /// The id that the attached display reports as shown; empty after a removal.
    void SetCurrentUid(const std::string& id);

    const std::shared_ptr<model::MediaNode>& MediaNode() const { return _mediaNode; }
    Ref<scene::Node> Parent() const { return _parent; }
    bool IsMediaDisplayAttached() const { return _isMediaDisplayAttached; }
    void SetIsMediaDisplayAttached(bool attached) { _isMediaDisplayAttached = attached; }
    const std::string& CurrentItemUid() const { return currentItemUid; }
    void Dispose();

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnDestroy() override { Dispose(); }
    void _onButton(media::MediaListEventType type);
    void _updateRemoveButton();

    std::shared_ptr<model::MediaNode> _mediaNode;
    Ref<scene::Node> _parent;
    bool _isMediaDisplayAttached = false;
    std::string currentItemUid;
};

}  // namespace atrium::content

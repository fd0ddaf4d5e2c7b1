#pragma once

#include <map>

#include "platform/scene/Component.h"

namespace atrium::canvas {
class Canvas;
}
namespace atrium::graphics {
class Renderer;
class LineRenderer;
}  // namespace atrium::graphics
namespace atrium::physics {
class Collider;
}

namespace atrium::rendering {

/// Hides a tree by switching off those of its renderers, colliders and canvases that are on, and later restores
/// exactly those.
class HideObjectsHelper : public scene::Component {
public:
    /// Made on first use, in the active scene. What is hidden when that scene goes stays hidden.
    static HideObjectsHelper& Instance();

    /// Hiding again keeps the first record. Both ignore an empty reference.
    void HideObject(Ref<scene::Node> object);
    void ShowObject(Ref<scene::Node> object);

private:
    /// What was on when the tree was hidden, and comes back when it is shown.
    struct HideObjectItem {
        /// Kept for the record's shape; nothing sets it.
        Ref<scene::Node> parent;
        Ref<scene::Node> root;
        std::vector<Ref<graphics::Renderer>> Renderers;
        std::vector<Ref<physics::Collider>> Colliders;
        std::vector<Ref<graphics::LineRenderer>> LineRenderers;
        std::vector<Ref<canvas::Canvas>> Canvases;
    };

    void OnCreate() override { Slot<Ref<HideObjectsHelper>>() = this; }
    /// What is hidden then stays hidden.
    void OnDestroy() override { _hideObjectsDictionary.clear(); }

    std::map<Ref<scene::Node>, HideObjectItem> _hideObjectsDictionary;
};

}  // namespace atrium::rendering

#pragma once

#include <map>

#include "platform/scene/Component.h"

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
    using HideObjectItem = std::vector<Ref<scene::Component>>;

    void OnCreate() override { Slot<Ref<HideObjectsHelper>>() = this; }

    std::map<Ref<scene::Node>, HideObjectItem> _hideObjectsDictionary;
};

}  // namespace atrium::rendering

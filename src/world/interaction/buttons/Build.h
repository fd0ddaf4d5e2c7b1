#pragma once

#include "platform/graphics/theme/Theme.h"
#include "world/interaction/buttons/Toggle.h"

namespace atrium::interaction {

// Whole buttons in the theme's look. They face -z, and their back is at the position's z.
//
//     AddButton(card, "Close", {.icon = "close"}, {0.1f, 0, 0}).OnClick.Add(this, &Panel::_close);

using graphics::theme::ButtonLook;

Button& AddButton(scene::Node& parent, std::string name, const ButtonLook& look, Vec3 position = {});
/// A line along its lower edge lights up while it is on.
Toggle& AddToggle(scene::Node& parent, std::string name, const ButtonLook& look, Vec3 position = {});

/// Gives the theme's parts a collider and both appearances; add any kind of `ButtonBase` to the node first.
void DressButton(const graphics::theme::ButtonParts& parts, const ButtonLook& look);
/// Makes a button of a node that has its own look, such as a tile.
Button& MakePressable(scene::Node& node, Vec3 size, Vec3 center = {});

/// Shows whether the toggle above it is on, whoever has set that.
class ToggleLamp : public scene::Component {
    void OnLateUpdate() override;
    void OnParentChanged() override { _foundAt = 0; }

    /// Found again only once a component has come or gone, or the node has moved in the tree.
    Ref<Toggle> _toggle;
    Ref<graphics::Renderer> _renderer;
    uint64_t _foundAt = 0;
};

}  // namespace atrium::interaction

#pragma once

#include "platform/scene/Component.h"

namespace atrium::room_tools {

inline constexpr Vec2 kTileSize{0.45f, 0.3f};

/// A card in the lobby that lights up under the hand.
class BaseTile : public scene::Component {
public:
    Ref<scene::Node> hoverBorder, pressedBorder;
    float hoverDistance = 0.15f;
    bool isPressed = false, isHovering = false;

    void StartHover() { _show(true, false); }
    void EndHover() { _show(false, isPressed); }
    void StartPress() { _show(false, true); }
    void EndPress() { _show(false, false); }
    /// `distance` is infinite while the tile faces away.
    virtual void SetLod(float distance) {}

    /// With a headset on, a press counts only while the user looks that way: a stray hand joins nothing.
    bool IsPressMeant() const;
    /// Gives the tile its two borders.
    void AddBorders();

private:
    void _show(bool hovering, bool pressed);
};

}  // namespace atrium::room_tools

#pragma once

#include "platform/graphics/Renderer.h"

namespace atrium::shell {

/// Names renderers that a tint leaves alone.
class IIgnoreColorize {
public:
    virtual ~IIgnoreColorize() = default;
    virtual std::vector<Ref<graphics::Renderer>> ExcludedRenderers() const = 0;
};

/// Tints the whole thing that it is part of, to show who owns it. The materials stay as they are.
class OwnershipColorChanger : public scene::Component {
public:
    void SetOwnershipColor() { ApplyColor(kGreen); }
    void SetClientColor() { ApplyColor(kRed); }
    void ApplyColor(Color color);
    /// For a thing whose meshes come later than the tint.
    void ApplyPendingColor();
    void DestroyObject() { GetNode().Destroy(); }

private:
    void OnEnable() override { ApplyPendingColor(); }
    std::vector<Ref<graphics::MeshRenderer>> _findRenderers() const;

    std::optional<Color> _pendingColor;
};

}  // namespace atrium::shell

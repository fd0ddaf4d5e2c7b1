#pragma once

#include "platform/graphics/Renderer.h"
#include "world/objects/physics/PhysicCompanions.h"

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
    /// Looks for the renderers again and tints them: for a thing whose meshes come later than the tint.
    void ApplyPendingColor();
    void DestroyObject() { GetNode().Destroy(); }

private:
    void OnEnable() override;
    void OnDisable() override;
    void _tint();
    std::vector<Ref<graphics::MeshRenderer>> _findRenderers() const;

    /// Empty until found.
    std::optional<std::vector<Ref<graphics::MeshRenderer>>> _meshRenderers;
    std::optional<Color> _pendingColor;
    /// A spawned model under the same root is tinted only once it is there.
    Ref<objects::IThreeDItem> _spawnedItem;
};

}  // namespace atrium::shell

#pragma once

#include "foundation/core/scene_tools/FadeAbstract.h"
#include "platform/graphics/Renderer.h"

namespace atrium::core {

/// Fades renderers and texts in and out. Meshes are switched off while they are fully faded out.
class ToggleAlpha : public FadeAbstract {
public:
    enum class BlendMode { Opaque, Cutout, Fade, Transparent };
    using Renderers = std::vector<Ref<graphics::Renderer>>;

    /// Meshes, by "_Color" and "_Color2" of their own materials.
    Renderers whichRenderer;
    /// Skinned meshes, by the main colour of their own materials.
    Renderers whichSkinRenderer;
    /// Video surfaces, by "_Alpha" in a property block.
    Renderers whichFMV;
    /// By "_TintColor", at a tenth of the alpha.
    Renderers whichParticles;
    /// Texts, images and sprites, on a canvas or not, by the renderer's own alpha. The lists differ only in what a
    /// scene puts in them.
    Renderers whichText, whichImage, whichSprite, whichTextMeshPro, whichTextMeshProUGUI;

    /// Makes the enabled ones of `whichRenderer` opaque.
    void FixRenderers();
    static void ChangeRenderMode(graphics::Material& material, BlendMode mode);

    void ListFields(Fields& fields) override;

private:
    void OnStart() override { Setup(show); }
    void _apply(float alpha) override;
    void _setVisible(bool visible) override;
};

}  // namespace atrium::core

/*
 * Turns the alpha that FadeAbstract computes into whatever each kind of renderer understands: a
 * material colour, a property block value or the renderer's own alpha. OnStart applies the initial
 * state, and after that the base calls _apply on a change and _setVisible in every frame. The
 * render mode helpers stand apart from the fade and run only when called.
 */
#include "foundation/core/scene_tools/ToggleAlpha.h"

namespace atrium::core {

namespace {

constexpr float kParticleAlpha = 0.1f;

// Changes only the alpha and keeps the rest of the colour. The shared material is tested first, so
// a renderer without the property returns before its own material is asked for.
void SetAlphaOf(graphics::Renderer& renderer, std::string_view property, float alpha) {
    if (!renderer.SharedMaterial() || !renderer.SharedMaterial()->Has(property)) return;
    graphics::Material& material = renderer.OwnMaterial();
    material.SetColor(property, material.GetColor(property).WithAlpha(alpha));
}

// Empty references in a list are skipped.
void ForEachLive(const ToggleAlpha::Renderers& renderers, auto visit) {
    for (const auto& renderer : renderers) {
        if (renderer) visit(*renderer);
    }
}

}  // namespace

void ToggleAlpha::ListFields(Fields& fields) {
    FadeAbstract::ListFields(fields);
    ATRIUM_FIELDS(whichRenderer, whichSkinRenderer, whichFMV, whichParticles, whichText, whichImage, whichSprite,
                  whichTextMeshPro, whichTextMeshProUGUI);
}

void ToggleAlpha::_apply(float alpha) {
    ForEachLive(whichRenderer, [&](graphics::Renderer& renderer) {
        SetAlphaOf(renderer, "_Color", alpha);
        SetAlphaOf(renderer, "_Color2", alpha);
    });
    ForEachLive(whichFMV,
                [&](graphics::Renderer& renderer) { renderer.EditPropertyBlock().SetFloat("_Alpha", alpha); });
    // A full alpha of 1 gives the particles 0.1.
    ForEachLive(whichParticles,
                [&](graphics::Renderer& each) { SetAlphaOf(each, "_TintColor", alpha * kParticleAlpha); });
    ForEachLive(whichSkinRenderer, [&](graphics::Renderer& renderer) { SetAlphaOf(renderer, "_Color", alpha); });
    for (const Renderers* texts : {&whichText, &whichImage, &whichSprite, &whichTextMeshPro, &whichTextMeshProUGUI})
        ForEachLive(*texts, [&](graphics::Renderer& renderer) { renderer.alpha = alpha; });
}

// Runs in every frame, so an enabled state set elsewhere on these renderers lasts only until the
// next update. The text and image lists are not switched; they rely on their alpha alone.
void ToggleAlpha::_setVisible(bool visible) {
    for (const Renderers* renderers : {&whichRenderer, &whichSkinRenderer, &whichFMV, &whichParticles}) {
        ForEachLive(*renderers, [&](graphics::Renderer& renderer) { renderer.SetEnabled(visible); });
    }
}

void ToggleAlpha::FixRenderers() {
    ForEachLive(whichRenderer, [](graphics::Renderer& renderer) {
        if (renderer.IsEnabled()) ChangeRenderMode(renderer.OwnMaterial(), BlendMode::Opaque);
    });
}

// Blend factors, depth writing, keywords and queue are set together, because each mode needs all
// of them to agree. At most one of the three keywords is on, and Opaque has none.
void ToggleAlpha::ChangeRenderMode(graphics::Material& material, BlendMode mode) {
    using enum graphics::BlendFactor;
    if (mode < BlendMode::Opaque || mode > BlendMode::Transparent) return;
    bool blends = mode == BlendMode::Fade || mode == BlendMode::Transparent;
    // Fade multiplies the source by its alpha here, while Transparent takes it as already
    // multiplied. The other two modes replace what is behind them.
    material.SetBlend(mode == BlendMode::Fade ? SrcAlpha : One, blends ? OneMinusSrcAlpha : Zero);
    material.SetInt("_ZWrite", blends ? 0 : 1);
    material.SetKeyword("_ALPHATEST_ON", mode == BlendMode::Cutout);
    material.SetKeyword("_ALPHABLEND_ON", mode == BlendMode::Fade);
    material.SetKeyword("_ALPHAPREMULTIPLY_ON", mode == BlendMode::Transparent);
    material.SetQueue(blends                      ? graphics::queue::kTransparent
                      : mode == BlendMode::Cutout ? graphics::queue::kCutout
                                                  : -1);
}

}  // namespace atrium::core

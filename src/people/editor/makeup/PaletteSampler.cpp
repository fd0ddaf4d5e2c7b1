/*
 * Turns a touch or click on a colour swatch into a colour for the avatar or for a make-up pencil.
 * A world point becomes a pixel of the swatch's picture, and the colour found there goes to the
 * ShaderHandler or to the pencil. One-colour pans skip the picture and hand over their fixed
 * colour. Fingertips are recognised by their tag, pencils by searching the parents of the collider
 * that entered. Two small rules at the end decide which hand a nail belongs to and whether a pad
 * clears it.
 */
#include "people/editor/makeup/PaletteSampler.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/tools/MakeupTools.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "platform/physics/Collider.h"
#include "platform/toolkit/rig/BasicRig.h"

namespace atrium::editor {

// Shifts the local square from -0.5..0.5 to 0..1 and scales it to pixels: a local x of 0.25 on a
// picture 64 wide gives 0.75 * 64, column 48. The indices are not clamped here, so reading the
// edge for points outside rests on `At`.
std::optional<Color> PaletteSampler::_getColorAtPosition(Vec3 world) const {
    if (!paletteGeo || !texture || texture->width <= 0 || texture->height <= 0) return std::nullopt;
    const Vec3 local = paletteGeo->PointToLocal(world);
    const int column = int((local.x + 0.5f) * float(texture->width));
    const int row = int((local.y + 0.5f) * float(texture->height));
    return texture->At(column, row);
}

void ShaderColorSampler::OnCreate() {
    const Ref<graphics::Renderer> renderer = Get<graphics::Renderer>();
    if (!renderer || renderer->materials.empty() || !renderer->materials[0] || !texture) return;
    // Its own copy: the swatches share their shader.
    auto material = renderer->materials[0]->Clone();
    material->SetTexture("_MapColorVariant", std::make_shared<graphics::Texture>(*texture, false));
    material->SetFloat("_VariantTextureOnOff", 1);
    material->SetTexture("_MapMasks", graphics::Texture::White());
    renderer->materials[0] = std::move(material);
}

void ShaderColorSampler::_samplePosition(Vec3 world) {
    // The `_apply` overrides use the handler without a check of their own, so this test has to
    // come before them.
    if (!ShaderHandler::Instance()) return;
    if (const std::optional<Color> color = _getColorAtPosition(world)) _apply(*color);
}

void ShaderColorSampler::OnTriggerEnter(physics::Collider& other) {
    if (other.GetNode().tag == toolkit::kFingertipTag) _samplePosition(other.GetNode().Position());
}

void ShaderColorSampler::OnPointerClick(const canvas::PointerEvent& event) {
    _samplePosition(event.worldPosition);
}

void EyeColorSampler::_apply(Color c) {
    ShaderHandler::Instance()->ChangeShaderColorValue("_ColorEyes", c.r, c.g, c.b, c.a);
}
void SkinColorSampler::_apply(Color c) {
    ShaderHandler::Instance()->ChangeShaderColorValue("_ColorSkin", c.r, c.g, c.b, c.a);
}
void KeyColorSampler::_apply(Color c) {
    ShaderHandler::Instance()->ChangeKeyColorShaderColorValue("_KeyColor", c.r, c.g, c.b, c.a);
}

void TexturePaletteSampler::SetPaletteTexture(std::optional<graphics::Image> picture) {
    // A picture without width or height clears the texture, and the next pencil then makes
    // `_setPencil` look up the swatch's own picture.
    texture = picture && picture->width > 0 && picture->height > 0 ? std::move(picture) : std::nullopt;
}

void TexturePaletteSampler::OnTriggerEnter(physics::Collider& other) {
    if (const Ref<MakeupPencil> pencil = other.GetNode().GetInParents<MakeupPencil>(scene::Search::All))
        _setPencil(*pencil);
}

void TexturePaletteSampler::_setPencil(MakeupPencil& pencil) {
    // A picture found here is kept in `texture`, so later dips skip the search.
    if (!texture && paletteGeo) {
        // The swatch's own picture, as its renderer shows it.
        if (const Ref<graphics::Renderer> renderer = paletteGeo->Get<graphics::Renderer>()) {
            const auto& shared = renderer->materials.empty() ? nullptr : renderer->materials[0];
            const char* property = shared && shared->HasProperty("_BaseMap") ? "_BaseMap" : "_MapColorVariant";
            // The renderer's property block overrides its material, so it is asked first and the
            // material serves as the fallback.
            std::shared_ptr<graphics::Texture> found = renderer->GetPropertyBlock(0).GetTexture(property);
            if (!found && shared) found = shared->GetTexture(property);
            if (found && !found->Pixels().empty()) SetPaletteTexture(found->ToImage());
        }
    }
    // A pixel with alpha 0.5 or less leaves the pencil's colour alone, yet the pencil still
    // vibrates on the touch.
    if (const std::optional<Color> color = _getColorAtPosition(pencil.GetNode().Position()); color && color->a > 0.5f)
        pencil.SetCurrentColor(*color);
    pencil.Haptics();
}

void MakeUpPalette::OnCreate() {
    _renderer = Get<graphics::Renderer>();
}

void MakeUpPalette::OnStart() {
    if (!_renderer) return;
    const auto& shared = _renderer->materials.empty() ? nullptr : _renderer->materials[0];
    // The colour goes into the property block, so other objects that use the same material keep
    // theirs.
    _renderer->EditPropertyBlock().SetColor(shared && shared->HasProperty("_BaseColor") ? "_BaseColor" : "_Color",
                                            paletteColorSlot);
}

void MakeUpPalette::_setPencil(MakeupPencil& pencil) {
    pencil.SetCurrentColor(paletteColorSlot);
}

void MakeUpPalette::OnTriggerEnter(physics::Collider& other) {
    if (const Ref<MakeupPencil> pencil = other.GetNode().GetInParents<MakeupPencil>(scene::Search::All)) {
        _setPencil(*pencil);
        pencil->Haptics();
    }
}

bool IsLeftNail(std::string_view objectName) {
    std::string lower(objectName);
    // `std::tolower` is undefined for negative values, so the characters pass through as unsigned.
    // "L_Thumb" becomes "l_thumb" and counts as left.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find("l_") != std::string::npos;
}

bool PadClearsNail(bool nailIsLeft, bool padInLeftHand) {
    // A left nail is cleared by a pad in the right hand (true, false) and not by one in the left
    // (true, true).
    return nailIsLeft != padInLeftHand;
}

}  // namespace atrium::editor

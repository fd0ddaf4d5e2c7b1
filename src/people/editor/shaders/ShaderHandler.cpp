/*
 * Carries a look's stored shader values, and single edits made while the editor runs, onto the
 * materials this component holds. ApplyShaderValues writes a whole look, the Change methods write
 * one property, and held tools switch make-up or nail polish on through signals. The material
 * pointers are the shared state; any of them may be unset, and writes to an unset one are skipped.
 */
#include "people/editor/shaders/ShaderHandler.h"

#include "foundation/core/signals/Signals.h"
#include "people/avatar/body/MaterialUtil.h"
#include "people/editor/app/EditorSignals.h"
#include "platform/graphics/Texture.h"

namespace atrium::editor {

using avatar::MaterialUtil;
using core::Signals;

// The leading # is optional, so E8B896 and #E8B896 give the same colour. Empty text gives no value
// rather than a default colour.
std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (!text.starts_with('#')) return Color::Parse("#" + std::string(text));
    return Color::Parse(text);
}

// A bad entry is skipped without stopping the rest, and the material keeps its earlier value for
// it. Colours go first, then floats, switches and textures, so if a name occurs twice among the
// numbers the later one stands.
void ApplyShaderElements(const model::ShaderElements& elements, graphics::Material& material) {
    for (const model::ShaderColorElement& color : elements.shaderColorElements) {
        if (const auto parsed = ParseHtmlColor(color.c); parsed && !color.n.empty())
            MaterialUtil::UpdateMaterial(material, color.n, *parsed);
    }
    // Switches share the floats' element type; taking the lists by address avoids copying them.
    for (const auto* list : {&elements.shaderFloatElements, &elements.shaderBoolElements}) {
        for (const model::ShaderFloatElement& value : *list) {
            if (!value.n.empty() && std::isfinite(value.f)) MaterialUtil::UpdateMaterial(material, value.n, value.f);
        }
    }
    for (const model::ShaderTextureElement& texture : elements.shaderTextureElements) {
        if (auto resolved = MaterialUtil::ResolveTexture(texture.f); resolved && !texture.n.empty())
            MaterialUtil::UpdateMaterial(material, texture.n, std::move(resolved));
    }
}

Ref<ShaderHandler>& ShaderHandler::Instance() {
    return Slot<Ref<ShaderHandler>>();
}

void ShaderHandler::OnCreate() {
    // The first instance keeps the slot; a later one does not replace it, and OnDestroy clears it
    // only for its holder.
    if (!Instance()) Instance() = this;
}

void ShaderHandler::OnDestroy() {
    if (Instance() == this) Instance() = {};
}

void ShaderHandler::OnEnable() {
    for (std::string_view key : {signal::kLipStickHold, signal::kMakeupPencilHold, signal::kNailpolishHold})
        Signals::Add(key, {this, &ShaderHandler::_onToolHeld});
}

void ShaderHandler::OnDisable() {
    // Must name the same keys and handler as OnEnable, or a disabled component would go on
    // receiving signals.
    for (std::string_view key : {signal::kLipStickHold, signal::kMakeupPencilHold, signal::kNailpolishHold})
        Signals::Remove(key, {this, &ShaderHandler::_onToolHeld});
}

void ShaderHandler::_onToolHeld(const std::string& key, const std::any& payload) {
    // The pointer form of any_cast gives null for another payload type instead of throwing. A
    // payload of false is ignored too, so letting go of a tool leaves its effect on.
    const bool* held = std::any_cast<bool>(&payload);
    if (!held || !*held) return;
    if (key == signal::kNailpolishHold) {
        ToggleNailpaint(true);
    } else {
        ToggleMakeup(true);
    }
}

namespace {

void SetColor(const ShaderHandler::MaterialPtr& material, const std::string& name, Color color) {
    if (material && !name.empty()) material->SetColor(name, color);
}

}  // namespace

void ShaderHandler::ChangeShaderFloatValue(const std::string& shaderId, float value) {
    if (avatarMaterial && std::isfinite(value)) avatarMaterial->SetFloat(shaderId, value);
}

void ShaderHandler::ChangeShaderColorValue(const std::string& shaderId, float r, float g, float b, float a) {
    SetColor(avatarMaterial, shaderId, {r, g, b, a});
}

void ShaderHandler::ChangeClothShaderColorValue(const std::string& shaderId, float r, float g, float b, float a) {
    SetColor(clothMaterial, shaderId, {r, g, b, a});
}

void ShaderHandler::ChangeHairShaderColorValue(const std::string& shaderId, float r, float g, float b, float a) {
    SetColor(hairMaterial, shaderId, {r, g, b, a});
    // The beard follows the hair, so a separate beard colour has to be set after the hair colour.
    ChangeBeardShaderColorValue(shaderId, r, g, b, a);
}

void ShaderHandler::ChangeBeardShaderColorValue(const std::string& shaderId, float r, float g, float b, float a) {
    SetColor(beardMaterial, shaderId, {r, g, b, a});
    SetColor(beardMaterialOpaque, shaderId, {r, g, b, a});
}

void ShaderHandler::ChangeKeyColorShaderColorValue(const std::string& shaderId, float r, float g, float b, float a) {
    SetColor(keyColorMaterial, shaderId, {r, g, b, a});
}

void ShaderHandler::ApplyShaderValues(const model::AvatarLook& look) {
    if (avatarMaterial) {
        ApplyShaderElements(look.head.shaderElements, *avatarMaterial);
        // Set after the look's values so that a stored hair shadow cannot win; at 0 the editor
        // skin's darkening factor becomes 1.
        avatarMaterial->SetFloat("_IntensityHairShadow", 0);
    }
    if (hairMaterial) ApplyShaderElements(look.head.hairElements.shaderElements, *hairMaterial);
    const model::ShaderElements& beard = look.head.beardElements.beardShaderElements;
    // Textures do not count here: a beard with no colours, floats or switches takes the hair's
    // values.
    const bool hasBeardValues =
        !beard.shaderColorElements.empty() || !beard.shaderFloatElements.empty() || !beard.shaderBoolElements.empty();
    const model::ShaderElements& beardValues = hasBeardValues ? beard : look.head.hairElements.shaderElements;
    for (const MaterialPtr& material : {beardMaterial, beardMaterialOpaque}) {
        if (material) ApplyShaderElements(beardValues, *material);
    }
    if (look.body.cloth && !look.body.cloth->shaderElements.shaderColorElements.empty() && clothMaterial)
        ApplyShaderElements(look.body.cloth->shaderElements, *clothMaterial);
    if (look.keyColor && keyColorMaterial) {
        // Text that does not parse leaves the key colour alone; an entry without a name goes to
        // _KeyColor.
        if (const auto color = ParseHtmlColor(look.keyColor->c))
            keyColorMaterial->SetColor(look.keyColor->n.empty() ? "_KeyColor" : look.keyColor->n, *color);
    }
}

Task<> ShaderHandler::ApplyTextureFromTextureObject(TextureObject textureObject, TextureModeCategory category) {
    static constexpr std::string_view kMaps[] = {"_MapTextile", "_MapNormals", "_MapMaske", "_MapMotive"};
    // The component may be destroyed while the texture loads, so this handle is tested before any
    // member is touched after the wait.
    const Ref<ShaderHandler> self = this;
    std::shared_ptr<graphics::Texture> texture = co_await textureObject.GetTexture();
    // The category is the index into kMaps: 0 is _MapTextile and 3 is _MapMotive. A negative one
    // turns into a huge size_t and is refused as well.
    if (!self || !clothMaterial || size_t(category) >= std::size(kMaps)) co_return;
    clothMaterial->SetTexture(kMaps[size_t(category)], std::move(texture));
}

void ShaderHandler::ToggleMakeup(bool value) {
    if (avatarMaterial) avatarMaterial->SetFloat("_MakeUp", value ? 1.f : 0.f);
}

void ShaderHandler::ToggleNailpaint(bool value) {
    if (avatarMaterial) avatarMaterial->SetFloat("_NailLack", value ? 1.f : 0.f);
}

void ShaderHandler::ListFields(Fields&) {}

}  // namespace atrium::editor

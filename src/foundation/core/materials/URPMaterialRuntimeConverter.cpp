/*
 * Switches materials in place from a fixed set of older shader names to the renderer's lit or
 * unlit shader. A scene leads to renderers, those to materials, and each material is tried against
 * the rules in the table. The property fields read their values first, then the shader changes,
 * then the values are written under the new names. Materials that already count as scriptable are
 * left alone. The same table registers the older shaders, so both uses stay in step.
 */
#include "foundation/core/materials/URPMaterialRuntimeConverter.h"

#include <algorithm>

#include "platform/base/Text.h"

namespace atrium::core {

namespace {

using graphics::Material;
namespace shader = graphics::shader;

struct ConversionRule {
    std::string_view oldShader, newShader;
    bool transparent = false, doubleSided = false;
};

// Names are matched whole, so the ZOverwrite variant needs a row of its own, although its result
// equals that of the row before.
constexpr ConversionRule kRules[] = {
    {"Standard", shader::kLit},
    {"Unlit/Color Alpha SS", shader::kUnlit, true},
    {"Unlit/Unlit Color Alpha SS DoubleSided", shader::kUnlit, true, true},
    {"Unlit/Unlit Color Alpha SS DoubleSided ZOverwrite", shader::kUnlit, true, true},
};

// Materials with these shaders are skipped before any rule runs, so debug marking does not touch
// them either.
constexpr std::string_view kIgnoreShaders[] = {"Custom/GlassFakeReflection",
                                               "Unlit/Transparent",
                                               "Unlit/TransparentColor",
                                               "Unlit/TransparentTexture",
                                               "Unlit/TransparentVertexTexture",
                                               "Unlit/Color",
                                               "Unlit/Texture",
                                               "Unlit/Texture MMBias",
                                               shader::kText,
                                               "Mobile/Particles/Additive",
                                               "Legacy Shaders/Particles/Additive",
                                               "Unlit/WebviewCloneShader",
                                               "Particles/Standard Unlit",
                                               "Unlit/Mobile Lightprobe",
                                               "GUI/Text Shader"};

const std::string kRenderPipelineShaderTagId = "RenderPipeline";

struct ConverterSettings {
    bool debugShaders = false;
};

}  // namespace

ColorField::ColorField(Material& material, std::string oldFieldName, std::string newFieldName)
    : FieldStruct(std::move(oldFieldName), std::move(newFieldName)), _material(material) {
    if (HasField()) color = material.GetColor(OldFieldName);
}

bool ColorField::HasField() const {
    return _material.Has(OldFieldName);
}

void ColorField::Apply() {
    if (HasField()) _material.SetColor(NewFieldName, color);
}

// The texture is read through the parameter because `texture` is declared before `_material` and
// so is initialised while that reference is still unset.
TextureField::TextureField(Material& material, std::string oldFieldName, std::string newFieldName)
    : FieldStruct(std::move(oldFieldName), std::move(newFieldName)),
      texture(material.GetTexture(OldFieldName)),
      _material(material) {}

void TextureField::Apply() {
    if (HasField()) _material.SetTexture(NewFieldName, texture);
}

Converter::Converter(Material& material, std::string_view oldShaderName, std::string_view newShaderName,
                     bool transparent, bool doubleSided, std::vector<ColorField> colors,
                     std::vector<TextureField> textures)
    : _material(material),
      _oldShaderName(oldShaderName),
      _newShaderName(newShaderName),
      _transparent(transparent),
      _doubleSided(doubleSided),
      _colors(std::move(colors)),
      _textures(std::move(textures)) {}

// The scriptable test comes first, so a material that passes it is neither converted nor marked.
// In debug mode the old name is not compared: a shader that no rule knows is marked too.
bool Converter::Convert() {
    if (URPMaterialRuntimeConverter::IsScriptableShader(_material)) return false;
    if (URPMaterialRuntimeConverter::DebugShaders()) {
        Log::Error("Material {} has incompatible shader {}", _material.name, _material.GetShader().name);
        _material.SetShader(shader::kUnlit);
        _material.SetColor("_BaseColor", kGreen);
        return true;
    }
    if (_material.GetShader().name != _oldShaderName) return false;

    _material.SetShader(_newShaderName);
    if (_doubleSided) _material.SetCull(graphics::Cull::Off);
    // The surface float and the keyword are set together to describe one state; opaque rules leave
    // both as they are.
    if (_transparent) {
        _material.SetFloat("_Surface", 1);
        _material.SetFloat("_Blend", 0);
        _material.SetKeyword("_SURFACE_TYPE_TRANSPARENT", true);
    }
    // The values were captured when the fields were built, so they can be written after the change
    // of shader.
    for (ColorField& field : _colors) field.Apply();
    for (TextureField& field : _textures) field.Apply();
    return true;
}

bool& URPMaterialRuntimeConverter::DebugShaders() {
    return Slot<ConverterSettings>().debugShaders;
}

void URPMaterialRuntimeConverter::Convert(const scene::Scene& scene) {
    for (const Ref<scene::Node>& root : scene.Roots()) {
        if (!root->Children().empty()) Convert(root->GetAllInChildren<graphics::Renderer>(scene::Search::All));
    }
}

void URPMaterialRuntimeConverter::Convert(const std::vector<Ref<graphics::Renderer>>& renderers) {
    for (const auto& renderer : renderers) {
        if (renderer) Convert(*renderer);
    }
}

void URPMaterialRuntimeConverter::Convert(const std::vector<std::shared_ptr<Material>>& materials) {
    for (const std::shared_ptr<Material>& material : materials) {
        if (!material || std::ranges::count(kIgnoreShaders, material->GetShader().name) > 0) continue;
        for (const ConversionRule& rule : kRules) {
            // The fields are built anew for each rule, and so read the material before that rule
            // can change its shader. Outside debug mode, an old material with "Unlit/Unlit Color
            // Alpha SS DoubleSided" gets false from the first two rows; the third sets the unlit
            // shader, turns culling off, marks it transparent and copies `_Color` to `_BaseColor`.
            Converter(*material, rule.oldShader, rule.newShader, rule.transparent, rule.doubleSided,
                      {ColorField(*material, "_Color", "_BaseColor")},
                      {TextureField(*material, "_MainTex", "_BaseMap")})
                .Convert();
        }
    }
}

// One sign is enough: a non-empty pipeline tag, the property, or either keyword in the surface or
// vertex code.
bool URPMaterialRuntimeConverter::IsScriptableShader(const Material& material) {
    const graphics::Shader& shader = material.GetShader();
    auto usesKeyword = [&](std::string_view keyword) {
        return Contains(shader.surface, keyword) || Contains(shader.vertex, keyword);
    };
    return !material.Tag(kRenderPipelineShaderTagId).empty() || shader.properties.Has("_SampleGI") ||
           usesKeyword("_SAMPLE_GI") || usesKeyword("_WRITE_RENDERING_LAYERS");
}

// The empty pipeline tag matters: `IsScriptableShader` looks for a non-empty one, so this tag does
// not make an older shader count as converted.
void URPMaterialRuntimeConverter::RegisterOldShaders() {
    for (const ConversionRule& rule : kRules) {
        graphics::RegisterShader({.name = std::string(rule.oldShader),
                                  .isLit = rule.newShader == shader::kLit,
                                  .isTransparent = rule.transparent,
                                  .tags = {{kRenderPipelineShaderTagId, ""}}});
    }
}

}  // namespace atrium::core

#include "foundation/core/materials/URPMaterialRuntimeConverter.h"

#include <algorithm>

namespace atrium::core {

namespace {

using graphics::Material;
namespace shader = graphics::shader;

struct ConversionRule {
    std::string_view oldShader, newShader;
    bool transparent = false, doubleSided = false;
};

constexpr ConversionRule kRules[] = {
    {"Standard", shader::kLit},
    {"Unlit/Color Alpha SS", shader::kUnlit, true},
    {"Unlit/Unlit Color Alpha SS DoubleSided", shader::kUnlit, true, true},
    {"Unlit/Unlit Color Alpha SS DoubleSided ZOverwrite", shader::kUnlit, true, true},
};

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

struct ConverterSettings {
    bool debugShaders = false;
};

void Apply(const ConversionRule& rule, Material& material) {
    // Read before the switch, which forgets values that were the old shader's defaults.
    std::optional<Color> color = material.Has("_Color") ? std::optional(material.GetColor("_Color")) : std::nullopt;
    std::shared_ptr<graphics::Texture> texture = material.GetTexture("_MainTex");

    material.SetShader(rule.newShader);
    if (rule.doubleSided) material.SetCull(graphics::Cull::Off);
    if (rule.transparent) {
        material.SetFloat("_Surface", 1);
        material.SetFloat("_Blend", 0);
        material.SetKeyword("_SURFACE_TYPE_TRANSPARENT", true);
    }
    if (color) material.SetColor("_BaseColor", *color);
    if (texture) material.SetTexture("_BaseMap", texture);
}

void MarkAsIncompatible(Material& material) {
    Log::Error("Material {} has incompatible shader {}", material.name, material.GetShader().name);
    material.SetShader(shader::kUnlit);
    material.SetColor("_BaseColor", kGreen);
}

}  // namespace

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
        if (!material || IsScriptableShader(*material)) continue;
        std::string_view name = material->GetShader().name;
        if (std::ranges::count(kIgnoreShaders, name) > 0) continue;

        if (DebugShaders()) {
            MarkAsIncompatible(*material);
        } else if (auto rule = std::ranges::find(kRules, name, &ConversionRule::oldShader); rule != std::end(kRules)) {
            Apply(*rule, *material);
        }
    }
}

bool URPMaterialRuntimeConverter::IsScriptableShader(const Material& material) {
    return !material.Tag("RenderPipeline").empty();
}

void URPMaterialRuntimeConverter::RegisterOldShaders() {
    for (const ConversionRule& rule : kRules) {
        graphics::RegisterShader({.name = std::string(rule.oldShader),
                                  .isLit = rule.newShader == shader::kLit,
                                  .isTransparent = rule.transparent,
                                  .tags = {{"RenderPipeline", ""}}});
    }
}

}  // namespace atrium::core

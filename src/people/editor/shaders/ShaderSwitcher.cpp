/*
 * Moves materials between the built-in render path and the pipeline by swapping their shader for
 * the one in the same table row. RegisterSwitchableShaders puts both paths' names into the shader
 * registry, so it belongs before UpdateShaders. UpdateShaders fills the table, decides which path
 * is active and walks the renderers below its node. For a material whose shader stands in the
 * other path's column, the colours are parked in _colors, the shader is replaced and the colours
 * are written back under the new path's names.
 */
#include "people/editor/shaders/ShaderSwitcher.h"

#include "people/avatar/art/AvatarMaterials.h"
#include "platform/base/Settings.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Shader.h"

namespace atrium::editor {

void ShaderItemStruct::ListFields(Fields& fields) {
    ATRIUM_FIELDS(name, builtin, urp);
}

namespace {

// The avatar's shaders under the names of both paths; a software renderer draws them alike.
constexpr std::string_view kMultiMaterialBuiltin = "ZARN_Avatar/ZT_Multimaterial_UV_PBR",
                           kMultiMaterialUrp = "Shader Graphs/ZT_Multimaterial_UV_PBR",
                           kClothBuiltin = "ZARN_Avatar/ZA_Simple_Cloth_Legacy",
                           kClothUrp = "Shader Graphs/ZA_Cloth_Unlit",
                           kStylingBuiltin = "ZARN_Avatar/ZA_Styling_Legacy",
                           kStylingUrp = "Shader Graphs/ZA_Styling_PBR";

// Registers a copy of a shader under a second name. An unknown original is skipped silently and a
// name already taken keeps its shader, so a repeated registration changes nothing.
void RegisterAs(std::string_view original, std::string_view name) {
    const auto shader = graphics::FindShader(original);
    if (!shader || graphics::FindShader(name)) return;
    graphics::Shader copy = *shader;
    copy.name = std::string(name);
    graphics::RegisterShader(std::move(copy));
}

}  // namespace

void RegisterSwitchableShaders() {
    // The avatar's shaders come first because the loop looks its originals up by name, and
    // RegisterAs passes over what it cannot find.
    avatar::RegisterAvatarShaders();
    using namespace graphics::shader;
    for (auto [original, name] :
         std::initializer_list<std::pair<std::string_view, std::string_view>>{{kLit, ShaderSwitcher::kBuiltinStandard},
                                                                              {kLit, ShaderSwitcher::kUrpLit},
                                                                              {kUnlit, ShaderSwitcher::kBuiltinUnlit},
                                                                              {kUnlit, ShaderSwitcher::kUrpUnlit},
                                                                              {kError, ShaderSwitcher::kInternalError},
                                                                              {kUnlit, ShaderSwitcher::kMirrorBuiltin},
                                                                              {kUnlit, ShaderSwitcher::kMirrorUrp},
                                                                              {avatar::kClothShader, kClothBuiltin},
                                                                              {avatar::kClothShader, kClothUrp},
                                                                              {"Avatar/Styling", kStylingBuiltin},
                                                                              {"Avatar/Styling", kStylingUrp}})
        RegisterAs(original, name);
    // The skin is made under each path's name by its own function instead of being copied; a name
    // already registered is left alone here too.
    for (std::string_view name : {kMultiMaterialBuiltin, kMultiMaterialUrp}) {
        if (!graphics::FindShader(name)) RegisterEditorSkinShader(name);
    }
}

std::vector<ShaderItemStruct> ShaderSwitcher::DefaultTable() {
    return {{"standard", std::string(kBuiltinStandard), std::string(kUrpLit)},
            {"unlit", std::string(kBuiltinUnlit), std::string(kUrpUnlit)},
            {"MultiMaterial", std::string(kMultiMaterialBuiltin), std::string(kMultiMaterialUrp)},
            {"Cloth", std::string(kClothBuiltin), std::string(kClothUrp)},
            {"Styling", std::string(kStylingBuiltin), std::string(kStylingUrp)},
            {"Mirror", std::string(kMirrorBuiltin), std::string(kMirrorUrp)}};
}

void ShaderSwitcher::UpdateShaders() {
    // A table set from outside is kept; the default one only fills an empty list.
    if (shaders.empty()) shaders = DefaultTable();
    // Towards the built-in path this row turns an error-shader material into a standard one.
    // Towards the pipeline, the default table's standard row stands before it and matches
    // "Standard" first, so standard materials do not end up with the error shader.
    shaders.push_back({"error", std::string(kBuiltinStandard), std::string(kInternalError)});
    // The app has one pipeline; a profile that names one in its settings counts as running it.
    const bool pipeline = isRenderPipeline ? isRenderPipeline() : !Setting("renderPipeline").empty();
    _parseRenderers(GetNode().GetAllInChildren<graphics::Renderer>(scene::Search::All), pipeline);
    _initialized = true;
}

void ShaderSwitcher::_parseRenderers(const std::vector<Ref<graphics::Renderer>>& renderers, bool pipeline) {
    for (const Ref<graphics::Renderer>& renderer : renderers) {
        if (renderer) _switchShaders(renderer->materials, pipeline);
    }
}

// Searches the column of the inactive path, so with the default table a material already on the
// active path finds no row and stays. With the pipeline active, a "Standard" material with a red
// _Color becomes "Universal Render Pipeline/Lit" with a red _BaseColor. A material shared by
// several renderers is switched at the first and passed over at the rest.
void ShaderSwitcher::_switchShaders(const std::vector<std::shared_ptr<graphics::Material>>& sharedMaterials,
                                    bool pipeline) {
    for (const std::shared_ptr<graphics::Material>& material : sharedMaterials) {
        if (!material) continue;
        const std::string& current = material->GetShader().name;
        const auto row = std::ranges::find_if(
            shaders, [&](const ShaderItemStruct& item) { return (pipeline ? item.builtin : item.urp) == current; });
        if (row == shaders.end()) continue;
        // The old names are read while the old shader is still set; the new names can be checked
        // and written only once the new shader is in place.
        _storeColors(*material, pipeline);
        material->SetShader(pipeline ? row->urp : row->builtin);
        // The error row changes the shader alone and carries no colour over.
        if (row->name != "error") _restoreColors(*material, pipeline);
    }
}

void ShaderSwitcher::_storeColors(const graphics::Material& material, bool isRenderPipeline) {
    // Leaving the built-in path reads its names; leaving the pipeline reads the pipeline's.
    const std::vector<std::string>& names = isRenderPipeline ? builtinColorNames : urpColorNames;
    // Emptied for each material, so a colour of the previous one cannot pass to one that lacks the
    // property. There are two slots, so names past the second in a list are ignored.
    _colors = {};
    for (size_t i = 0; i < names.size() && i < _colors.size(); ++i) {
        if (material.HasProperty(names[i])) _colors[i] = material.GetColor(names[i]);
    }
}

// Slot i ties the i-th name of one list to the i-th of the other, so both lists have to keep the
// same order. An empty slot, or a name the material lacks, writes nothing.
void ShaderSwitcher::_restoreColors(graphics::Material& material, bool isRenderPipeline) const {
    const std::vector<std::string>& names = isRenderPipeline ? urpColorNames : builtinColorNames;
    for (size_t i = 0; i < names.size() && i < _colors.size(); ++i) {
        if (_colors[i] && material.HasProperty(names[i])) material.SetColor(names[i], *_colors[i]);
    }
}

void ShaderSwitcher::ListFields(Fields& fields) {
    ATRIUM_FIELDS(shaders, builtinColorNames, urpColorNames);
}

}  // namespace atrium::editor

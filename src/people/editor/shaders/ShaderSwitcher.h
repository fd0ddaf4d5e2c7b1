#pragma once

#include <array>

#include "platform/graphics/Material.h"
#include "platform/scene/Component.h"

namespace atrium::graphics {
class Renderer;
}

namespace atrium::editor {

/// A shader for each of the two render paths, under one key.
struct ShaderItemStruct {
    std::string name, builtin, urp;
    void ListFields(Fields& fields);
};

/// Rewrites every material under its node to the shader of the render path that is active, carrying the main colour
/// across the two paths' names for it.
class ShaderSwitcher : public scene::Component {
public:
    std::vector<ShaderItemStruct> shaders;
    std::vector<std::string> builtinColorNames{"_Color"}, urpColorNames{"_BaseColor"};
    /// Which path counts as active; the app has one pipeline, which the setting "renderPipeline" names.
    std::function<bool()> isRenderPipeline;

    static std::vector<ShaderItemStruct> DefaultTable();
    /// The shader names of each path: the built-in path's standard and unlit shaders, and the pipeline's.
    static constexpr std::string_view kBuiltinStandard = "Standard", kBuiltinUnlit = "Unlit/Color",
                                      kUrpLit = "Universal Render Pipeline/Lit",
                                      kUrpUnlit = "Universal Render Pipeline/Unlit",
                                      kInternalError = "Hidden/InternalErrorShader", kMirrorBuiltin = "Mirror/Builtin",
                                      kMirrorUrp = "Mirror/Pipeline";

    void UpdateShaders();
    bool IsInitialized() const { return _initialized; }

    void ListFields(Fields& fields) override;

private:
    void _parseRenderers(const std::vector<Ref<graphics::Renderer>>& renderers, bool pipeline);
    void _switchShaders(const std::vector<std::shared_ptr<graphics::Material>>& sharedMaterials, bool pipeline);
    void _storeColors(const graphics::Material& material, bool isRenderPipeline);
    void _restoreColors(graphics::Material& material, bool isRenderPipeline) const;

    bool _initialized = false;
    std::array<std::optional<Color>, 2> _colors;
};

/// Registers the shaders of both paths that the table names, over the app's one pipeline.
void RegisterSwitchableShaders();
/// The editor's skin: every head value of a look, with its make-up zones and stubble regions.
void RegisterEditorSkinShader(std::string_view name);

}  // namespace atrium::editor

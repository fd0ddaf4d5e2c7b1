#pragma once

#include "platform/graphics/Renderer.h"
#include "platform/scene/Scene.h"

namespace atrium::core {

/// One property to carry from the old shader's name to the new one's.
struct FieldStruct {
    FieldStruct(std::string oldFieldName, std::string newFieldName)
        : OldFieldName(std::move(oldFieldName)), NewFieldName(std::move(newFieldName)) {}
    virtual ~FieldStruct() = default;

    std::string OldFieldName, NewFieldName;

    virtual bool HasField() const { return false; }
    virtual void Apply() {}
};

/// Reads the colour when it is made, before the shader changes.
struct ColorField : FieldStruct {
    ColorField(graphics::Material& material, std::string oldFieldName, std::string newFieldName);
    /// Asked again when it is applied, after the switch.
    bool HasField() const override;
    void Apply() override;

    Color color;

private:
    graphics::Material& _material;
};

struct TextureField : FieldStruct {
    TextureField(graphics::Material& material, std::string oldFieldName, std::string newFieldName);
    /// Whether a texture was read.
    bool HasField() const override { return texture != nullptr; }
    void Apply() override;

    std::shared_ptr<graphics::Texture> texture;

private:
    graphics::Material& _material;
};

/// One rule, for one material.
class Converter {
public:
    Converter(graphics::Material& material, std::string_view oldShaderName, std::string_view newShaderName,
              bool transparent, bool doubleSided, std::vector<ColorField> colors, std::vector<TextureField> textures);

    /// True when it changed the material. While `DebugShaders` is set, it marks whatever is old.
    bool Convert();

private:
    graphics::Material& _material;
    std::string _oldShaderName, _newShaderName;
    bool _transparent, _doubleSided;
    std::vector<ColorField> _colors;
    std::vector<TextureField> _textures;
};

/// Moves materials that were made for the older shaders onto the renderer's own, keeping colour and texture.
/// It changes the shared materials themselves.
struct URPMaterialRuntimeConverter {
    /// While set, what is not converted yet is logged and turned bright green instead.
    static bool& DebugShaders();

    /// Passes over roots without children.
    static void Convert(const scene::Scene& scene);
    static void Convert(const std::vector<Ref<graphics::Renderer>>& renderers);
    static void Convert(const graphics::Renderer& renderer) { Convert(renderer.materials); }
    static void Convert(const std::vector<std::shared_ptr<graphics::Material>>& materials);

    static bool IsScriptableShader(const graphics::Material& material);

    /// Makes the older shaders known, so that content which names them can be loaded.
    static void RegisterOldShaders();
};

struct URPUtil {
    /// Whether one object's values are best changed on a material of its own. Our renderer draws objects that share
    /// a material together, so a property block is.
    static bool IsSrpBatcherEnabled() { return false; }
};

}  // namespace atrium::core

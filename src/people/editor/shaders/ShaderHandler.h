#pragma once

#include <any>

#include "foundation/model/avatar/AvatarPreset.h"
#include "people/editor/styles/TextureObject.h"
#include "platform/graphics/Material.h"
#include "platform/scene/Component.h"

namespace atrium::editor {

/// The editor avatar's own materials, which a look's shader values and the make-up tools write into, and their
/// default copies, which the resets read.
class ShaderHandler : public scene::Component {
public:
    using MaterialPtr = std::shared_ptr<graphics::Material>;

    static Ref<ShaderHandler>& Instance();

    MaterialPtr avatarMaterial, clothMaterial, hairMaterial, beardMaterial, beardMaterialOpaque, keyColorMaterial;
    MaterialPtr defaultAvatarMaterial, defaultClothMaterial, defaultHairMaterial, defaultBeardMaterial,
        defaultKeyColorMaterial;

    void ChangeShaderFloatValue(const std::string& shaderId, float value);
    void ChangeShaderColorValue(const std::string& shaderId, float r, float g, float b, float a);
    void ChangeClothShaderColorValue(const std::string& shaderId, float r, float g, float b, float a);
    /// The hair and both beards alike.
    void ChangeHairShaderColorValue(const std::string& shaderId, float r, float g, float b, float a);
    void ChangeBeardShaderColorValue(const std::string& shaderId, float r, float g, float b, float a);
    void ChangeKeyColorShaderColorValue(const std::string& shaderId, float r, float g, float b, float a);
    /// A stored look's values, before its styles are applied.
    void ApplyShaderValues(const model::AvatarLook& look);
    Task<> ApplyTextureFromTextureObject(TextureObject textureObject, TextureModeCategory category);
    void ToggleMakeup(bool value);
    void ToggleNailpaint(bool value);

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void _onToolHeld(const std::string& key, const std::any& payload);
};

/// Writes every element of a look's group into a material; colours that are no "#RRGGBBAA" are skipped.
void ApplyShaderElements(const model::ShaderElements& elements, graphics::Material& material);
/// "#RRGGBBAA" or "RRGGBB", with or without "#".
std::optional<Color> ParseHtmlColor(std::string_view text);

}  // namespace atrium::editor

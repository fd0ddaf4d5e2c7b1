#pragma once

#include <span>

#include "foundation/model/avatar/AvatarPreset.h"
#include "foundation/model/avatar/StyleObject.h"
#include "people/editor/app/DeclarationObject.h"
#include "platform/graphics/Material.h"
#include "platform/scene/Component.h"

namespace atrium::canvas {
class TextInput;
}
namespace atrium::graphics {
class Texture;
}

namespace atrium::editor {

using Names = std::span<const char* const>;

/// The editor's owner of the looks it works on, and the one code that turns the live avatar into a stored look. It
/// reads the declaration, the local presets and shop products at start, and saves the look as the user's current
/// one, an identity or a style through the avatar-API handler.
class JsonHandler : public scene::Component {
public:
    static Ref<JsonHandler>& Instance();

    // The material properties read for each part, in the order of the stored elements.
    static const Names headColorElements, headFloatElements, headBoolElements, hairColorElements, hairFloatElements,
        hairSkinBoolElements, hairSkinColorElements, hairSkinFloatElements, beardColorElements, beardFloatElements,
        clothFloatElements, clothColorElements, clothBoolElements, clothTextureElements, clothShapeElements,
        nailBoolElements, nailColorElements, lipstickColorElements, lipstickFloatElements, keyColorElements;

    /// Only its presence counts: with it, a generated look takes the given name and the chosen gender.
    Ref<canvas::TextInput> inputField;
    DeclarationObject declarationObject;
    model::AvatarPreset defaultAvatarObj;
    model::AvatarPreset currentAvatarObj, currentAvatarIdentityObj, currentAvatarIdentityLatestObj;
    std::optional<model::AvatarPreset> currentAvatarStyleObj;
    std::string currentSelectedGender = "m";
    std::vector<model::AvatarPreset> presetAvatarObj;
    /// The declaration JSON.
    std::string abkürzungenTxt;
    /// The data folder's "/AvatarPrefabs/".
    std::string avatarPrefabsPath;
    std::shared_ptr<graphics::Material> currentAvatarMaterial, currentClothMaterial, currentHairMaterial,
        currentBeardMaterial, currentKeyColorMaterial;

    void LoadDeclarationJson();
    void ImportJsonPresets();
    void ImportJsonShopProducts();
    /// Only a name that is one path component: anything else is logged and deletes nothing.
    void DeleteAvatarPrefab(const std::string& avatarName);

    /// Reads the avatar as it stands into a new look, which becomes `currentAvatarObj`.
    model::AvatarPreset& GenerateAvatarObj(bool isPreset, const std::optional<std::string>& presetName);
    static model::AvatarPreset GenerateNewAvatarPreset();
    static model::ShaderElements CreateShaderElements();
    void GenerateDefaultAvatarObj();
    std::shared_ptr<model::StyleObject> GenerateStyleObject(model::StyleObjectCategory category);
    std::shared_ptr<model::ModelPackage> GenerateModelPackage(model::StyleObjectCategory category);
    static std::string GenerateShaderAttributeList(model::StyleObjectCategory category);
    static std::string GenerateListAsStringFromElements(std::initializer_list<Names> elements);
    static std::string UppercaseFirst(const std::string& text);

    Task<> ExportCurrentToJson(std::string prefabName);
    Task<> SetCurrentToJson();
    Task<> LoadCurrentAsAvatar();
    Task<> ExportIdentityToJson(bool isUpdate);
    void ExportIdentityToJsonButton(bool isUpdate);
    Task<> ExportStyleToJson(bool isUpdate);
    void ExportStyleToJsonButton(bool isUpdate);
    /// Assembles a good from the current look; stores nothing.
    std::optional<model::VirtualGood> ExportProduct(model::StyleObjectCategory category, const std::string& productName,
                                                    const std::string& tags, bool isAddable, bool exportOnly);

    /// "#RRGGBBAA", each channel clamped.
    static std::string ColorText(Color color);
    /// Weights keep two decimals, halves to the even neighbour.
    static float RoundWeight(float weight);

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    std::string _textureValue(const std::string& property) const;

    Task<> _export;
};

}  // namespace atrium::editor

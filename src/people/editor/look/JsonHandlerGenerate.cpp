// Reading the live editor avatar into a look, a style or a package.
#include "foundation/model/config/BuildVersion.h"
#include "foundation/model/user/LookRules.h"
#include "people/avatar_api/styles/AssetHandler.h"
#include "people/avatar_api/styles/StyleObjects.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/shapes/BlendshapeHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "people/editor/styles/StyleObjectListHandler.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"

namespace atrium::editor {

using StyleCategory = model::StyleObjectCategory;

namespace {

using MaterialPtr = std::shared_ptr<graphics::Material>;

// Appends the table's colours in table order. A property the material lacks is left out, so the
// result can be shorter than the table, and a null material adds nothing.
void ReadColors(Names table, const MaterialPtr& material, std::vector<model::ShaderColorElement>& into) {
    if (!material) return;
    for (const char* name : table) {
        if (material->HasProperty(name)) into.push_back({name, JsonHandler::ColorText(material->GetColor(name))});
    }
}

// Works like ReadColors for numbers. The bool tables go through here too, since switches are read
// from the material as floats.
void ReadFloats(Names table, const MaterialPtr& material, std::vector<model::ShaderFloatElement>& into) {
    if (!material) return;
    for (const char* name : table) {
        if (material->HasProperty(name)) into.push_back({name, material->GetFloat(name)});
    }
}

// Removes the first occurrence and no later one: "Hat_02(Clone)" becomes "Hat_02". Text without
// the part comes back unchanged.
std::string Without(std::string text, std::string_view part) {
    if (const size_t at = text.find(part); at != std::string::npos) text.erase(at, part.size());
    return text;
}

// The current choice wins even when its path is empty. Otherwise the first entry whose uid
// contains `fallback` supplies the path, and without a match the result is empty.
std::string LocalPathOf(const std::optional<TextureObject>& current, const std::vector<TextureObject>& list,
                        std::string_view fallback) {
    if (current) return current->localPath;
    for (const TextureObject& entry : list) {
        if (entry.uid.find(fallback) != std::string::npos) return entry.localPath;
    }
    return {};
}

/// The weight of each listed shape, as the look keeps it: two decimals of 0..100.
void ReadShapes(const std::vector<std::string>& names, const Ref<graphics::SkinnedMeshRenderer>& mesh,
                std::initializer_list<std::string_view> skipped, std::vector<model::Shape>& into) {
    if (!mesh || !mesh->mesh) return;
    for (const std::string& name : names) {
        if (std::ranges::any_of(skipped, [&](std::string_view part) { return name.find(part) != std::string::npos; }))
            continue;
        // A listed shape that the mesh lacks is still stored, with weight 0, so the set of names
        // in the look depends on the list and not on the mesh.
        const int index = mesh->mesh->FindBlendShape(name);
        into.push_back({name, JsonHandler::RoundWeight(index < 0 ? 0.f : mesh->BlendShapeWeight(index))});
    }
}

/// The package of a spawned model, which is named after it.
PackagePtr PackageOf(const Ref<scene::Node>& spawned) {
    // Spawned copies carry "(Clone)" at the end of their name, which has to go before the name can
    // match a package. No node gives no package.
    if (!spawned) return nullptr;
    return avatar_api::AssetHandler::FindModelPackage(Without(spawned->name, "(Clone)"), "");
}

// An empty uid means "nothing chosen" and leaves the target's own value in place.
void Override(model::Accessory& target, const model::Accessory& uids) {
    if (!uids.packageUid.empty()) target.packageUid = uids.packageUid;
    if (!uids.styleUid.empty()) target.styleUid = uids.styleUid;
}

}  // namespace

// Finds the local path for one texture property of the cloth. The first three maps fall back to a
// default entry in their list, while the motive has a path here just when it is local. Callers
// take an empty result as "store nothing for this map".
std::string JsonHandler::_textureValue(const std::string& property) const {
    const Ref<StyleObjectHandler> styles = StyleObjectHandler::Instance();
    if (!styles) return {};
    if (property == "_MapTextile")
        return LocalPathOf(styles->currentClothTexture, styles->TextureList, "ZA_Shirt_Default");
    if (property == "_MapNormals") return LocalPathOf(styles->currentNormal, styles->NormalList, "T_Shirt_01_Normal");
    if (property == "_MapMaske") return LocalPathOf(styles->currentMask, styles->MaskList, "T_Shirt_01_Mask");
    if (property == "_MapMotive" && styles->currentMotive && styles->currentMotive->isLocal)
        return styles->currentMotive->localPath;
    return {};
}

model::AvatarPreset& JsonHandler::GenerateAvatarObj(bool isPreset, const std::optional<std::string>& presetName) {
    // This has to be read before the next statement replaces `currentAvatarObj`, or the fallback
    // uid would be lost. The identity's uid comes first, and the previous look's uid serves when
    // there is no identity.
    const std::string uid = currentAvatarIdentityObj.uid.empty() ? currentAvatarObj.uid : currentAvatarIdentityObj.uid;
    currentAvatarObj = GenerateNewAvatarPreset();
    model::AvatarPreset& look = currentAvatarObj;
    const Ref<ShaderHandler> shaders = ShaderHandler::Instance();
    // The reads further down use these clones and not the live materials. Without a ShaderHandler
    // the clones from an earlier call remain and are read again.
    if (shaders) {
        const auto copy = [](const MaterialPtr& material) { return material ? material->Clone() : nullptr; };
        currentAvatarMaterial = copy(shaders->avatarMaterial);
        currentClothMaterial = copy(shaders->clothMaterial);
        currentHairMaterial = copy(shaders->hairMaterial);
        currentBeardMaterial = copy(shaders->beardMaterial);
        currentKeyColorMaterial = copy(shaders->keyColorMaterial);
    }
    if (inputField) {
        look.name = presetName.value_or("");
        look.gender = currentSelectedGender;
    } else {
        look.name = "default";
        look.gender = "d";
    }
    look.editorVersion = model::BuildVersion::Instance().AppVersion;
    // A preset uses its name as uid, and a preset without a name gets an empty one. Other looks
    // keep the uid read at the top.
    look.uid = isPreset ? presetName.value_or("") : uid;

    if (const Ref<BlendshapeHandler> shapes = BlendshapeHandler::Instance()) {
        // The skipped words match anywhere in a shape's name, so a shape containing "breath_" is
        // left out of the body's list whatever stands around it.
        ReadShapes(shapes->avatarBlendShapeList, shapes->avatarSkinnedMeshRenderer, {"tongue"}, look.head.shapes);
        ReadShapes(shapes->clothBlendShapeList, shapes->clothSkinnedMeshRenderer, {"hanging", "breath_"},
                   look.body.shapes);
    }
    model::ShaderElements& head = look.head.shaderElements;
    ReadColors(headColorElements, currentAvatarMaterial, head.shaderColorElements);
    ReadFloats(headFloatElements, currentAvatarMaterial, head.shaderFloatElements);
    ReadFloats(headBoolElements, currentAvatarMaterial, head.shaderBoolElements);

    const Ref<StyleObjectHandler> styles = StyleObjectHandler::Instance();
    model::HairElements& hair = look.head.hairElements;
    // Without a haircut the string is emptied. A haircut whose package is not found leaves the
    // fields as GenerateNewAvatarPreset made them.
    if (!styles || !styles->currentHaircut) {
        hair.hairString.clear();
    } else if (const PackagePtr package = PackageOf(styles->currentHaircut)) {
        // Both fields start with the uid of the found package, and the accessory uids may then
        // change `packageUid` alone. With a found package "p1" and an accessory package "p2",
        // `hairString` stays "p1" and `packageUid` becomes "p2".
        hair.packageUid = hair.hairString = package->uid;
        const model::Accessory uids = styles->GetCurrentAccessoryUids(StyleCategory::Haircut);
        if (!uids.packageUid.empty()) hair.packageUid = uids.packageUid;
        // The style uid is stored just for a variant other than the package's default, so a
        // missing style uid stands for the default.
        if (!uids.styleUid.empty() && uids.styleUid != package->defaultVariantUid) hair.styleUid = uids.styleUid;
    }
    ReadColors(hairColorElements, currentHairMaterial, hair.shaderElements.shaderColorElements);
    ReadFloats(hairFloatElements, currentHairMaterial, hair.shaderElements.shaderFloatElements);
    // The skin elements of the hair are properties of the avatar's material, not of the hair's, so
    // they are read from there.
    ReadFloats(hairSkinBoolElements, currentAvatarMaterial, hair.shaderSkinElements.shaderBoolElements);
    ReadColors(hairSkinColorElements, currentAvatarMaterial, hair.shaderSkinElements.shaderColorElements);
    ReadFloats(hairSkinFloatElements, currentAvatarMaterial, hair.shaderSkinElements.shaderFloatElements);

    model::BeardElements& beard = look.head.beardElements;
    // The beard's switches come from the look held by the style handler, while its colours and
    // numbers come from the beard material.
    if (styles) beard.beardBoolElements = styles->beardLook.identity.head.beardElements.beardBoolElements;
    ReadColors(beardColorElements, currentBeardMaterial, beard.beardShaderElements.shaderColorElements);
    ReadFloats(beardFloatElements, currentBeardMaterial, beard.beardShaderElements.shaderFloatElements);

    // Describes one worn item. The fields are cleared first, so an empty slot or an unknown
    // package leaves an item with no uids. The callers pass an empty node when there is no style
    // handler, so the early return is taken before `styles` is used.
    const auto worn = [&](model::Accessory& item, const Ref<scene::Node>& spawned, StyleCategory category) {
        item.n = item.modelName = item.packageUid = item.styleUid = "";
        const PackagePtr package = PackageOf(spawned);
        if (!package) return;
        item.n = item.packageUid = package->uid;
        item.modelName = package->file;
        model::Accessory uids = styles->GetCurrentAccessoryUids(category);
        // The default variant is dropped here, and Override ignores empty values, so `styleUid`
        // stays empty for it.
        if (uids.styleUid == package->defaultVariantUid) uids.styleUid.clear();
        Override(item, uids);
    };
    worn(look.head.accessoriesList->hat, styles ? styles->currentHeadWear : Ref<scene::Node>(),
         StyleCategory::HeadWear);
    worn(look.head.accessoriesList->shade, styles ? styles->currentEyeWear : Ref<scene::Node>(),
         StyleCategory::EyeWear);

    // The cloth and the accessories list are dereferenced without a check, so
    // GenerateNewAvatarPreset has to have created both.
    model::Cloth& cloth = *look.body.cloth;
    cloth.n = styles && styles->currentCloth ? styles->currentCloth->textureName : "";
    if (styles && styles->currentCloth) Override(cloth, styles->GetCurrentAccessoryUids(StyleCategory::Cloth));
    // A motive is stored in one of two ways. One from the service is kept by its uid in
    // `cloth.motive`, and a local one leaves that field empty and is stored as a texture path
    // below.
    const bool localMotive = styles && styles->currentMotive && styles->currentMotive->isLocal;
    cloth.motive = styles && styles->currentMotive && !localMotive ? styles->currentMotive->uid : "";
    ReadFloats(clothFloatElements, currentClothMaterial, cloth.shaderElements.shaderFloatElements);
    ReadColors(clothColorElements, currentClothMaterial, cloth.shaderElements.shaderColorElements);
    ReadFloats(clothBoolElements, currentClothMaterial, cloth.shaderElements.shaderBoolElements);
    for (const char* map : {"_MapTextile", "_MapNormals", "_MapMaske"}) {
        // A map without a path is left out, so the look holds no empty texture entry for it.
        if (std::string value = _textureValue(map); !value.empty())
            model::SetValue(cloth.shaderElements, model::ShaderTextureElement{map, std::move(value)}, false);
    }
    // Reached with a path when the motive is local or has an empty uid. A motive with a uid is not
    // stored a second time as a texture.
    if (cloth.motive.empty() && styles && styles->currentMotive && !styles->currentMotive->localPath.empty())
        model::SetValue(cloth.shaderElements,
                        model::ShaderTextureElement{"_MapMotive", styles->currentMotive->localPath}, false);

    if (currentKeyColorMaterial)
        look.keyColor =
            model::ShaderColorElement{"_KeyColor", ColorText(currentKeyColorMaterial->GetColor("_KeyColor"))};
    // The reference is to `currentAvatarObj`, which the next call overwrites. The saving methods
    // take a copy before they change the uid or strip parts.
    return look;
}

// Builds a style of one category from the live materials, not from the clones that
// GenerateAvatarObj keeps, so it can run without a look having been generated first. It returns
// null when the category yields nothing to store.
std::shared_ptr<model::StyleObject> JsonHandler::GenerateStyleObject(StyleCategory category) {
    auto style = std::make_shared<model::StyleObject>();
    style->category = category;
    model::ShaderElements values;
    bool hasLists = false;
    const Ref<ShaderHandler> shaders = ShaderHandler::Instance();
    // A named null pointer for the three references to bind to when there is no ShaderHandler. The
    // readers skip a null material, so the lists then stay empty.
    const MaterialPtr none;
    const MaterialPtr& hair = shaders ? shaders->hairMaterial : none;
    const MaterialPtr& cloth = shaders ? shaders->clothMaterial : none;
    const MaterialPtr& skin = shaders ? shaders->avatarMaterial : none;
    // Copies the category's main colour out of the values already read, so it has to run after
    // ReadColors. If the material lacks that property, `variantColor` stays as it was.
    const auto colorOf = [&](std::string_view name) {
        for (const auto& element : values.shaderColorElements) {
            if (element.n == name) style->variantColor = element.c;
        }
    };
    const Ref<StyleObjectHandler> styles = StyleObjectHandler::Instance();
    switch (category) {
        case StyleCategory::Haircut:
        case StyleCategory::HairColor:
            ReadColors(hairColorElements, hair, values.shaderColorElements);
            ReadFloats(hairFloatElements, hair, values.shaderFloatElements);
            hasLists = true;
            colorOf("_ColorHairMain");
            break;
        // Headwear is described with the same material and tables as cloth. The shape weights
        // further down are added for cloth alone.
        case StyleCategory::HeadWear:
        case StyleCategory::Cloth:
            ReadColors(clothColorElements, cloth, values.shaderColorElements);
            ReadFloats(clothFloatElements, cloth, values.shaderFloatElements);
            ReadFloats(clothBoolElements, cloth, values.shaderBoolElements);
            for (const char* map : clothTextureElements) {
                // A texture needs both a path and a material that has the property. A motive that
                // is not local gives an empty path and is left out.
                if (std::string value = _textureValue(map); !value.empty() && cloth && cloth->HasProperty(map))
                    values.shaderTextureElements.push_back({map, std::move(value)});
            }
            hasLists = true;
            colorOf("_ColorCloth");
            if (styles && styles->currentCloth) style->textureName = styles->currentCloth->textureName;
            if (category == StyleCategory::Cloth) {
                if (const Ref<BlendshapeHandler> shapes = BlendshapeHandler::Instance();
                    shapes && shapes->clothSkinnedMeshRenderer) {
                    for (const char* name : clothShapeElements) {
                        const int index = shapes->GetBlendShapeIndexCloth(name);
                        // The cloth mesh may lack a listed shape, which shows as a negative index
                        // and is skipped. The weight is stored as the renderer gives it, without
                        // the rounding ReadShapes applies.
                        if (index >= 0)
                            style->shapeElements.push_back(
                                {name, shapes->clothSkinnedMeshRenderer->BlendShapeWeight(index)});
                    }
                }
            }
            break;
        // No material is read for eyewear: it gets a fixed colour, which is enough to pass the
        // check for an empty style at the end.
        case StyleCategory::EyeWear: style->variantColor = "#313131"; break;
        case StyleCategory::Lipstick:
            ReadColors(lipstickColorElements, skin, values.shaderColorElements);
            ReadFloats(lipstickFloatElements, skin, values.shaderFloatElements);
            hasLists = true;
            colorOf("_ColorLipstick");
            break;
        case StyleCategory::Nailpaint:
            ReadColors(nailColorElements, skin, values.shaderColorElements);
            ReadFloats(nailBoolElements, skin, values.shaderBoolElements);
            hasLists = true;
            colorOf("_ColorNails");
            break;
        case StyleCategory::MakeUp: break;
    }
    // The lists are attached even when they are empty, so a category that sets `hasLists` passes
    // the check below and yields a style also without a ShaderHandler.
    if (hasLists) style->shaderElements = std::move(values);
    if (style->shapeElements.empty() && !style->shaderElements && style->textureName.empty() &&
        style->variantTexture.empty() && style->variantColor.empty() && style->variantPaletteTexture.empty() &&
        style->modelPath.empty())
        return nullptr;
    return style;
}

// Describes the worn haircut, headwear or eyewear as a package with a default variant. Make-up
// gets an empty package before a style handler is needed. The remaining categories set no
// `current` and so return null, as does an empty slot.
std::shared_ptr<model::ModelPackage> JsonHandler::GenerateModelPackage(StyleCategory category) {
    if (category == StyleCategory::MakeUp) return std::make_shared<model::ModelPackage>();
    const Ref<StyleObjectHandler> styles = StyleObjectHandler::Instance();
    if (!styles) return nullptr;
    StylePtr current;
    if (category == StyleCategory::Haircut) current = styles->GetCurrentHaircut();
    if (category == StyleCategory::HeadWear) current = styles->GetCurrentHeadwear();
    if (category == StyleCategory::EyeWear) current = styles->GetCurrentEyewear();
    if (!current) return nullptr;
    auto package = std::make_shared<model::ModelPackage>();
    package->file = current->modelPath;
    package->category = category;
    auto variant = std::make_shared<model::StyleObject>();
    variant->category = category;
    model::ShaderElements values;
    const Ref<ShaderHandler> shaders = ShaderHandler::Instance();
    // Names the colour that becomes the variant's main one. It views string literals, so it stays
    // valid after the branches, and it stays empty without a ShaderHandler, when there are no
    // colours to compare either.
    std::string_view main;
    if (category == StyleCategory::Haircut && shaders) {
        ReadFloats(hairFloatElements, shaders->hairMaterial, values.shaderFloatElements);
        ReadColors(hairColorElements, shaders->hairMaterial, values.shaderColorElements);
        main = "_ColorHairMain";
    } else if (category == StyleCategory::HeadWear && shaders) {
        // Headwear and eyewear take their values from the default materials, so colours edited on
        // the live ones do not enter the package. The haircut branch reads the live hair material.
        ReadFloats(clothBoolElements, shaders->defaultClothMaterial, values.shaderBoolElements);
        ReadFloats(clothFloatElements, shaders->defaultClothMaterial, values.shaderFloatElements);
        ReadColors(clothColorElements, shaders->defaultClothMaterial, values.shaderColorElements);
        // Given the early returns above, eyewear is the one category left for this branch.
        main = "_ColorCloth";
    } else if (shaders) {
        ReadColors(keyColorElements, shaders->defaultKeyColorMaterial, values.shaderColorElements);
        main = "_KeyColor";
    }
    for (const auto& element : values.shaderColorElements) {
        if (element.n == main) variant->variantColor = element.c;
    }
    variant->shaderElements = std::move(values);
    package->defaultVariant = std::move(variant);
    Log::Info("{}", ToJson(*current));
    return package;
}

// Combines the style read from the avatar with the package in use for the category. Either may be
// missing, but not both.
std::optional<model::VirtualGood> JsonHandler::ExportProduct(StyleCategory category, const std::string& productName,
                                                             const std::string& tags, bool isAddable, bool) {
    StylePtr style = GenerateStyleObject(category);
    PackagePtr package;
    if (const Ref<StyleObjectHandler> styles = StyleObjectHandler::Instance()) {
        // Looking up with `find` keeps a category without a package from gaining an empty entry in
        // the map.
        if (const auto found = styles->currentModelPackages.find(category); found != styles->currentModelPackages.end())
            package = found->second;
    }
    // This comes before the fallback to the listed packages, so a listed package alone does not
    // make a good.
    if (!style && !package) {
        Log::Error("No configurations found");
        return std::nullopt;
    }
    if (style) {
        style->name = productName;
        if (!tags.empty()) {
            // Tags may be parted by line breaks or commas: "red\nblue,hat" becomes "red,blue,hat"
            // and splits into three tags.
            std::string joined = tags;
            std::ranges::replace(joined, '\n', ',');
            style->tags = Split(joined, ",");
        }
        style->isAddable = isAddable;
    }
    // At this point there is a style but no package in use, so the first listed package of the
    // category stands in. If the list is missing or empty, the good is made from the style alone.
    if (!package) {
        const Ref<StyleObjectListHandler> lists = StyleObjectListHandler::Instance();
        const auto list = lists ? lists->GetListFromCategory(category) : nullptr;
        if (list && !list->packageList.empty()) package = list->packageList.front();
    }
    model::VirtualGood good = avatar_api::MakeVirtualGood(style, package, false);
    // Tags given by the caller replace those of the finished good. Without them the good keeps
    // what MakeVirtualGood gave it.
    if (style && !tags.empty()) good.tags = style->tags;
    return good;
}

}  // namespace atrium::editor

/*
 * Brings the editor's JSON data into memory: avatar presets, shop products and the declaration of
 * the controls. It also holds the tables of shader property names, grouped by part and kind of
 * value, and small helpers that format colours, weights and names as text. OnCreate sets the
 * preset folder that importing and deleting presets rely on, so it must have run before them.
 * Presets go to presetAvatarObj and to a panel of the UiHandler, products to the lists of the
 * StyleObjectHandler. JSON that cannot be parsed is logged and skipped, and what was loaded before
 * stays.
 */
#include "people/editor/look/JsonHandler.h"

#include <filesystem>

#include "people/editor/look/PathNames.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "people/editor/ui/UiHandler.h"
#include "platform/base/App.h"
#include "platform/base/Files.h"
#include "platform/base/Json.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Texture.h"

namespace atrium::editor {

namespace {

// The tables are split by kind of value because a name alone does not tell whether it is a colour,
// a number or a switch. A name placed in the wrong table would be handled as the wrong kind.
constexpr const char* kHeadColor[] = {"_ColorSkin",
                                      "_ColorLips",
                                      "_ColorEyes",
                                      "_ColorNails",
                                      "_ColorMakeUpEyesLid",
                                      "_ColorMakeUpEyesConjunctiva",
                                      "_ColorMakeUpEyesInnerCrease",
                                      "_ColorMakeUpEyesOutterCrease",
                                      "_ColorMakeUpEyesLowerLid",
                                      "_ColorMakeUpCheekBone",
                                      "_ColorMakeUpCheek",
                                      "_ColorLipstick",
                                      "_ColorHairRoot",
                                      "_ColorSSS"};
constexpr const char* kHeadFloat[] = {"_IntensitySSS",
                                      "_IntensityFresnel",
                                      "_IntensityMakeUpEyesOutterCrease",
                                      "_IntensityMakeUpEyesInnerCrease",
                                      "_IntensityMakeUpEyesLid",
                                      "_IntensityMakeUpEyesLowerLid",
                                      "_IntensityMakeUpEyesConjunctiva",
                                      "_IntensityMakeUpCheekBone",
                                      "_IntensityMakeUpCheek",
                                      "_IntensityMakeUpLipstick",
                                      "_IntensityReflection",
                                      "_IntensitySmoothness",
                                      "_IntensityFracklesNose",
                                      "_IntensityFracklesFace",
                                      "_AoHaareChooser",
                                      "_IntensityHairShadow"};
constexpr const char* kHeadBool[] = {"_Frackles",
                                     "_MakeUp",
                                     "_NailLack",
                                     "_FacialHair",
                                     "_TopHair",
                                     "_TopsideHair",
                                     "_BeardTopSideHair",
                                     "_BeardTopSideBurn",
                                     "_BeardSide",
                                     "_BeardCheek",
                                     "_BeardMoustacheFly",
                                     "_BeardTinyChin",
                                     "_BeardGoat",
                                     "_BeardChinWide",
                                     "_BeardMoustache",
                                     "_BeardMoustacheWide",
                                     "_BeardMoustacheExtend",
                                     "_BeardMoustachePipes"};
constexpr const char* kHairColor[] = {"_ColorHairMain", "_ColorHairDetail", "_ColorTopFine", "_ColorHairDepth"};
constexpr const char* kHairFloat[] = {"_IntensityReflection", "_IntensitySmoothness", "_IntensityOcclusion",
                                      "_IntensityFresnel",    "_IntensityStrands",    "_IntensityAlphaClip",
                                      "_BrightnessRoot",      "_BrightnessMid",       "_BrightnessTip"};
// These hair names belong to the skin and also stand in the head tables, so a renamed property has
// to be changed in both places.
constexpr const char* kHairSkinBool[] = {"_TopHair", "_TopsideHair"};
constexpr const char* kHairSkinColor[] = {"_ColorHairRoot"};
constexpr const char* kHairSkinFloat[] = {"_AoHaareChooser", "_IntensityHairShadow"};
constexpr const char* kClothFloat[] = {"_IntensityReflection", "_IntensitySmoothness", "_IntensityNormal"};
constexpr const char* kClothColor[] = {"_ColorCloth", "_SecondaryColor"};
constexpr const char* kClothBool[] = {"_SecondaryColorOn"};
constexpr const char* kClothTexture[] = {"_MapTextile", "_MapNormals", "_MapMaske", "_MapMotive"};
constexpr const char* kClothShape[] = {"vcut"};
// The nail and lipstick names repeat entries of the head tables too. The separate tables let one
// product's properties be picked out without the rest of the head.
constexpr const char* kNailBool[] = {"_NailLack"};
constexpr const char* kNailColor[] = {"_ColorNails"};
constexpr const char* kLipstickColor[] = {"_ColorLipstick"};
constexpr const char* kLipstickFloat[] = {"_IntensityMakeUpLipstick"};
constexpr const char* kKeyColor[] = {"_KeyColor"};

}  // namespace

// The beard has no tables of its own but uses those of the hair, so a name added to kHairColor or
// kHairFloat applies to both.
const Names JsonHandler::headColorElements = kHeadColor, JsonHandler::headFloatElements = kHeadFloat,
            JsonHandler::headBoolElements = kHeadBool, JsonHandler::hairColorElements = kHairColor,
            JsonHandler::hairFloatElements = kHairFloat, JsonHandler::hairSkinBoolElements = kHairSkinBool,
            JsonHandler::hairSkinColorElements = kHairSkinColor, JsonHandler::hairSkinFloatElements = kHairSkinFloat,
            JsonHandler::beardColorElements = kHairColor, JsonHandler::beardFloatElements = kHairFloat,
            JsonHandler::clothFloatElements = kClothFloat, JsonHandler::clothColorElements = kClothColor,
            JsonHandler::clothBoolElements = kClothBool, JsonHandler::clothTextureElements = kClothTexture,
            JsonHandler::clothShapeElements = kClothShape, JsonHandler::nailBoolElements = kNailBool,
            JsonHandler::nailColorElements = kNailColor, JsonHandler::lipstickColorElements = kLipstickColor,
            JsonHandler::lipstickFloatElements = kLipstickFloat, JsonHandler::keyColorElements = kKeyColor;

// Returns a reference to the slot itself, which is how OnCreate fills it and OnDestroy empties it.
Ref<JsonHandler>& JsonHandler::Instance() {
    return Slot<Ref<JsonHandler>>();
}

void JsonHandler::OnCreate() {
    // The first handler created keeps the slot. A later one still gets its own path but is not
    // found through Instance.
    if (!Instance()) Instance() = this;
    avatarPrefabsPath = App::Current().DataFolder().string() + "/AvatarPrefabs/";
}

void JsonHandler::OnDestroy() {
    // Only the registered handler clears the slot, so destroying a second one leaves the first in
    // place.
    if (Instance() == this) Instance() = {};
}

std::string JsonHandler::ColorText(Color color) {
    // Brings each channel into 0..1 before the conversion to hex digits: a red of 1.3 is written
    // as 1, a green of -0.2 as 0.
    const Color clamped{std::clamp(color.r, 0.f, 1.f), std::clamp(color.g, 0.f, 1.f), std::clamp(color.b, 0.f, 1.f),
                        std::clamp(color.a, 0.f, 1.f)};
    return "#" + clamped.ToHexRgba();
}

// Keeps two decimals, so 33.337 becomes 33.34. An exact half goes to the even neighbour in the
// default rounding mode: 0.125 gives 12.5, then 12, then 0.12. Not-a-number and infinity become 0,
// as JSON has no number for them.
float JsonHandler::RoundWeight(float weight) {
    if (!std::isfinite(weight)) return 0;
    return std::nearbyint(weight * 100) / 100;
}

std::string JsonHandler::UppercaseFirst(const std::string& text) {
    if (text.empty()) return {};
    std::string result = text;
    // The cast is needed because toupper is undefined for a negative char, which a byte of a
    // non-ASCII letter can be. Only the first byte is changed, so "hair" becomes "Hair".
    result[0] = char(std::toupper(static_cast<unsigned char>(result[0])));
    return result;
}

std::string JsonHandler::GenerateListAsStringFromElements(std::initializer_list<Names> elements) {
    std::string text;
    for (Names table : elements) {
        // Each name ends with a line break, the last one included, so lists can be joined without
        // a separator. No tables, or only empty ones, give an empty string.
        for (const char* name : table) text += std::string(name) + "\n";
    }
    return text;
}

std::string JsonHandler::GenerateShaderAttributeList(model::StyleObjectCategory category) {
    using enum model::StyleObjectCategory;
    // Cloth lists its numbers first, then colours, then switches; its textures and shapes are not
    // part of the text. A category without a case gives an empty string, not an error.
    switch (category) {
        case Cloth:
            return GenerateListAsStringFromElements({clothFloatElements, clothColorElements, clothBoolElements});
        case Lipstick: return GenerateListAsStringFromElements({lipstickColorElements});
        case HairColor: return GenerateListAsStringFromElements({hairColorElements, hairFloatElements});
        case Nailpaint: return GenerateListAsStringFromElements({nailColorElements});
        default: return {};
    }
}

model::ShaderElements JsonHandler::CreateShaderElements() {
    return {};
}

model::AvatarPreset JsonHandler::GenerateNewAvatarPreset() {
    model::AvatarPreset look;
    // Creates the accessories and the clothes up front, so that code filling a new look finds both
    // present.
    look.head.accessoriesList.emplace();
    look.body.cloth.emplace();
    return look;
}

void JsonHandler::LoadDeclarationJson() {
    // Without a text the current declaration stays, and nothing is logged.
    if (abkürzungenTxt.empty()) return;
    try {
        // The assignment happens only after the whole text was parsed, so a failure keeps the
        // previous declaration intact.
        declarationObject = FromJson<DeclarationObject>(abkürzungenTxt);
    } catch (const ValueError& error) {
        Log::Error("The declaration of the editor's controls is unreadable: {}", error.what());
    }
}

// Looks exactly one level down: files directly in AvatarPrefabs are passed over, and so are
// folders inside a preset's folder. Each readable preset is added to the end of presetAvatarObj,
// which is not emptied first, so a second import adds the same presets again.
void JsonHandler::ImportJsonPresets() {
    namespace fs = std::filesystem;
    std::error_code error;
    // A missing folder is the normal state before any preset exists, so it ends the import without
    // a message.
    if (!fs::is_directory(avatarPrefabsPath, error)) return;
    for (const fs::directory_entry& folder : fs::directory_iterator(avatarPrefabsPath, error)) {
        if (!folder.is_directory(error)) continue;
        for (const fs::directory_entry& file : fs::directory_iterator(folder.path(), error)) {
            const std::string fileName = file.path().filename().string();
            if (fileName.find(".json") == std::string::npos) continue;
            const std::optional<std::string> text = ReadTextFile(file.path());
            if (!text) continue;
            model::AvatarPreset preset;
            // Caught for each file, so one broken preset is logged and the others still load.
            try {
                preset = FromJson<model::AvatarPreset>(*text);
            } catch (const ValueError& failure) {
                Log::Error("The preset {} is unreadable: {}", fileName, failure.what());
                continue;
            }
            // The plain white picture stays when no preview is found or the one found cannot be
            // decoded, so the panel always gets a texture.
            auto texture = std::make_shared<graphics::Texture>(graphics::Image::Filled(512, 512, kWhite));
            // The preview lies beside the preset, in the folder of its name; a name that is no folder finds none.
            if (IsSinglePathComponent(preset.name)) {
                const fs::path pictures = fs::path(avatarPrefabsPath) / preset.name;
                const std::string stem = file.path().stem().string();
                // The picture named after the file goes before the common one. For a preset named
                // "Summer" read from look1.json, Summer/look1.png is tried first and
                // Summer/preview.png second.
                for (const fs::path& candidate : {pictures / (stem + ".png"), pictures / "preview.png"}) {
                    if (const std::optional<Bytes> bytes = ReadFile(candidate)) {
                        try {
                            texture = std::make_shared<graphics::Texture>(graphics::Image::Decode(*bytes));
                        } catch (const std::exception& failure) {
                            Log::Error("The preview {} is unreadable: {}", candidate.string(), failure.what());
                        }
                        // The first file that can be read ends the search, even when decoding it
                        // failed.
                        break;
                    }
                }
            }
            presetAvatarObj.push_back(preset);
            // The panel is titled with the file's name, not the preset's. Without a UiHandler the
            // preset is still kept in the list, only no panel appears.
            if (const Ref<UiHandler> ui = UiHandler::Instance())
                ui->GenerateAvatarPrefabPanel(file.path().stem().string(), texture, preset);
        }
    }
}

void JsonHandler::ImportJsonShopProducts() {
    const std::string path = App::Current().DataFolder().string() + "/ShopProducts.json";
    Log::Info("{}", path);
    const std::optional<std::string> text = ReadTextFile(path);
    const Ref<StyleObjectHandler> styles = StyleObjectHandler::Instance();
    // Both are needed: the products have no other destination than the style handler's lists, so
    // it must exist before this is called.
    if (!text || !styles) return;
    std::vector<model::ShopProduct> products;
    try {
        // Parsed into a local list first, so a failure leaves the style handler's lists untouched.
        products = FromJson<std::vector<model::ShopProduct>>(*text);
    } catch (const ValueError& error) {
        Log::Error("The shop products are unreadable: {}", error.what());
        return;
    }
    // Pairs a category name with the list it fills. A product goes where its category equals the
    // name exactly, capitals included; one with any other category goes nowhere. A new category
    // needs an entry here.
    const std::pair<const char*, std::vector<model::ShopProduct>*> lists[] = {
        {"Haircut", &styles->haircutShopProducts},     {"HeadWear", &styles->headWearShopProducts},
        {"EyeWear", &styles->eyeWearShopProducts},     {"Cloth", &styles->clothShopProducts},
        {"Lipstick", &styles->lipstickShopProducts},   {"HairColor", &styles->hairColorShopProducts},
        {"Nailpaint", &styles->nailpaintShopProducts}, {"MakeUp", &styles->makeUpShopProducts}};
    for (model::ShopProduct& product : products) {
        // The category is part of the virtual good, so a product without one cannot be sorted and
        // is left out.
        if (!product.virtualGood) continue;
        for (const auto& [name, list] : lists) {
            if (product.virtualGood->category == name) list->push_back(product);
        }
    }
}

void JsonHandler::DeleteAvatarPrefab(const std::string& avatarName) {
    // The name comes from a preset file: only one that names a folder of the presets may delete anything.
    if (!IsSinglePathComponent(avatarName)) {
        Log::Error("Cannot delete the preset \"{}\": it names no preset folder", avatarName);
        return;
    }
    const auto found = std::ranges::find(presetAvatarObj, avatarName, &model::AvatarPreset::name);
    // The preset leaves the list before its folder is removed, so it is gone from memory even if
    // the disk refuses. A name that is not in the list still has its folder removed.
    if (found != presetAvatarObj.end()) presetAvatarObj.erase(found);
    std::error_code error;
    // The error code replaces an exception. A folder that does not exist is no error, so deleting
    // twice does no harm.
    std::filesystem::remove_all(std::filesystem::path(avatarPrefabsPath) / avatarName, error);
    if (error) Log::Error("Cannot delete the preset \"{}\": {}", avatarName, error.message());
}

void JsonHandler::GenerateDefaultAvatarObj() {
    // Replaces the earlier default as a whole.
    defaultAvatarObj = GenerateAvatarObj(false, std::nullopt);
}

void JsonHandler::ListFields(Fields& fields) {
    // The declaration text is only stored as a field; it takes effect when LoadDeclarationJson
    // parses it.
    ATRIUM_FIELDS(currentSelectedGender, abkürzungenTxt);
}

}  // namespace atrium::editor

/*
 * Builds the style list of one category in code. MakeStyleList picks the builder: haircuts, hats
 * and glasses get a package with one variant per catalogue item, the shirts share one package, and
 * lipstick, hair color, nail paint and make-up get variants without a package. Variant ids come
 * from CatalogueId, a hash of a name, so rebuilding a list gives the same ids, while renaming an
 * entry or a category gives new ones. The packages of catalogue items take their id from the item
 * instead.
 */
#include "people/avatar_api/styles/BuiltInStyles.h"

#include <cctype>

#include "foundation/model/avatar/AvatarCatalogue.h"
#include "platform/base/Bytes.h"
#include "platform/base/Crypto.h"
#include "platform/base/Text.h"

namespace atrium::avatar_api {

using model::CatalogueItem;
using model::ModelPackage;
using model::StyleObject;
using Category = model::StyleObjectCategory;

namespace {

// The name goes into the variant's id and the color does not, so a shade can be adjusted without
// changing the id.
struct Colored {
    const char* name;
    const char* color;
};

constexpr Colored kShirts[] = {{"Natural White", "#FCFDF6FF"}, {"Grey", "#888A8DFF"},    {"Teal", "#0F7B7BFF"},
                               {"Amber", "#F2A93BFF"},         {"Navy", "#385098FF"},    {"Olive", "#717248FF"},
                               {"Coral", "#D9534AFF"},         {"Charcoal", "#39383FFF"}};
constexpr Colored kLipsticks[] = {{"Nude", "#C98A7AFF"},  {"Rose", "#C4556EFF"},  {"Cherry", "#A3202EFF"},
                                  {"Berry", "#7A2548FF"}, {"Coral", "#E06A5AFF"}, {"Plum", "#5E2A4AFF"},
                                  {"Brick", "#9C3B2BFF"}, {"Clear", "#E8B7A8FF"}, {"Mocha", "#7B4B3AFF"}};
constexpr Colored kHairColors[] = {{"Black", "#1E1A1AFF"}, {"Dark Brown", "#3B2A20FF"}, {"Chestnut", "#6E4328FF"},
                                   {"Blond", "#D8B26AFF"}, {"Red", "#9C4A26FF"},        {"Grey", "#B8B4B0FF"}};
constexpr Colored kNailpaints[] = {{"Clear", "#F4E6E0FF"},
                                   {"Red", "#B2222BFF"},
                                   {"Teal", "#0F7B7BFF"},
                                   {"Amber", "#F2A93BFF"},
                                   {"Night", "#22243AFF"}};

/// Hats that sit on the hair, which stays visible beneath.
bool IsHatAddable(std::string_view name) {
    // The whole name has to match, case included; a hat that is not named here gets isAddable
    // false on both its package and its variant.
    for (const char* small : {"hat_Cap", "hat_Headband", "hat_Visor", "hat_Party", "hat_Crown"}) {
        if (name == small) return true;
    }
    return false;
}

std::string Title(std::string_view name) {
    // Cuts at the first underscore: "hat_Cap" gives "Cap", a second underscore would stay, and a
    // name without one comes back whole.
    const size_t underscore = name.find('_');
    return std::string(underscore == std::string_view::npos ? name : name.substr(underscore + 1));
}

std::shared_ptr<StyleObject> Variant(Category category, std::string name, std::string uid) {
    auto style = std::make_shared<StyleObject>();
    style->uid = std::move(uid);
    style->name = std::move(name);
    style->category = category;
    // Addable unless the caller says otherwise, as AddModel does for some hats and MakeStyleList
    // for the empty default.
    style->isAddable = true;
    return style;
}

/// The model's file differs from the item's old resource name in the case of its first letter. Resources are found in
/// any case, while the converter upgrades a look that names an old resource only when no package's file holds it.
std::string FileOf(std::string_view name) {
    std::string file(name);
    // "hat_Cap" becomes "Hat_Cap", and "Hat_Cap" would become "hat_Cap"; an empty name has no
    // first letter to change.
    if (!file.empty()) file[0] = char(std::islower(file[0]) ? std::toupper(file[0]) : std::tolower(file[0]));
    return file;
}

/// An item of the catalogue with its one variant.
void AddModel(model::StyleObjectList& list, Category category, const CatalogueItem& item) {
    auto package = std::make_shared<ModelPackage>();
    package->uid = item.id;
    package->name = Title(item.name);
    package->file = FileOf(item.name);
    package->thumb = item.name;
    package->category = category;
    package->isAddable = category != Category::HeadWear || IsHatAddable(item.name);
    // The suffix gives the variant an id of its own, apart from the item.id that the package
    // carries.
    auto style = Variant(category, package->name, CatalogueId(std::string(item.name) + "/default"));
    style->modelPath = package->file;
    style->thumb = item.name;
    style->isAddable = package->isAddable;
    if (category == Category::HeadWear) style->textureName = model::kDefaultHatTexture;
    package->defaultVariant = style;
    package->defaultVariantUid = style->uid;
    // The package's defaultVariant and the objectList entry are one shared object, so a change
    // made through either is seen through both.
    list.packageList.push_back(package);
    list.objectList.push_back(style);
}

void AddModels(model::StyleObjectList& list, Category category, const std::vector<CatalogueItem>& items) {
    for (const CatalogueItem& item : items) AddModel(list, category, item);
}

/// Variants that only colour the face, the hair or the nails.
template <size_t N>
void AddColors(model::StyleObjectList& list, Category category, const Colored (&colors)[N], const char* property,
               const std::vector<model::ShaderFloatElement>& floats = {},
               const std::vector<model::ShaderFloatElement>& bools = {}) {
    for (const Colored& each : colors) {
        // The category in front keeps equal names apart: "Lipstick/Clear" and "Nailpaint/Clear"
        // hash to different ids.
        auto style = Variant(category, each.name, CatalogueId(EnumName(category) + "/" + each.name));
        style->variantColor = each.color;
        style->shaderElements = model::ShaderElements{.shaderColorElements = {{property, each.color}},
                                                      .shaderFloatElements = floats,
                                                      .shaderBoolElements = bools};
        list.objectList.push_back(style);
    }
}

void AddShirts(model::StyleObjectList& list) {
    auto package = std::make_shared<ModelPackage>();
    package->uid = CatalogueId(model::kDefaultShirt);
    package->name = "T-Shirt";
    package->file = model::kDefaultShirt;
    package->category = Category::Cloth;
    package->isAddable = true;
    // For the print, i of 2 (Teal) takes motive index 0 and i of 5 (Olive) takes index 1; the
    // remainder wraps round when there are fewer motives than prints.
    for (size_t i = 0; const Colored& shirt : kShirts) {
        auto style = Variant(Category::Cloth, fmt::format("T-Shirt {}", shirt.name),
                             CatalogueId(fmt::format("Cloth/{}", shirt.name)));
        style->modelPath = model::kDefaultShirt;
        style->textureName = model::kDefaultShirtTexture;
        style->variantColor = shirt.color;
        style->shaderElements = model::ShaderElements{.shaderColorElements = {{"_ColorCloth", shirt.color}}};
        // Every third shirt wears a print.
        if (i % 3 == 2) style->motiveTexture = model::ClothMotives()[(i / 3) % model::ClothMotives().size()];
        // The increment sits after the print, which needs the old value, and must run once per
        // shirt. The first shirt, Natural White, becomes the package's default.
        if (i++ == 0) {
            package->defaultVariant = style;
            package->defaultVariantUid = style->uid;
        }
        list.objectList.push_back(style);
    }
    list.packageList.push_back(package);
}

void AddMakeUp(model::StyleObjectList& list) {
    for (const std::string& texture : model::MakeUpTextures()) {
        auto style = Variant(Category::MakeUp, Title(texture), CatalogueId("MakeUp/" + texture));
        style->textureName = texture;
        // Shader switches are stored as float elements too, so "on" is written as 1.
        style->shaderElements = model::ShaderElements{.shaderFloatElements = {{"_IntensityMakeUp", 0.6f}},
                                                      .shaderBoolElements = {{"_MakeUp", 1}}};
        list.objectList.push_back(style);
    }
}

}  // namespace

std::string CatalogueId(std::string_view name) {
    // Uses the first 32 of the hash's 64 hex digits in groups of 8, 4, 8 and 12, which makes 35
    // characters with the hyphens. These are not the groups of a UUID (8-4-4-4-12), so a strict
    // UUID parser would refuse the id.
    const std::string hex = ToHex(Sha256(AsBytes(name)));
    return fmt::format("{}-{}-{}-{}", hex.substr(0, 8), hex.substr(8, 4), hex.substr(12, 8), hex.substr(20, 12));
}

std::string StyleListPath(Category category) {
    return "StyleObjectList_" + EnumName(category);
}

std::shared_ptr<model::StyleObjectList> MakeStyleList(Category category) {
    auto list = std::make_shared<model::StyleObjectList>();
    list->defaultCategory = category;
    list->outputDirectory = "Products/" + EnumName(category);
    // There is no default case: a category without a case here would get a list that holds nothing
    // but its default variant.
    switch (category) {
        case Category::Haircut: AddModels(*list, category, model::CatalogueHaircuts()); break;
        case Category::HeadWear: AddModels(*list, category, model::CatalogueHats()); break;
        case Category::EyeWear: AddModels(*list, category, model::CatalogueShades()); break;
        case Category::Cloth: AddShirts(*list); break;
        case Category::Lipstick:
            AddColors(*list, category, kLipsticks, "_ColorLipstick", {{"_IntensityMakeUpLipstick", 1}});
            break;
        case Category::HairColor: AddColors(*list, category, kHairColors, "_ColorHairMain"); break;
        // The empty braces stand for no float elements, so that the switch lands in the bool list.
        case Category::Nailpaint: AddColors(*list, category, kNailpaints, "_ColorNails", {}, {{"_NailLack", 1}}); break;
        case Category::MakeUp: AddMakeUp(*list); break;
    }
    // The list's own default is a look of nothing, which no lookup by a real id finds.
    list->defaultVariant = Variant(category, "", CatalogueId("Styles/" + EnumName(category) + "/none"));
    list->defaultVariant->isAddable = false;
    return list;
}

}  // namespace atrium::avatar_api

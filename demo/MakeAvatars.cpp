// The avatar back end's content: presets with previews, motives, the product catalogue, the editor's sliders, and
// the seeds of a few users (a current look, identities with styles, an inventory).

#include <fmt/core.h>

#include "demo/Demo.h"
#include "foundation/model/avatar/AvatarCatalogue.h"
#include "foundation/model/avatar/AvatarPreset.h"
#include "people/avatar/art/Presets.h"
#include "people/avatar_api/styles/BuiltInStyles.h"
#include "people/editor/faceui/FaceUiConfig.h"
#include "platform/base/Fields.h"
#include "platform/base/Text.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/theme/Theme.h"

namespace atrium::demo {

using avatar_api::CatalogueId;
using model::AvatarPreset;
using Category = model::StyleObjectCategory;
using namespace graphics::theme;

namespace {

// Fixed rather than read from the clock, so the stamps come out the same in each run.
constexpr int32_t kStamp = 1767225600;  // the first day of 2026

// Reads "#RRGGBB" and ignores an alpha after it: "#0F7B7BFF" gives 15 / 255, 123 / 255 and 123 /
// 255. Text shorter than seven characters gives white, and std::stoi throws where a pair does not
// start with a hex digit.
Color FromHtml(std::string_view html) {
    const auto channel = [&](size_t at) {
        return float(std::stoi(std::string(html.substr(at, 2)), nullptr, 16)) / 255;
    };
    return html.size() >= 7 ? Color(channel(1), channel(3), channel(5), 1) : kWhite;
}

// The first entry of that name wins. White stands in for a missing one, in a form that FromHtml
// can read.
std::string ColorOf(const std::vector<model::ShaderColorElement>& colors, std::string_view name) {
    for (const auto& color : colors) {
        if (color.n == name) return color.c;
    }
    return "#FFFFFFFF";
}

/// A head on a shirt, in the look's colours.
Bytes Preview(const model::AvatarLook& look) {
    constexpr int kSide = 256;
    // A look without cloth reads an empty list of colours here and so gets a white shirt.
    const Color shirt =
        FromHtml(ColorOf(look.body.cloth.value_or(model::Cloth{}).shaderElements.shaderColorElements, "_ColorCloth"));
    const Color skin = FromHtml(ColorOf(look.head.shaderElements.shaderColorElements, "_ColorSkin"));
    const Color hair = FromHtml(ColorOf(look.head.hairElements.shaderElements.shaderColorElements, "_ColorHairMain"));
    graphics::Image image = graphics::Image::Filled(kSide, kSide, kLinen);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Rows count from the bottom, so a larger y is higher up in the picture.
            const float dx = float(x - kSide / 2), headY = float(y - 150), bodyY = float(y - 20);
            // A disc of radius 55 around (128, 150); its part above row 178 is hair and the rest
            // is face.
            if (dx * dx + headY * headY < 55 * 55) image.Set(x, y, y > 178 ? hair : skin);
            // An ellipse centred on row 20, about 120 pixels to each side at its widest. It is cut
            // off flat at row 90, below the head, whose lowest row is 96.
            if (y < 90 && dx * dx / 1.8f + bodyY * bodyY < 90 * 90) image.Set(x, y, shirt);
            // Taking the absolute value mirrors one eye into two, 20 pixels to each side of the
            // middle and 6 in radius. They come last so that they lie on the face.
            const float eyeX = std::abs(dx) - 20, eyeY = float(y - 158);
            if (eyeX * eyeX + eyeY * eyeY < 36) image.Set(x, y, Color(0.16f, 0.13f, 0.12f, 1));
        }
    }
    return image.EncodePng();
}

/// Stripes and dots: a print that shows on a shirt.
Bytes Motive(Color ink) {
    constexpr int kSide = 256;
    // Clear where there is no ink, so that only the print itself has colour.
    graphics::Image image = graphics::Image::Filled(kSide, kSide, Color(1, 1, 1, 0));
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Every second cell of a chequerboard of 16-pixel squares holds a dot of radius about
            // 5.5 around its middle.
            if ((x / 16 + y / 16) % 2 == 0 && (x % 16 - 8) * (x % 16 - 8) + (y % 16 - 8) * (y % 16 - 8) < 30)
                image.Set(x, y, ink);
        }
    }
    return image.EncodePng();
}

std::string IdOf(const std::vector<model::CatalogueItem>& items, const std::string& name) {
    return model::CatalogueIdOf(items, name);
}

/// A built-in look as the current editor saves it: items by their catalogue ids.
AvatarPreset Current(const model::AvatarLook& look) {
    AvatarPreset preset;
    // Assigning through the base copies only the look's part; the preset's own fields keep their
    // defaults until they are set below.
    static_cast<model::AvatarLook&>(preset) = look;
    model::HairElements& hair = preset.head.hairElements;
    // An empty id leaves the hair as the look has it. The restyled looks of Variants arrive with
    // the id and the model name already filled in.
    if (const std::string id = IdOf(model::CatalogueHaircuts(), hair.hairString); !id.empty()) {
        // The readable name must be kept before the next line overwrites it with the id.
        hair.modelName = hair.hairString;
        hair.n = hair.hairString = id;
    }
    // The cast brings the hat to the same pointer type as the shades, so that one loop serves
    // both. The pairs hold pointers, so the changes land in the preset; the accessories list must
    // be present.
    for (auto [accessory, items] :
         {std::pair(static_cast<model::Accessory*>(&preset.head.accessoriesList->hat), &model::CatalogueHats()),
          std::pair(&preset.head.accessoriesList->shade, &model::CatalogueShades())}) {
        if (const std::string id = IdOf(*items, accessory->n); !id.empty()) {
            accessory->modelName = accessory->n;
            accessory->n = id;
        }
    }
    // Only the shirt's model is replaced; its colours stay the look's own. The cloth must be set,
    // as it is not checked here.
    preset.body.cloth->n = model::kDefaultShirt;
    // Made from the name, so two looks with one name would share a uid and overwrite each other's
    // preview. Variants adds a suffix to its altered copies for that reason too.
    preset.uid = CatalogueId("preset/" + look.name);
    preset.previewUrl = "/Avatars/Presets/" + preset.uid + ".png";
    preset.lastModified = kStamp;
    return preset;
}

/// A look of an editor before 0.98.5: old resource names, an old shirt and old body shapes.
AvatarPreset Older(const model::AvatarLook& look, std::string shirt, std::string hat) {
    // Unlike Current, this keeps plain resource names and sets neither the uid nor the preview
    // path; callers add what they need.
    AvatarPreset preset;
    static_cast<model::AvatarLook&>(preset) = look;
    preset.editorVersion = "0.97.2";
    preset.body.cloth->n = std::move(shirt);
    preset.body.cloth->shaderElements.shaderColorElements = {{"_ColorCloth", "#FFFFFFFF"}};
    preset.body.shapes = {{"clo_00_fa", 20}, {"clo_ex_00_breath_i", 40}};
    preset.head.accessoriesList->hat.n = std::move(hat);
    preset.lastModified = kStamp;
    return preset;
}

/// Each built-in person in three ways: as they are, in another shirt, and with another cut and colour of hair as
/// a look for anyone ("d"), so that the editor's picker has some pages under each filter.
std::vector<model::AvatarLook> Variants(const std::vector<model::AvatarLook>& looks) {
    // Matched to the looks by position, so the order of the looks matters here.
    static constexpr const char* kGenders[] = {"f", "m", "f", "m", "f", "m", "f"};
    static constexpr const char* kShirts[] = {"#0F7B7BFF", "#F2A93BFF", "#8B5E9EFF", "#C9C6C4FF", "#3B5B8CFF"};
    static constexpr const char* kHair[] = {"#2A1F1CFF", "#B0672FFF", "#D9B26AFF", "#6B3A2AFF"};
    // Must not come out empty, as its size is the divisor when a cut is chosen below.
    const std::vector<std::string> cuts = model::CatalogueNames(model::CatalogueHaircuts(), model::kRandomHaircuts);
    std::vector<model::AvatarLook> all;
    for (size_t i = 0; i < looks.size(); ++i) {
        // Each look adds exactly three entries in a row, so look i starts at 3 * i. PutPresets
        // counts on this for its random index.
        model::AvatarLook look = looks[i];
        look.gender = kGenders[i % std::size(kGenders)];
        all.push_back(look);
        model::AvatarLook shirt = look;
        shirt.name = look.name + " in colour";
        // Replaces the whole list of the cloth's colours, not just one entry.
        shirt.body.cloth->shaderElements.shaderColorElements = {{"_ColorCloth", kShirts[i % std::size(kShirts)]}};
        all.push_back(shirt);
        // Copied from the plain look, not from the one above, so the restyled person keeps the
        // first shirt.
        model::AvatarLook anyone = look;
        anyone.name = look.name + ", restyled";
        anyone.gender = "d";
        // Steps of five spread the choice: looks 0, 1 and 2 take cuts 3, 8 and 13, wrapped round
        // at the number of cuts.
        const std::string& cut = cuts[(i * 5 + 3) % cuts.size()];
        // Id in both name fields and the readable name in modelName, the same form that Current
        // gives to hair it finds.
        anyone.head.hairElements.hairString = anyone.head.hairElements.n =
            model::CatalogueIdOf(model::CatalogueHaircuts(), cut);
        anyone.head.hairElements.modelName = cut;
        anyone.head.hairElements.shaderElements.shaderColorElements = {{"_ColorHairMain", kHair[i % std::size(kHair)]}};
        all.push_back(anyone);
    }
    return all;
}

void PutPresets(const Shelf& shelf, const std::vector<model::AvatarLook>& looks) {
    model::AvatarPresets presets;
    for (const model::AvatarLook& look : Variants(looks)) {
        AvatarPreset preset = Current(look);
        // The preview is drawn and stored before the preset is moved into the list.
        shelf.Put(preset.previewUrl, Preview(preset));
        presets.presets.push_back(std::move(preset));
    }
    // Appended after the variants, so that their positions stay multiples of three. There must be
    // at least one look.
    AvatarPreset older = Older(looks.back(), "Za_Shirt_ Primary A", "hat_Cap");
    older.name = "Rosa (classic)";
    older.gender = "f";
    // A key of its own rather than the name, so it cannot share the preview of the person it was
    // made from.
    older.uid = CatalogueId("preset/classic");
    older.previewUrl = "/Avatars/Presets/" + older.uid + ".png";
    shelf.Put(older.previewUrl, Preview(older));
    presets.presets.push_back(std::move(older));

    // The counter only alternates the ink: the first motive is amber, the second teal, and so on.
    for (size_t i = 0; const std::string& name : model::ClothMotives()) {
        const std::string path = "/Avatars/Motives/" + name + ".png";
        shelf.Put(path, Motive(i++ % 2 ? kTeal : kAmber));
        presets.clothImages.push_back({CatalogueId("motive/" + name), path, ""});
    }
    // Mei as she is: the third person, each of whom comes in three ways.
    presets.randomIndex = 6;
    // Taken once the list is filled. Index 6 is 2 * 3 + 0, the third look unchanged, so there must
    // be at least three looks.
    presets.random = presets.presets[size_t(presets.randomIndex)];
    shelf.PutJson("/Avatars/presets.json", ToValue(presets));
}

/// Every variant of the style lists, sold as a product whose good names its item by id only.
void PutProducts(const Shelf& shelf) {
    Value::Array products;
    // Runs on across the categories, so "new" and "classic" go on alternating from one to the
    // next.
    int index = 0;
    for (Category category : avatar_api::kAllCategories) {
        const auto list = avatar_api::MakeStyleList(category);
        for (const auto& style : list->objectList) {
            std::string packageUid;
            // There is no break, so the last package that matches by default variant or by file
            // wins. Without a match the uid stays empty and the good gets no package.
            for (const auto& package : list->packageList) {
                if (package->defaultVariantUid == style->uid || package->file == style->modelPath)
                    packageUid = package->uid;
            }
            model::VirtualGood good;
            good.uid = CatalogueId("good/" + style->uid);
            good.lastModified = kStamp;
            good.name = style->name;
            good.category = EnumName(category);
            good.packageUid = packageUid;
            good.variantUid = style->uid;
            good.vendorUid = CatalogueId("vendor/atrium");
            // Carries the uid alone; the package's other fields keep their defaults.
            if (!packageUid.empty())
                good.package = std::make_shared<model::ModelPackage>(model::ModelPackage{.uid = packageUid});
            model::ShopProduct product;
            // PutSeeds rebuilds this uid from the style's uid to fill the inventory, so the two
            // prefixes must stay alike.
            product.uid = CatalogueId("product/" + style->uid);
            product.lastModified = kStamp;
            product.name = style->name;
            product.description = fmt::format("{} from the Atrium wardrobe", style->name);
            product.vendorUid = good.vendorUid;
            product.vendor = model::Vendor{{good.vendorUid, "Atrium Atelier"}};
            // Every second good is new this season; the rest are classics, and each carries its kind.
            product.tags = {ToLower(EnumName(category)), index++ % 2 ? "classic" : "new"};
            // Copied from the product, whose tags must therefore be set first.
            good.tags = *product.tags;
            product.sellerUid = CatalogueId("seller/atrium");
            // The uid has to be read before the next line moves the good away.
            product.virtualGoodUid = good.uid;
            product.virtualGood = std::make_shared<model::VirtualGood>(std::move(good));
            products.push_back(ToValue(product));
        }
    }
    shelf.PutJson("/Avatars/products.json", products);
}

void PutUiSettings(const Shelf& shelf) {
    // The editor's own layout, with the body's group in the amber of the room.
    editor::FaceUiConfig config = editor::ShippedBlendShapeConfig();
    // Added behind the shipped groups, whose order does not change.
    config.config.groups.push_back({"Body", "#C8862E", ""});
    shelf.PutJson("/Avatars/ui-settings.json", ToValue(config.ToModel()));
}

// Works on its own copy, so the caller's look keeps its uid and preview path. It also writes the
// picture, and `file` may include a folder, as in "styles/1".
Value::Map Saved(const Shelf& shelf, AvatarPreset look, const std::string& uid, const std::string& file) {
    look.uid = uid;
    look.previewUrl = "/Users/host/avatar/" + file + ".png";
    shelf.Put(look.previewUrl, Preview(look));
    return ToValue(look).AsMap();
}

/// Hana wears a haircut, glasses and a shirt with a print of her own, and has saved two identities.
void PutSeeds(const Shelf& shelf, const std::vector<model::AvatarLook>& looks) {
    // The seeds pick looks by position, up to index 5, so there must be at least six.
    AvatarPreset hana = Current(looks[2]);
    hana.name = "Hana";
    // The same id names the print in the look, in the user's list of motives and in the stored
    // file.
    hana.body.cloth->motive = CatalogueId("motive/hana");
    const std::string motivePath = "/Users/host/avatar/upload/cloth/" + hana.body.cloth->motive + ".png";
    shelf.Put(motivePath, Motive(kWhite));
    shelf.PutJson("/Avatars/Users/host/motives.json",
                  Value::Array{ToValue(model::AvatarUserClothImage{hana.body.cloth->motive, motivePath, ""})});

    const std::string first = CatalogueId("host/identity/1"), other = CatalogueId("host/identity/2");
    // Her look is her first identity's.
    Value::Map current = ToValue(hana).AsMap();
    // Only the uid changes. The preview path is still that of the plain preset, whose picture
    // PutPresets stored under the same name.
    current["uid"] = first;
    AvatarPreset second = Current(looks[4]);
    second.name = "Hana, blond";
    Value::Map style = Saved(shelf, hana, CatalogueId("host/style/1"), "styles/1");
    // Ties the style to the identity it belongs to by that identity's uid.
    style["identity"] = first;

    // Takes a style's uid, which is itself the result of CatalogueId, and turns it into a
    // product's uid as PutProducts does.
    const auto product = [](const std::string& styleUid) {
        return Value::Map{{"uid", CatalogueId("product/" + styleUid)}};
    };
    const Value::Map inventory{
        {"uid", CatalogueId("host/inventory")},
        {"type", "inventory"},
        {"created", kStamp},
        {"lastModified", kStamp},
        // What she wears, and one more of each kind, so that the wardrobe's racks show something to change into.
        {"entries",
         Value::Array{product(CatalogueId("Haircut_Bob/default")), product(CatalogueId("Shades_Round/default")),
                      product(CatalogueId("Cloth/Teal")), product(CatalogueId("Haircut_Pixie/default")),
                      product(CatalogueId("Shades_Square/default")), product(CatalogueId("Cloth/Navy"))}}};
    // Building this value also stores the two identities' previews through Saved. The second
    // identity has no styles, which gives readers the empty case.
    shelf.PutJson(
        "/Avatars/Users/host/seed.json",
        Value::Map{{"current", current},
                   {"identities", Value::Array{Value::Map{{"look", Saved(shelf, hana, first, "identities/1")},
                                                          {"styles", Value::Array{style}}},
                                               Value::Map{{"look", Saved(shelf, second, other, "identities/2")},
                                                          {"styles", Value::Array()}}}},
                   {"lists", Value::Array{inventory}}});

    // The other kind of seed: only a current look, in the old form, with no identities and no
    // lists. No preview is written for it.
    AvatarPreset vera = Older(looks[5], "Za_Shirt_Grey", "hat_Beanie");
    vera.name = "Vera";
    vera.uid = "current";
    shelf.PutJson("/Avatars/Users/veteran/seed.json", Value::Map{{"current", ToValue(vera)}});
}

}  // namespace

void MakeAvatars(const Shelf& shelf) {
    // One list serves both presets and seeds, so a position means the same person in each.
    const std::vector<model::AvatarLook> looks = avatar::Presets();
    PutPresets(shelf, looks);
    PutProducts(shelf);
    PutUiSettings(shelf);
    PutSeeds(shelf, looks);
}

}  // namespace atrium::demo

/*
 * Rewrites one saved look in place, using fixed tables that map an old name to a new name, number
 * or colour. Missing groups come first, since later steps dereference them. Then the head, hair,
 * body shapes, cloth and beard are worked through in turn, and old accessory names are replaced at
 * the end. The order matters twice: the cloth needs a colour element before a shirt colour is
 * written, and the beard copies the hair values only after these are retuned. The tables are
 * function-local statics, built on first use and then shared by later conversions.
 */
#include "people/avatar_api/convert/AvatarConverter.h"

#include "foundation/model/avatar/AvatarCatalogue.h"
#include "people/avatar_api/styles/AssetHandler.h"

namespace atrium::avatar_api {

using Pairs = AvatarConverterList::Pairs;
using Floats = AvatarConverterList::Floats;

namespace {

// Keeps the catalogue's order, so if two items share a name, Lookup finds the id of the earlier
// one.
Pairs IdsOf(const std::vector<model::CatalogueItem>& items) {
    Pairs pairs;
    for (const model::CatalogueItem& item : items) pairs.emplace_back(item.name, item.id);
    return pairs;
}

// Compares names exactly, case and spaces included, and returns the first match. The result points
// into the table, so the table must outlive it; the static tables do.
template <class Value>
const Value* Lookup(const std::vector<std::pair<std::string, Value>>& table, const std::string& key) {
    for (const auto& [name, value] : table) {
        if (name == key) return &value;
    }
    return nullptr;
}

// Overwrites the chosen field of elements whose name is in the table and leaves the rest alone. It
// adds nothing: a head without "_IntensitySSS" still has none afterwards, while one that holds it
// at 0.3 gets 1.
template <class Element, class Value, class Table>
void Retune(std::vector<Element>& elements, Value Element::* field, const Table& table) {
    for (Element& element : elements) {
        if (const auto* value = Lookup(table, element.n)) element.*field = *value;
    }
}

// The counterpart of Retune: an element that is already there keeps its value, and a new one goes
// to the end, so the existing order is kept.
template <class Element>
void AddMissing(std::vector<Element>& elements, Element element) {
    if (std::ranges::find(elements, element.n, &Element::n) == elements.end()) elements.push_back(std::move(element));
}

/// Each channel, alpha included, on the scale of 0 to 255 divided by 255, as eight upper-case hex digits.
std::string HexOf(const AvatarConverterList::ShirtColor& color) {
    // For example, 204, 33, 49 gives "#CC213101"; the last pair is 01 because the alpha argument
    // is the integer 1. Channels must stay within 0 to 255, as a larger number would print more
    // than two digits.
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", color.red, color.green, color.blue, 1);
}

// A name that AssetHandler already resolves to a package stays as it is, even if the table lists
// it too. A name found in neither place is also kept, so nothing is lost for want of a match.
void ReplaceOldName(std::string& name, const Pairs& table) {
    if (name.empty() || AssetHandler::FindModelPackage({}, name)) return;
    if (const std::string* id = Lookup(table, name)) name = *id;
}

}  // namespace

const Pairs& AvatarConverterList::AvatarConverterListBodyShapeDictionary() {
    // No new name equals an old one, so a shape is renamed at most once per conversion, and
    // converting again leaves it alone.
    static const Pairs table{{"clo_00_arm_i", "arm_in"},
                             {"clo_00_fa", "fat"},
                             {"clo_00_fe", "fem"},
                             {"clo_00_hangin", "hanging"},
                             {"clo_00_mal", "male"},
                             {"clo_00_vcu", "vcut"},
                             {"clo_ex_00_breath_i", "breath_in"},
                             {"clo_ex_00_breath_ou", "breath_out"}};
    return table;
}

// The names are compared character by character with the cloth name in the look. The uneven spaces
// and capitals are therefore part of the keys, and tidying them would stop those shirts from being
// recognised.
const std::vector<AvatarConverterList::ShirtColor>& AvatarConverterList::AvatarConverterListBodyClothColors() {
    static const std::vector<ShirtColor> table{{"Za_Shirt_ Primary A", 204, 33, 49},
                                               {"Za_Shirt_ Primary B", 238, 206, 47},
                                               {"Za_Shirt_Primary C", 56, 80, 152},
                                               {"Za_Shirt_ Soft Pastel B", 175, 155, 152},
                                               {"Za_Shirt_ Soft Pastel C", 198, 194, 210},
                                               {"Za_Shirt_Pink B", 247, 193, 214},
                                               {"Za_Shirt_ Pink C", 238, 161, 177},
                                               {"Za_Shirt_ Dark A", 87, 61, 59},
                                               {"Za_Shirt_ Dark B", 107, 93, 81},
                                               {"Za_Shirt_Blue A", 158, 193, 233},
                                               {"Za_Shirt_ Blue B", 129, 188, 213},
                                               {"ZA_Shirt_Khaki", 175, 158, 112},
                                               {"ZA_Shirt_Anthracite", 57, 56, 63},
                                               {"ZA_Shirt_Olive", 113, 114, 72},
                                               {"ZA_Schwarz", 43, 42, 47},
                                               {"ZA_Schwarz_Staff", 43, 42, 47},
                                               {"ZA_Shirt_Natural White A", 252, 253, 246},
                                               {"Za_Shirt_Natural White B", 250, 238, 219},
                                               {"Za_Shirt_ Buttercream", 229, 223, 188},
                                               {"Za_Shirt_Grey", 136, 138, 141},
                                               {"ZA_Camouflage", 113, 114, 72},
                                               {"ZA_Orange_Staff", 172, 97, 72},
                                               {"null", 252, 253, 246},
                                               {"default", 252, 253, 246},
                                               {"", 252, 253, 246}};
    return table;
}

const Pairs& AvatarConverterList::AvatarConverterListHeadShaderColorElements() {
    static const Pairs table{{"_ColorSSS", "#781A1A00"}, {"_ColorLips", "#6C6C6CFF"}};
    return table;
}

// The head, hair and cloth tables share names but not values: "_IntensityReflection" is 0.02 here,
// 0.12 for hair and 0.022 for cloth. That is why each group is retuned with its own table.
const Floats& AvatarConverterList::AvatarConverterListHeadShaderFloatElements() {
    static const Floats table{
        {"_IntensitySSS", 1}, {"_IntensityFresnel", 1}, {"_IntensityReflection", 0.02f}, {"_IntensitySmoothness", 5}};
    return table;
}

const Floats& AvatarConverterList::AvatarConverterListHairShaderFloatElements() {
    static const Floats table{{"_IntensityReflection", 0.12f}, {"_IntensitySmoothness", 5},
                              {"_IntensityOcclusion", 0.127f}, {"_IntensityFresnel", 0.133f},
                              {"_IntensityStrands", 0.14f},    {"_IntensityAlphaClip", 0.1f}};
    return table;
}

const Floats& AvatarConverterList::AvatarConverterListClothShaderFloatElements() {
    static const Floats table{
        {"_IntensityReflection", 0.022f}, {"_IntensitySmoothness", 1}, {"_IntensityNormal", 0.15f}};
    return table;
}

const Pairs& AvatarConverterList::AvatarConverterListEyeWearElements() {
    // The catalogue is read once, at the first call; the table does not follow it afterwards.
    static const Pairs table = IdsOf(model::CatalogueShades());
    return table;
}

const Pairs& AvatarConverterList::AvatarConverterListHeadWearElements() {
    static const Pairs table = IdsOf(model::CatalogueHats());
    return table;
}

const Pairs& AvatarConverterList::AvatarConverterListHaircutsElements() {
    static const Pairs table = IdsOf(model::CatalogueHaircuts());
    return table;
}

// Fills in only what is absent and keeps existing content, so calling it again changes nothing.
model::AvatarPreset& AvatarConverter::InitLists(model::AvatarPreset& look) {
    // The groups and lists exist already, as empty ones; only what an identity leaves out may be missing.
    if (!look.body.cloth) look.body.cloth.emplace();
    if (!look.head.accessoriesList) look.head.accessoriesList.emplace();
    return look;
}

model::AvatarPreset& AvatarConverter::ConvertAvatar(model::AvatarPreset& look) {
    using List = AvatarConverterList;
    // Has to come first: the cloth and the accessories list are dereferenced below without another
    // check.
    InitLists(look);
    model::ShaderElements& head = look.head.shaderElements;
    // These defaults apply only to looks that lack the elements. None of the added names occurs in
    // the head tables, so the retuning that follows does not alter them; "_ColorLips" and
    // "_ColorLipstick" are different elements.
    AddMissing(head.shaderBoolElements, {"_NailLack", 0});
    AddMissing(head.shaderFloatElements, {"_IntensityMakeUpLipstick", 0});
    AddMissing(head.shaderColorElements, {"_ColorNails", "#FFFFFFFF"});
    AddMissing(head.shaderColorElements, {"_ColorLipstick", "#FFFFFFFF"});
    Retune(head.shaderColorElements, &model::ShaderColorElement::c,
           AvatarConverterList::AvatarConverterListHeadShaderColorElements());
    Retune(head.shaderFloatElements, &model::ShaderFloatElement::f,
           AvatarConverterList::AvatarConverterListHeadShaderFloatElements());

    model::ShaderElements& hair = look.head.hairElements.shaderElements;
    Retune(hair.shaderFloatElements, &model::ShaderFloatElement::f,
           AvatarConverterList::AvatarConverterListHairShaderFloatElements());

    for (model::Shape& shape : look.body.shapes) {
        for (const auto& [old, renamed] : AvatarConverterList::AvatarConverterListBodyShapeDictionary()) {
            if (shape.n != old) continue;
            shape.n = renamed;
            // These shapes also lose their saved value: "clo_00_hangin" at 40 becomes "hanging" at
            // 0, while "clo_00_fa" at 40 becomes "fat" and stays at 40.
            if (renamed.find("breath_") != std::string::npos || renamed == "hanging") shape.v = 0;
        }
    }

    model::Cloth& cloth = *look.body.cloth;
    Retune(cloth.shaderElements.shaderFloatElements, &model::ShaderFloatElement::f,
           AvatarConverterList::AvatarConverterListClothShaderFloatElements());
    // Must run before the shirt loop, which writes to the first colour element and relies on the
    // list not being empty.
    AddMissing(cloth.shaderElements.shaderColorElements, {"_ColorCloth", "#FFFFFF00"});
    AddMissing(cloth.shaderElements.shaderColorElements, {"_SecondaryColor", "#FFFFFF00"});
    AddMissing(cloth.shaderElements.shaderBoolElements, {"_SecondaryColorOn", 0});
    for (const List::ShirtColor& shirt : AvatarConverterList::AvatarConverterListBodyClothColors()) {
        if (cloth.n != shirt.cloth) continue;
        // The colour goes to whichever element is first, which is "_ColorCloth" if the list was
        // empty before. A cloth named "default" ends up as the default shirt with "#FCFDF601". A
        // cloth name that is not in the table keeps both its name and its colours.
        cloth.shaderElements.shaderColorElements.front().c = HexOf(shirt);
        cloth.n = model::kDefaultShirt;
    }

    model::BeardElements& beard = look.head.beardElements;
    for (model::BeardBoolElement& element : beard.beardBoolElements) {
        // The matching elements stay in the list and are only switched off; the others keep their
        // state.
        if (element.n.empty() || element.n == "null" || element.n == "_BeardMoustachePipes" ||
            element.n == "_BeardCheek")
            element.b = false;
    }
    // Replaces the beard's own lists with copies of the hair's. This must stay after the hair has
    // been retuned, or the beard would receive the old numbers.
    beard.beardShaderElements.shaderColorElements = hair.shaderColorElements;
    beard.beardShaderElements.shaderFloatElements = hair.shaderFloatElements;

    ReplaceOldName(look.head.accessoriesList->shade.n, AvatarConverterList::AvatarConverterListEyeWearElements());
    ReplaceOldName(look.head.accessoriesList->hat.n, AvatarConverterList::AvatarConverterListHeadWearElements());
    ReplaceOldName(look.head.hairElements.hairString, AvatarConverterList::AvatarConverterListHaircutsElements());

    // The result no longer carries the uid, preview or modification time of the look it came from.
    // As the conversion works in place, a caller who still needs them must save them beforehand.
    look.uid.clear();
    look.previewUrl.clear();
    look.editorVersion = kEditorVersion;
    look.lastModified = 0;
    return look;
}

}  // namespace atrium::avatar_api

/*
 * Builds the built-in looks from a constant table of people. `Presets` walks the table in order,
 * and `LookOf` turns each row into a whole look: head shapes, colours, hair, beard, glasses, hat,
 * body and shirt. Each call makes new looks, so a caller can change its own without touching the
 * next caller's.
 */
#include "people/avatar/art/Presets.h"

#include "foundation/model/avatar/AvatarCatalogue.h"

namespace atrium::avatar {

namespace {

// Rows fill the fields by position, so a new field belongs at the end with a default; between two
// strings it would shift the rest without an error. The lists only point at their elements. Those
// live as long as the table because it stands at namespace scope, but a `Person` made inside a
// function and returned would carry dangling lists.
struct Person {
    // `haircut` is a model name to look up in the catalogue. `skin`, `eyes`, `lips`, `hair`,
    // `shirt` and `key` are colours, written as # and eight hex digits.
    const char *name, *skin, *eyes, *lips, *hair, *haircut, *shirt, *key;
    /// Head shapes, as "name weight" pairs.
    std::initializer_list<model::Shape> shapes;
    /// The beard's parts that grow.
    std::initializer_list<const char*> beard = {};
    // Looked up by name among the catalogue's shades, as `hat` is among its hats; the look keeps
    // both the id and the name.
    const char* glasses = "";
    const char* hat = "";
    // Goes onto the shirt as it stands, without a lookup.
    const char* motive = "";
    std::initializer_list<model::Shape> body = {};
};

// The beard's switches, in the order of its mask's cells; the first four have no part.
constexpr const char* kBeardParts[] = {"",
                                       "",
                                       "",
                                       "",
                                       "BeardTopSideHair",
                                       "BeardTopSideBurn",
                                       "BeardSide",
                                       "BeardCheek",
                                       "BeardMoustacheFly",
                                       "BeardTinyChin",
                                       "BeardGoat",
                                       "BeardChinWide",
                                       "BeardMoustache",
                                       "BeardMoustacheWide",
                                       "BeardMoustacheExtend",
                                       "BeardMoustachePipes"};

const Person kPeople[] = {
    {"Amara",
     "#96603FFF",
     "#4A2C1AFF",
     "#8A4A44FF",
     "#2A1F1CFF",
     "Haircut_Curls",
     "#F2A93BFF",
     "#0F7B7BFF",
     {{"fs_round", 60}, {"ns_enlarge", 30}, {"lt_lower_bulge", 60}, {"es_mandel", 30}},
     {},
     "",
     "",
     "Motive_Sun",
     {{"fem", 60}}},
    {"Jonas",
     "#F2C7A8FF",
     "#4A7FA8FF",
     "#C98A7EFF",
     "#B0672FFF",
     "Haircut_Short",
     "#0F7B7BFF",
     "#F2A93BFF",
     {{"fs_square", 70}, {"fs_jaw_hard", 50}, {"nb_hump", 40}, {"ep_smaer", 30}},
     {"BeardSide", "BeardCheek", "BeardChinWide", "BeardMoustache", "BeardTopSideBurn"},
     "",
     "",
     "",
     {{"male", 60}}},
    {"Mei",
     "#F0CDA6FF",
     "#3A2416FF",
     "#D07E7AFF",
     "#23222BFF",
     "Haircut_Bob",
     "#D9534AFF",
     "#2A2430FF",
     {{"fs_triangle", 50}, {"el_asian", 60}, {"nt_up", 40}, {"ls_round", 30}},
     {},
     "Shades_Round",
     "",
     "Motive_Heart",
     {{"fem", 50}}},
    {"Ravi",
     "#BD8558FF",
     "#4A2C1AFF",
     "#94574DFF",
     "#2A211EFF",
     "Haircut_Quiff",
     "#EDE6D8FF",
     "#385098FF",
     {{"fs_diamond", 50}, {"ns_lengthen", 50}, {"fb_define", 40}, {"fs_cheekbone", 50}},
     {"BeardGoat", "BeardMoustache", "BeardMoustacheWide"},
     "Shades_Square",
     "",
     "",
     {{"male", 40}, {"fat", 20}}},
    {"Elin",
     "#F7D5BDFF",
     "#4F8A5BFF",
     "#E0908AFF",
     "#E0B766FF",
     "Haircut_Long",
     "#385098FF",
     "#E0B766FF",
     {{"fs_triangle", 60}, {"nt_tight", 40}, {"es_outter_corner", 40}, {"lt_upper_bulge", 40}},
     {},
     "",
     "",
     "Motive_Wave",
     {{"fem", 70}, {"vcut", 100}}},
    {"Kofi",
     "#7A4C33FF",
     "#3A2216FF",
     "#7A4440FF",
     "#221A18FF",
     "Haircut_Buzz",
     "#4F8A5BFF",
     "#D9534AFF",
     {{"fs_square", 40}, {"no_widen", 60}, {"lt_lower_bulge", 50}, {"fb_bulge", 30}},
     {"BeardTinyChin", "BeardMoustacheFly"},
     "",
     "hat_Beanie",
     "",
     {{"male", 50}, {"fat", 40}}},
    {"Rosa",
     "#DDA880FF",
     "#6B4A2BFF",
     "#B8706AFF",
     "#C9C6C4FF",
     "Haircut_Bun",
     "#8B5E9EFF",
     "#F2A93BFF",
     {{"fs_round", 40}, {"fj_puff_old", 60}, {"fj_eyelines", 70}, {"ep_depth", 40}},
     {},
     "Shades_Cateye",
     "",
     "Motive_Dots",
     {{"fem", 40}, {"hanging", 50}}},
};

model::AvatarLook LookOf(const Person& person) {
    model::AvatarLook look;
    look.name = person.name;
    look.editorVersion = "0.98.5";
    look.keyColor = {"_KeyColor", person.key};
    // The names have to be ones that `kHeadShapeNames` holds. A weight of 100 stands for the whole
    // offset that `HeadShapeOffset` gives.
    look.head.shapes = person.shapes;
    look.head.shaderElements.shaderColorElements = {
        {"_ColorSkin", person.skin}, {"_ColorEyes", person.eyes}, {"_ColorLips", person.lips}};
    // Looks of this version name what they wear by catalogue id.
    look.head.hairElements.hairString = look.head.hairElements.n =
        model::CatalogueIdOf(model::CatalogueHaircuts(), person.haircut);
    look.head.hairElements.modelName = person.haircut;
    look.head.hairElements.shaderElements.shaderColorElements = {{"_ColorHairMain", person.hair}};
    // Each cell gets an entry, on or off, because an entry's place tells its cell. A row that
    // lists BeardGoat, BeardMoustache and BeardMoustacheWide turns on entries 10, 12 and 13,
    // counted from 0.
    for (const char* part : kBeardParts) {
        // Going through `string_view` compares the text; two `const char*` would be compared by
        // address.
        const bool grows =
            std::ranges::any_of(person.beard, [&](const char* name) { return std::string_view(name) == part; });
        // `*part` is the name's first character, which is zero for a cell without a part, so such
        // a cell stays off whatever the row lists.
        look.head.beardElements.beardBoolElements.push_back({part, grows && *part});
    }
    // Made for each look, whatever its row wears. `worn` refers into `look`, so it has to be
    // filled before the list is replaced.
    model::AccessoriesList& worn = look.head.accessoriesList.emplace();
    worn.shade.n = model::CatalogueIdOf(model::CatalogueShades(), person.glasses);
    worn.shade.modelName = person.glasses;
    worn.hat.n = model::CatalogueIdOf(model::CatalogueHats(), person.hat);
    worn.hat.modelName = person.hat;
    look.body.shapes = person.body;
    model::Cloth& shirt = look.body.cloth.emplace();
    // Each look wears the same shirt model; the rows differ only in its motive and colour.
    shirt.n = model::kDefaultShirt;
    shirt.motive = person.motive;
    shirt.shaderElements.shaderColorElements = {{"_ColorCloth", person.shirt}};
    return look;
}

}  // namespace

std::vector<model::AvatarLook> Presets() {
    std::vector<model::AvatarLook> looks;
    for (const Person& person : kPeople) looks.push_back(LookOf(person));
    return looks;
}

}  // namespace atrium::avatar

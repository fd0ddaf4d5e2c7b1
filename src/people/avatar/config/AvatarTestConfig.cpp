// The sample look from which generated looks are drawn: a complete look of a pleasant, average person.

#include "foundation/model/avatar/AvatarCatalogue.h"
#include "people/avatar/config/AvatarConfigLoader.h"
#include "platform/base/Json.h"

namespace atrium::avatar {
namespace {

/// The face's shapes in the order of the generators, with the weights of the sample.
constexpr std::pair<const char*, float> kFaceShapes[] = {
    {"fs_fat", 8},           {"fs_square", 12},        {"fs_triangle", 0},      {"fs_round", 22},
    {"fs_diamond", 4},       {"fb_define", 10},        {"fb_bulge", -6},        {"fs_temple_haggered", -12},
    {"fs_ear_out", 6},       {"fs_jaw_hard", 14},      {"fs_laryngeal_int", 0}, {"fs_neck", 5},
    {"fj_eyelines", -4},     {"fj_puff_old", -18},     {"fj_puff", 9},          {"fj_masculine", 16},
    {"fj_haggard", -10},     {"fs_cheekbone", 18},     {"fj_ep_down", -3},      {"fc_round", 20},
    {"fc_hard", 7},          {"fc_groove", -8},        {"fc_flatten", 3},       {"ns_v", 11},
    {"ns_triangle", -5},     {"ns_drop", 2},           {"ns_flatten", -14},     {"nb_wide_top", 6},
    {"nb_other_top", -2},    {"nb_straighten", 25},    {"nb_curve_down", -9},   {"nb_bulge", 4},
    {"nb_hump", -16},        {"ns_enlarge", 10},       {"ns_lengthen", 5},      {"nt_flat", -7},
    {"nt_up", 13},           {"no_sharp", 8},          {"nt_tight", 0},         {"nt_shpere", 6},
    {"nt_round", 15},        {"nt_spike", -11},        {"no_raise", 9},         {"no_raise_root", 3},
    {"nl_strength_I", 12},   {"nl_strength_II", 6},    {"nl_strength_III", -4}, {"no_wrinkle_extend", -13},
    {"no_wrinkle_down", 2},  {"no_widen", 14},         {"no_fleshier", 10},     {"no_nare_size", -6},
    {"no_nare_fleshier", 5}, {"nr_wider", 8},          {"es_mandel", 30},       {"es_rotate", 6},
    {"es_top_flat", -8},     {"es_outter_corner", 12}, {"es_inner_corner", -5}, {"es_bottom_curve_down", 9},
    {"es_sharpening", 4},    {"el_raise", 18},         {"el_asian", 0},         {"el_mongolian", -10},
    {"el_out_down", 7},      {"el_inflate", 11},       {"ep_bulge", 3},         {"ep_depth", -7},
    {"ep_smaer", 50},        {"ls_round", 24},         {"ls_strong_nosal", -9}, {"lt_lower_bulge", 16},
    {"lt_upper_bulge", 10},  {"ls_upper_flatten", -3}, {"ls_lower_flatten", 2}, {"fb_lower", -15},
    {"nt_lengthen", 6},      {"el_raise_ball", 4},
};

// Fills the look part by part, head first and body last, for testConfig() to turn into JSON. The
// catalogues of haircuts, hats and shades must each hold at least one entry, since front() of an
// empty list is undefined.
model::AvatarLook SampleLook() {
    model::AvatarLook look;
    look.name = "New AvatarObj";
    look.editorVersion = "0.98.5";
    look.keyColor = {"_KeyColor", "#0F7B7BFF"};
    // Appended row by row, so the shapes keep the table's order, and a weight of zero is written
    // like any other: the third row gives fs_triangle with 0.
    for (const auto& [name, weight] : kFaceShapes) look.head.shapes.push_back({name, weight});

    model::ShaderElements& head = look.head.shaderElements;
    // One colour serves all ten names, so lips, make-up and hair root carry the same value as the
    // skin.
    for (const char* name :
         {"ColorSkin", "ColorLips", "ColorMakeUpLid", "ColorMakeUpLowerLid", "ColorMakeUpInnerCrease",
          "ColorMakeUpOutterCrease", "ColorMakeUpCheek", "ColorMakeUpCheekBone", "ColorHairRoot", "ColorSSS"})
        head.shaderColorElements.push_back({name, "#F2C7A8FF"});
    // Assigned as a whole, which replaces the list, where the colours above and the switches below
    // are appended one at a time.
    head.shaderFloatElements = {{"FresnelIntensity", 0.171f},
                                {"MakeUpIntensity", 0.3845447f},
                                {"Vector1_993255DA", 10},
                                {"FracklesIntensity", 1}};
    for (const char* name : {"FacialHair", "TopHair", "TopsideHair", "Sideburn", "Side", "Cheeks", "Mustache",
                             "MustacheWide", "MustacheExtend", "MustacheFly", "Frackles"})
        head.shaderBoolElements.push_back({name, 0});

    model::HairElements& hair = look.head.hairElements;
    // The sample wears whichever haircut stands first in the catalogue, so a new first entry there
    // changes the sample too.
    hair.hairString = model::CatalogueHaircuts().front().name;
    for (const char* name : {"ColorHairDepth", "ColorHairMain", "ColorHairDetail", "ColorHairTopFine"})
        hair.shaderElements.shaderColorElements.push_back({name, "#3B2A20FF"});
    hair.shaderElements.shaderFloatElements = {{"IntensitySmoothness", 6.25f}, {"IntensityOcclusion", 0.244f},
                                               {"IntensityFresnel", 0},        {"IntensityAlphaClip", 0.109f},
                                               {"HelligkeitRoot", 0.615f},     {"HelligkeitMid", 0.594f},
                                               {"HelligkeitTip", 0.574f}};

    std::vector<model::BeardBoolElement>& beard = look.head.beardElements.beardBoolElements;
    // These four entries take the first places, so the named ones begin at index 4 with
    // BeardTopSideHair and end at 15 with BeardMoustachePipes. Code that reads the list by
    // position depends on this shift.
    for (int i = 0; i < 4; ++i) beard.push_back({"", false});
    for (const char* name : {"BeardTopSideHair", "BeardTopSideBurn", "BeardSide", "BeardCheek", "BeardMoustacheFly",
                             "BeardTinyChin", "BeardGoat", "BeardChinWide", "BeardMoustache", "BeardMoustacheWide",
                             "BeardMoustacheExtend", "BeardMoustachePipes"})
        beard.push_back({name, false});

    // Copied into strings of their own, since each name is used twice below and must outlast the
    // catalogue call.
    const std::string hat = model::CatalogueHats().front().name, shade = model::CatalogueShades().front().name;
    model::AccessoriesList& worn = look.head.accessoriesList.emplace();
    worn.hat.n = worn.hat.modelName = hat;
    worn.shade.n = worn.shade.modelName = shade;
    // Creates the clothing with its default content, so it is present in the look although nothing
    // is chosen here.
    look.body.cloth.emplace();
    for (const char* name : {"arm_in", "fat", "fem", "male", "v_cut", "breath_in", "breath_out"})
        look.body.shapes.push_back({name, 0});
    return look;
}

}  // namespace

// The look is built on the first call and later calls return the same string, so changes to the
// catalogues after that do not show. The initialisation of a local static is thread-safe.
const std::string& AvatarConfigLoader::testConfig() {
    static const std::string json = ToJson(SampleLook());
    return json;
}

}  // namespace atrium::avatar

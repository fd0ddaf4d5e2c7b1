/*
 * Converts the face interface's settings between the served model and typed entries, groups those
 * entries into slider cubes, and holds the shipped set of shapes. An entry names one blendshape
 * and flags the directions that move it; entries sharing a set id form one cube. The shipped table
 * is expanded into such entries, written once as JSON and parsed from that text for each caller.
 */
#include "people/editor/faceui/FaceUiConfig.h"

#include "platform/base/Json.h"
#include "platform/base/Log.h"

namespace atrium::editor {

void BlendshapeSliderCubeElement::GenerateLists() {
    for (auto* list : {&posXList, &posYList, &posZList, &negXList, &negYList, &negZList}) list->clear();
}

// Opens a bound only where a shape is listed; the others keep their present value. With the
// shipped "Build" entries, +X, +Y and +Z are filled, so the three maxima become 100 and the minima
// stay untouched. Entries must be added first.
void BlendshapeSliderCubeElement::GenerateMinMaxValues() {
    if (!posXList.empty()) xMax = 100;
    if (!posYList.empty()) yMax = 100;
    if (!posZList.empty()) zMax = 100;
    if (!negXList.empty()) xMin = -100;
    if (!negYList.empty()) yMin = -100;
    if (!negZList.empty()) zMin = -100;
}

// The flags are tested independently, so an entry with two flags set lands in two lists, and one
// with none lands nowhere.
void BlendshapeSliderCubeElement::Add(const BlendshapeSliderValueElement& element) {
    if (element.posXLeft) posXList.push_back(element);
    if (element.posYUp) posYList.push_back(element);
    if (element.posZFront) posZList.push_back(element);
    if (element.negXRight) negXList.push_back(element);
    if (element.negYDown) negYList.push_back(element);
    if (element.negZDeep) negZList.push_back(element);
}

std::vector<BlendshapeSliderCubeElement> BuildCubes(const std::vector<BlendshapeSliderValueElement>& elements) {
    std::vector<BlendshapeSliderCubeElement> cubes;
    for (const BlendshapeSliderValueElement& element : elements) {
        // A linear search by set id, so cubes come out in the order in which their ids first
        // appear, even when entries of different sets are mixed.
        auto cube = std::ranges::find(cubes, element.blendshapeSetId, &BlendshapeSliderCubeElement::blendshapeSetId);
        if (cube == cubes.end()) {
            BlendshapeSliderCubeElement made;
            // Category and body part come from the first entry of a set; later entries with the
            // same id don't change them.
            made.blendshapeCategory = element.category;
            made.blendshapeSetId = element.blendshapeSetId;
            made.bodyPart = element.bodyPart;
            made.GenerateLists();
            cubes.push_back(std::move(made));
            // Growing the vector can invalidate iterators, so this one is taken afresh from the
            // end.
            cube = cubes.end() - 1;
        }
        cube->Add(element);
    }
    return cubes;
}

std::vector<std::string> FaceUiConfig::DefaultEyeBrows() {
    std::vector<std::string> names;
    // Padded to three digits, giving "hb_001" up to "hb_015".
    for (int i = 1; i <= 15; ++i) names.push_back(fmt::format("hb_{:03}", i));
    return names;
}

FaceUiConfig FaceUiConfig::From(const model::BlendShapeConfig& served) {
    FaceUiConfig made;
    made.eyeBrowBlendShapes = served.eyeBrowBlendShapes;
    try {
        // Settings that are not a map are passed over silently, and a map that fails to convert is
        // logged; either way `config` keeps its defaults and reading goes on with the shapes.
        if (served.config.Is(Value::Kind::Map)) made.config = FromValue<FaceUiSettings>(served.config);
    } catch (const ValueError& error) {
        Log::Warning("The face interface's settings do not read: {}", error.what());
    }
    for (const Value& entry : served.blendshapes) {
        // Each entry has its own try block, so a bad one is logged and dropped while the rest keep
        // their order. Of three entries with the second unreadable, the first and third remain.
        try {
            made.blendshapes.push_back(FromValue<BlendshapeSliderValueElement>(entry));
        } catch (const ValueError& error) {
            Log::Warning("A face interface's shape entry does not read: {}", error.what());
        }
    }
    return made;
}

// The reverse of `From`, built from the typed values alone: an entry that was dropped on reading
// does not come back here.
model::BlendShapeConfig FaceUiConfig::ToModel() const {
    model::BlendShapeConfig served;
    served.config = ToValue(config);
    served.eyeBrowBlendShapes = eyeBrowBlendShapes;
    for (const BlendshapeSliderValueElement& element : blendshapes) served.blendshapes.push_back(ToValue(element));
    return served;
}

namespace {

// The face interface's cubes as they stand around the mirror avatar's head: set, category, body part, and per
// direction (+X, +Y, +Z, -X, -Y, -Z) the shape it moves, if any.
struct CubeRow {
    // `BuildCubes` groups by this number, so two rows sharing one would merge into a single cube.
    int set;
    const char* category;
    const char* group;
    int bodyPart;
    // A position here stands for a direction, and `MakeShipped` pairs it with a flag by index;
    // reordering either side alone would move shapes to the wrong direction.
    std::array<const char*, 6> shapes;
};
// A null marks a direction without a shape. The nine rows hold 44 shapes: seven rows of five,
// "Eyelid" with six and "Build" with three.
constexpr CubeRow kCubes[] = {
    {1, "Face shape", "Head", 0, {"fs_round", "fs_triangle", "fs_fat", "fs_square", "fs_diamond", nullptr}},
    {2, "Jaw", "Head", 0, {"fs_jaw_hard", "fj_masculine", "fs_cheekbone", "fc_round", "fj_puff", nullptr}},
    {3,
     "Eye shape",
     "Eyes",
     0,
     {"es_outter_corner", "es_rotate", "el_inflate", "es_inner_corner", "es_mandel", nullptr}},
    {4, "Eyelid", "Eyes", 0, {"el_asian", "el_raise", "ep_bulge", "el_mongolian", "el_out_down", "ep_depth"}},
    {5, "Nose bridge", "Nose", 0, {"nb_wide_top", "nb_hump", "nb_bulge", "ns_v", "nb_curve_down", nullptr}},
    {6, "Nose tip", "Nose", 0, {"no_widen", "nt_up", "nt_lengthen", "nt_tight", "nt_flat", nullptr}},
    {7,
     "Lips",
     "Mouth",
     0,
     {"ls_round", "lt_upper_bulge", "ls_strong_nosal", "ls_upper_flatten", "lt_lower_bulge", nullptr}},
    {8, "Forehead", "Hair", 0, {"fs_temple_haggered", "fb_define", "fb_bulge", "fs_ear_out", "fb_lower", nullptr}},
    {9, "Build", "Body", 1, {"male", "fem", "fat", nullptr, nullptr, nullptr}},
};

FaceUiConfig MakeShipped() {
    FaceUiConfig shipped;
    for (const CubeRow& row : kCubes) {
        for (size_t direction = 0; direction < row.shapes.size(); ++direction) {
            if (!row.shapes[direction]) continue;
            BlendshapeSliderValueElement element;
            element.blendshapeName = row.shapes[direction];
            element.category = row.category;
            element.blendshapeSetId = row.set;
            element.navigationDotGroup = row.group;
            element.bodyPart = row.bodyPart;
            // Same order as the table's directions. For "Eyelid", index 5 is "ep_depth", so
            // `negZDeep` is set; index 0 is "el_asian", which sets `posXLeft`. The pointers refer
            // to this pass's `element`, so the flag must be set before the move below.
            bool* flags[] = {&element.posXLeft,  &element.posYUp,   &element.posZFront,
                             &element.negXRight, &element.negYDown, &element.negZDeep};
            *flags[direction] = true;
            shipped.blendshapes.push_back(std::move(element));
        }
    }
    return shipped;
}

}  // namespace

const std::string& ShippedBlendShapeConfigJson() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid and later calls do no work.
    static const std::string text = ToJson(MakeShipped());
    return text;
}

// Parses the text anew on each call, so a caller may change its result without affecting the next
// one.
FaceUiConfig ShippedBlendShapeConfig() {
    return FromJson<FaceUiConfig>(ShippedBlendShapeConfigJson());
}

}  // namespace atrium::editor

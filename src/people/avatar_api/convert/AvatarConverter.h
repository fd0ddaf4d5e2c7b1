#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/model/avatar/AvatarPreset.h"

namespace atrium::avatar_api {

/// The fixed tables of the upgrade, in the order they apply.
struct AvatarConverterList {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    using Floats = std::vector<std::pair<std::string, float>>;
    struct ShirtColor {
        std::string cloth;
        int red, green, blue;
    };

    static const Pairs& AvatarConverterListBodyShapeDictionary();
    static const std::vector<ShirtColor>& AvatarConverterListBodyClothColors();
    static const Pairs& AvatarConverterListHeadShaderColorElements();
    static const Floats& AvatarConverterListHeadShaderFloatElements();
    static const Floats& AvatarConverterListHairShaderFloatElements();
    static const Floats& AvatarConverterListClothShaderFloatElements();
    /// Old resource names to catalogue ids.
    static const Pairs& AvatarConverterListEyeWearElements();
    static const Pairs& AvatarConverterListHeadWearElements();
    static const Pairs& AvatarConverterListHaircutsElements();
};

/// Upgrades a look saved by an older editor, in place, to the form of editor version 0.98.5: the values newer
/// shaders need, retuned values, renamed body shapes, old shirts as the default T-shirt in their colour, and
/// catalogue ids for old names of glasses, hats and haircuts.
class AvatarConverter {
public:
    static constexpr const char* kEditorVersion = "0.98.5";

    static model::AvatarPreset& ConvertAvatar(model::AvatarPreset& look);
    /// Gives the cloth and the beard their shader lists.
    static model::AvatarPreset& InitLists(model::AvatarPreset& look);
};

}  // namespace atrium::avatar_api

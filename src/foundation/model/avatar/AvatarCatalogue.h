#pragma once

#include <string>
#include <vector>

// The wearable items that ship with the app. The model of each is the resource of its name in the folder of its
// kind ("Haircuts/Haircut_Bob"); the style lists, the converter of older looks and the back end's products all
// know an item by its id.
namespace atrium::model {

struct CatalogueItem {
    const char* name;
    /// Four groups of 8, 4, 8 and 12 letters and digits.
    const char* id;
};

/// 23 haircuts, 17 hats and 11 pairs of glasses, in a fixed order.
const std::vector<CatalogueItem>& CatalogueHaircuts();
const std::vector<CatalogueItem>& CatalogueHats();
const std::vector<CatalogueItem>& CatalogueShades();

/// How many of each a generated look picks from: the first of each table.
inline constexpr size_t kRandomHaircuts = 18, kRandomHats = 6, kRandomShades = 7;

/// The names of the first `count` items.
std::vector<std::string> CatalogueNames(const std::vector<CatalogueItem>& items, size_t count = SIZE_MAX);
/// "" for an unknown name.
std::string CatalogueIdOf(const std::vector<CatalogueItem>& items, std::string_view name);

/// The one shirt of the built-in cloth, and its texture set.
inline constexpr const char* kDefaultShirt = "1_ZA_T_Shirt/ZA_T_Shirt_Default";
inline constexpr const char* kDefaultShirtTexture = "ZA_Shirt_Default";
inline constexpr const char* kDefaultHatTexture = "ZA_Cloth_Hats_Default";

/// The prints that shirts and hats may wear ("Cloth/Motive/<name>"), and the make-up sets ("MakeUp/Textures/<name>").
const std::vector<std::string>& ClothMotives();
const std::vector<std::string>& MakeUpTextures();

}  // namespace atrium::model

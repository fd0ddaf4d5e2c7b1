#pragma once

#include <string>
#include <vector>

// The cloth, hat and make-up textures, drawn by code and registered by name.
namespace atrium::avatar {

void RegisterAvatarTextures();

/// The shirt textures ("Cloth/Textures/…") and normal maps ("Cloth/Normals/…") that come with the app.
const std::vector<std::string>& ClothTextureNames();
const std::vector<std::string>& ClothNormalNames();
/// The masks ("Cloth/Masks/…") and motives ("Cloth/Motive/…") that a shirt may take.
const std::vector<std::string>& ClothMaskNames();
const std::vector<std::string>& ClothMotiveNames();

}  // namespace atrium::avatar

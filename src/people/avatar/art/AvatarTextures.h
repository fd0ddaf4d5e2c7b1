#pragma once

#include <string>
#include <vector>

// The cloth, hat and make-up textures, drawn by code and registered by name.
namespace atrium::avatar {

void RegisterAvatarTextures();

/// The masks ("Cloth/Masks/…") and motives ("Cloth/Motive/…") that a shirt may take.
const std::vector<std::string>& ClothMaskNames();
const std::vector<std::string>& ClothMotiveNames();

}  // namespace atrium::avatar

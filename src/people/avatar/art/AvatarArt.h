#pragma once

#include <string>
#include <vector>

// The avatars' built-in resources: the shape generators, the beard, hair cuts, hats, glasses and their textures.
namespace atrium::avatar {

void RegisterAvatarArt();

/// The names of the built-in hair cuts ("Haircut_Bob"), hats ("hat_Cap") and glasses ("Shades_Round").
const std::vector<std::string>& HaircutNames();
const std::vector<std::string>& HatNames();
const std::vector<std::string>& ShadeNames();

}  // namespace atrium::avatar

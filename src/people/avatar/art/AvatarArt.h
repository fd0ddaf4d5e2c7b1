#pragma once

#include <string>
#include <vector>

// The avatars' built-in resources: the shape generators, the beard, hair cuts, hats, glasses and their textures.
namespace atrium::model {
struct Shape;
}
namespace atrium::scene {
class Node;
}

namespace atrium::avatar {

void RegisterAvatarArt();

/// Moves a hair cut, hat or pair of glasses with the skin under it, as a look's head shapes move the face, so that
/// a rounder or broader head still wears it. Its meshes become fitted copies, which it shares with any other of the
/// same piece fitted to the same shapes.
void FitToHead(scene::Node& accessory, const std::vector<model::Shape>& shapes);

/// The names of the built-in hair cuts ("Haircut_Bob"), hats ("hat_Cap") and glasses ("Shades_Round").
const std::vector<std::string>& HaircutNames();
const std::vector<std::string>& HatNames();
const std::vector<std::string>& ShadeNames();

}  // namespace atrium::avatar

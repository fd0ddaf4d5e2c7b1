#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Template.h"

namespace atrium::graphics {
class Texture;
}

namespace atrium::avatar {

/// The built-in avatar resources by folder: the names that a random look draws from, and the templates and textures
/// that a look's accessories fall back to, kept once they were found.
class AvatarResourcesList {
public:
    std::string HairPath, ClothPath, BeardPath, HatsPath, ShadesPath;
    std::vector<std::string> Hair, Cloth, Beard, Hats, Shades;
    /// The templates found so far, by their path without extension.
    std::map<std::string, scene::Template, std::less<>> ResourceDict;

    AvatarResourcesList(std::string hairPath, std::string clothPath, std::string beardPath, std::string hatsPath,
                        std::string shadesPath, std::vector<std::string> hair, std::vector<std::string> cloth,
                        std::vector<std::string> beard, std::vector<std::string> hats, std::vector<std::string> shades);

    /// In their folder, and then by the bare name.
    scene::Template GetHair(std::string_view name);
    scene::Template GetHat(std::string_view name);
    scene::Template GetShade(std::string_view name);
    /// In their folder only.
    scene::Template GetBeard(std::string_view name);
    scene::Template GetCloth(std::string_view name);
    /// One of the folder's names at random, or none, with a chance of one in the number of names and one.
    scene::Template GetHair();
    scene::Template GetCloth();
    scene::Template GetBeard();
    scene::Template GetHat();
    scene::Template GetShade();

    scene::Template GetPrefab(std::string_view path, std::string_view name);
    scene::Template GetPrefab(std::string_view path, const std::vector<std::string>& names);
    /// Empty for an empty name or one that is no resource's; ".fbx" and ".glb" are left out of the path.
    scene::Template GetResource(std::string_view resource);
    /// The part of a template at a path below its root, as a template of its own.
    scene::Template GetResource(std::string_view resource, std::string_view internalPath);
    /// With the fallback in its place when the texture is missing. Null when both are.
    std::shared_ptr<graphics::Texture> GetTextureResource(const std::string& resource,
                                                          const std::string& fallback = {});
    /// Forgets the templates; the app's clean-up calls it between sessions.
    void Dispose();

private:
    std::map<std::string, std::shared_ptr<graphics::Texture>, std::less<>> _textureDict;
};

}  // namespace atrium::avatar

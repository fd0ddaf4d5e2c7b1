/*
 * Turns the names in a look into templates and textures, and keeps what it found for the next
 * request. The getters by name and those that draw at random build a path from a folder and a
 * name, and all end in GetResource, which strips the extension, asks the cache, checks the name
 * and only then searches. A second form of GetResource cuts one part out of a template, and
 * textures have a cache of their own with a fallback.
 */
#include "people/avatar/config/AvatarResourcesList.h"

#include "foundation/model/user/LookRules.h"
#include "people/avatar/body/MaterialUtil.h"
#include "platform/base/Random.h"
#include "platform/scene/Resources.h"
#include "platform/scene/World.h"

namespace atrium::avatar {

using scene::Template;

AvatarResourcesList::AvatarResourcesList(std::string hairPath, std::string clothPath, std::string beardPath,
                                         std::string hatsPath, std::string shadesPath, std::vector<std::string> hair,
                                         std::vector<std::string> cloth, std::vector<std::string> beard,
                                         std::vector<std::string> hats, std::vector<std::string> shades)
    : HairPath(std::move(hairPath)),
      ClothPath(std::move(clothPath)),
      BeardPath(std::move(beardPath)),
      HatsPath(std::move(hatsPath)),
      ShadesPath(std::move(shadesPath)),
      Hair(std::move(hair)),
      Cloth(std::move(cloth)),
      Beard(std::move(beard)),
      Hats(std::move(hats)),
      Shades(std::move(shades)) {}

// The folder comes first, then the name as a path of its own: "Curly" is tried as "Haircuts/Curly"
// and then as "Curly". Hats and glasses do the same, while beards and cloth have no second try.
Template AvatarResourcesList::GetHair(std::string_view name) {
    const Template found = GetPrefab(HairPath, name);
    return found ? found : GetResource(name);
}

Template AvatarResourcesList::GetHat(std::string_view name) {
    const Template found = GetPrefab(HatsPath, name);
    return found ? found : GetResource(name);
}

Template AvatarResourcesList::GetShade(std::string_view name) {
    const Template found = GetPrefab(ShadesPath, name);
    return found ? found : GetResource(name);
}

Template AvatarResourcesList::GetBeard(std::string_view name) {
    return GetPrefab(BeardPath, name);
}

Template AvatarResourcesList::GetCloth(std::string_view name) {
    return GetPrefab(ClothPath, name);
}

Template AvatarResourcesList::GetHair() {
    return GetPrefab(HairPath, Hair);
}

Template AvatarResourcesList::GetCloth() {
    return GetPrefab(ClothPath, Cloth);
}

Template AvatarResourcesList::GetBeard() {
    return GetPrefab(BeardPath, Beard);
}

Template AvatarResourcesList::GetHat() {
    return GetPrefab(HatsPath, Hats);
}

Template AvatarResourcesList::GetShade() {
    return GetPrefab(ShadesPath, Shades);
}

Template AvatarResourcesList::GetPrefab(std::string_view path, std::string_view name) {
    return GetResource(fmt::format("{}/{}", path, name));
}

Template AvatarResourcesList::GetPrefab(std::string_view path, const std::vector<std::string>& names) {
    // -1 stands for none of them.
    const int drawn = Random::Current().Range(-1, int(names.size()));
    return drawn < 0 ? Template() : GetPrefab(path, names[size_t(drawn)]);
}

Template AvatarResourcesList::GetResource(std::string_view resource) {
    if (resource.empty()) return {};
    // Done before the cache is asked, so a name with and without its model extension shares one
    // entry.
    const std::string path = model::WithoutModelExtensions(std::string(resource));
    if (const auto cached = ResourceDict.find(path); cached != ResourceDict.end() && cached->second)
        return cached->second;
    // A look names it: only the app's own resources answer.
    if (!model::IsResourceName(path)) return {};
    Template found = scene::FindTemplate(path);
    // A miss is not stored, so the same name is searched again next time.
    if (!found) return {};
    ResourceDict.insert_or_assign(path, found);
    return found;
}

Template AvatarResourcesList::GetResource(std::string_view resource, std::string_view internalPath) {
    const Template whole = GetResource(resource);
    if (!whole || internalPath.empty()) return {};
    const std::string path(internalPath);
    // The whole is built below the part's root, which is still being built, so that none of it wakes; the part is
    // copied into the root, and the rest goes again.
    const scene::Builder part = [whole, path](scene::Node& root) {
        scene::Node& scratch = root.AddChild("Whole");
        whole.build(scratch);
        if (const Ref<scene::Node> found = scratch.Find(path)) scene::World::CopyTree(*found, root);
        scratch.DestroyNow();
    };
    // Built once aside, where nothing wakes either, to learn whether the part is there.
    scene::Node& shelf = scene::Node::Create("Probe");
    // Must come before the whole is built below it, or the trial copy would wake.
    shelf.SetActive(false);
    scene::Node& scratch = shelf.AddChild("Whole");
    whole.build(scratch);
    // Reduced to a bool while the tree still stands, as the node found goes with the shelf on the
    // next line.
    const bool isThere = bool(scratch.Find(path));
    shelf.DestroyNow();
    if (!isThere) return {};
    // This template is not put into ResourceDict, so each call builds the trial copy again.
    return {fmt::format("{}/{}", whole.name, path), part};
}

// Tries the cache, the resource, the cached fallback and the fallback itself, in that order; the
// result is null when none gives a texture.
std::shared_ptr<graphics::Texture> AvatarResourcesList::GetTextureResource(const std::string& resource,
                                                                           const std::string& fallback) {
    if (const auto cached = _textureDict.find(resource); cached != _textureDict.end() && cached->second)
        return cached->second;
    std::shared_ptr<graphics::Texture> texture = MaterialUtil::ResolveTexture(resource);
    if (!texture && !fallback.empty()) {
        if (const auto cached = _textureDict.find(fallback); cached != _textureDict.end() && cached->second)
            return cached->second;
        texture = MaterialUtil::ResolveTexture(fallback);
        // Stored under the fallback's name only. The resource stays unknown, so it is tried afresh
        // on the next call and wins as soon as it resolves.
        _textureDict.insert_or_assign(fallback, texture);
        return texture;
    }
    // This may store null, which the lookup above treats as not cached.
    _textureDict.insert_or_assign(resource, texture);
    return texture;
}

void AvatarResourcesList::Dispose() {
    // Templates handed out earlier are copies and stay with their holders; later requests search
    // again.
    ResourceDict.clear();
}

}  // namespace atrium::avatar

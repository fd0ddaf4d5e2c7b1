/*
 * Keeps loaded textures in one map with a count of users for each, and destroys a texture when its
 * count runs out. Getting or adding a texture counts a use, and each use must be matched by one
 * release under the same key. `CachedTexture` pairs the two for a display by remembering the key
 * and the texture it was given. Destroying swaps the pixels and leaves the object to its shared
 * pointers.
 */
#include "tools/media/pictures/TempMediaDisplayTextureCache.h"

#include "foundation/model/media/MediaNode.h"
#include "platform/base/Slot.h"
#include "platform/graphics/Texture.h"

namespace atrium::media {

using graphics::Texture;

TempMediaDisplayTextureCache::Entries& TempMediaDisplayTextureCache::Lut() {
    return Slot<Entries>();
}

std::string TempMediaDisplayTextureCache::KeyOf(const model::MediaNode& node, int maxResolution,
                                                const std::string& timeStamp) {
    const std::string& name = !node.FileName.empty()       ? node.FileName
                              : !node.FullFilePath.empty() ? node.FullFilePath
                                                           : node.FilePath;
    // A file "a.png" at 1024 pixels with the stamp "17" gives "a.png_1024_17", so each resolution
    // has an entry of its own.
    return name + "_" + std::to_string(maxResolution) + "_" + timeStamp;
}

bool TempMediaDisplayTextureCache::HasTexture(const std::string& key) {
    return Lut().contains(key);
}

std::shared_ptr<Texture> TempMediaDisplayTextureCache::GetTexture(const std::string& key) {
    auto found = Lut().find(key);
    if (found == Lut().end()) return nullptr;
    ++found->second.UsageCount;
    return found->second.Texture;
}

std::shared_ptr<Texture> TempMediaDisplayTextureCache::AddTexture(const std::string& key,
                                                                  std::shared_ptr<Texture> texture) {
    if (key.empty()) return texture;
    // A new entry starts at 0 and the next line makes it 1; a stored entry with 2 users goes to 3.
    auto [entry, added] = Lut().try_emplace(key, TempMediaDisplayTextureCacheEntry{key, texture, 0});
    ++entry->second.UsageCount;
    return entry->second.Texture;
}

void TempMediaDisplayTextureCache::ReleaseTexture(const std::string& key, const Texture* taken) {
    if (key.empty()) return;
    auto found = Lut().find(key);
    if (found == Lut().end()) return;
    TempMediaDisplayTextureCacheEntry& entry = found->second;
    if (taken && entry.Texture.get() != taken) return;
    if (--entry.UsageCount > 0) return;
    if (entry.Texture) DestroyTexture(*entry.Texture);
    // The key passed in may be the entry's own, so neither it nor `entry` may be read after this.
    Lut().erase(found);
}

void TempMediaDisplayTextureCache::ClearCache() {
    for (auto& [key, entry] : std::exchange(Lut(), {})) {
        if (entry.Texture) DestroyTexture(*entry.Texture);
    }
}

size_t TempMediaDisplayTextureCache::MemoryBytes() {
    size_t bytes = 0;
    for (const auto& [key, entry] : Lut()) {
        if (entry.Texture) bytes += entry.Texture->Pixels().size();
    }
    return bytes;
}

void DestroyTexture(Texture& texture) {
    // One clear pixel replaces the image, so pointers to the texture stay valid.
    texture.SetImage(graphics::Image::Filled(1, 1, kClear));
    texture.name += " (destroyed)";
}

void NameAfter(Texture& texture, const std::string& shower) {
    if (!texture.name.ends_with(shower)) texture.name += shower;
}

void CachedTexture::Take(std::string key, std::shared_ptr<graphics::Texture> texture) {
    // The caller must have counted the new use already, or taking the texture shown now could
    // destroy it here.
    Release();
    _key = std::move(key);
    _texture = std::move(texture);
}

void CachedTexture::Release() {
    if (!_texture) return;
    // The members are emptied before the call, yet the old pointer lives until the statement ends,
    // so the release can still compare it.
    TempMediaDisplayTextureCache::ReleaseTexture(std::exchange(_key, {}), std::exchange(_texture, nullptr).get());
}

}  // namespace atrium::media

#pragma once

#include <map>
#include <memory>
#include <string>

namespace atrium::graphics {
class Texture;
}
namespace atrium::model {
struct MediaNode;
}

namespace atrium::media {

struct TempMediaDisplayTextureCacheEntry {
    std::string Key;
    /// Owned by the entry: it is destroyed with it.
    std::shared_ptr<graphics::Texture> Texture;
    /// Those who show it now.
    int UsageCount = 0;
};

/// One texture for each picture, resolution and time stamp, shared by all that show it, for the app's life. An entry
/// goes, and destroys its texture, when its last user gives it back. Main thread only.
class TempMediaDisplayTextureCache {
public:
    using Entries = std::map<std::string, TempMediaDisplayTextureCacheEntry, std::less<>>;

    static Entries& Lut();

    /// "{name}_{resolution}_{timeStamp}", the name being the node's file name, else its full path, else its path.
    static std::string KeyOf(const model::MediaNode& node, int maxResolution, const std::string& timeStamp);

    static bool HasTexture(const std::string& key);
    /// Counts one more user. Null, counting nothing, when there is no entry.
    static std::shared_ptr<graphics::Texture> GetTexture(const std::string& key);
    /// A new entry with one user. When the key is there already, it counts one more user of the stored texture and
    /// gives that back: the given one is not kept. An empty key stores nothing.
    static std::shared_ptr<graphics::Texture> AddTexture(const std::string& key,
                                                         std::shared_ptr<graphics::Texture> texture);
    /// One user fewer; at none the entry goes. A key that is not there is ignored, and so is an entry that now holds
    /// another texture than `taken`, when that is given: a user of a cleared entry has nothing left to give back.
    static void ReleaseTexture(const std::string& key, const graphics::Texture* taken = nullptr);
    /// Destroys every entry, whatever its count.
    static void ClearCache();
    /// Of all entries' textures.
    static size_t MemoryBytes();
};

/// One use of a cached texture, given back once: what a display holds of the picture it shows.
class CachedTexture {
public:
    const std::string& Key() const { return _key; }
    const std::shared_ptr<graphics::Texture>& Texture() const { return _texture; }
    explicit operator bool() const { return _texture != nullptr; }

    /// Gives back what it held before.
    void Take(std::string key, std::shared_ptr<graphics::Texture> texture);
    void Release();

private:
    std::string _key;
    std::shared_ptr<graphics::Texture> _texture;
};

/// Frees a texture's memory at once: whoever still holds it shows nothing.
void DestroyTexture(graphics::Texture& texture);

/// Adds to a shared texture's name what shows it, once.
void NameAfter(graphics::Texture& texture, const std::string& shower);

}  // namespace atrium::media

#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace atrium::graphics {
class RenderTexture;
}

namespace atrium::display {

/// The video pictures of all screens, kept by size: a texture given back waits for the next screen of that size, and
/// none is ever destroyed, so the pool holds as many of a size as were once in use together.
class RenderTexturePool {
public:
    /// The app's pool.
    static RenderTexturePool& Current();

    /// A free one of that size, or a new one: 8-bit sRGB, without mipmaps, filtered bilinearly and clamped.
    std::shared_ptr<graphics::RenderTexture> Get(int width, int height);
    /// Nothing for none.
    void Release(std::shared_ptr<graphics::RenderTexture> texture);
    /// Free ones of that size.
    int FreeCount(int width, int height) const;

private:
    static std::string _key(int width, int height);

    std::map<std::string, std::vector<std::shared_ptr<graphics::RenderTexture>>> _free;
};

}  // namespace atrium::display

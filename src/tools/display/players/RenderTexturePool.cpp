/*
 * Lends out render textures by exact size: width and height become a text key, and each key has
 * its own list of free textures. Textures in use are not tracked, so a borrower gives its texture
 * back once and then stops drawing into it; given back twice, it could reach two screens.
 */
#include "tools/display/players/RenderTexturePool.h"

#include <fmt/format.h>

#include "platform/base/Slot.h"
#include "platform/graphics/Texture.h"

namespace atrium::display {

RenderTexturePool& RenderTexturePool::Current() {
    return Slot<RenderTexturePool>();
}

std::string RenderTexturePool::_key(int width, int height) {
    return fmt::format("{}x{}", width, height);
}

std::shared_ptr<graphics::RenderTexture> RenderTexturePool::Get(int width, int height) {
    std::string key = _key(width, height);
    if (auto found = _free.find(key); found != _free.end() && !found->second.empty()) {
        // The last one returned goes out first and still holds its old picture, as nothing is
        // cleared here.
        auto texture = std::move(found->second.back());
        found->second.pop_back();
        return texture;
    }
    auto texture = std::make_shared<graphics::RenderTexture>(
        graphics::TextureLayout{.width = width, .height = height, .format = graphics::PixelFormat::Srgb});
    texture->name = key;
    texture->filter = graphics::Filter::Bilinear;
    texture->wrap = graphics::Wrap::Clamp;
    return texture;
}

void RenderTexturePool::Release(std::shared_ptr<graphics::RenderTexture> texture) {
    if (!texture) return;
    // The size is read before `push_back` takes the pointer over, so the texture is still there
    // for the key.
    _free[_key(texture->Width(), texture->Height())].push_back(std::move(texture));
}

int RenderTexturePool::FreeCount(int width, int height) const {
    auto found = _free.find(_key(width, height));
    return found == _free.end() ? 0 : int(found->second.size());
}

}  // namespace atrium::display

/*
 * Turns a cloth texture's record into an image, from its url by download or from the resource
 * folder of its category by uid.
 */
#include "people/editor/styles/TextureObject.h"

#include <stdexcept>

#include "people/avatar_api/assets/AssetCache.h"
#include "platform/graphics/Texture.h"

namespace atrium::editor {

using avatar_api::AssetCache;

std::string TextureFolder(TextureModeCategory category) {
    switch (category) {
        case TextureModeCategory::albedo: return "Cloth/Textures/";
        case TextureModeCategory::normal: return "Cloth/Normals/";
        case TextureModeCategory::mask: return "Cloth/Masks/";
        case TextureModeCategory::motive: return "Cloth/Motive/";
    }
    throw std::out_of_range("category");
}

Task<std::shared_ptr<graphics::Texture>> TextureObject::GetTexture() const {
    if (!url.empty()) co_return co_await AssetCache::DownloadAssetAsync(url);
    // Reached only when url is empty, so a record with both is downloaded. With category normal
    // and uid "knit" the path is "Cloth/Normals/knit".
    if (!uid.empty()) co_return AssetCache::LoadResource<graphics::Texture>(TextureFolder(textureCategory) + uid);
    co_return nullptr;
}

void TextureObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uid, url, compressedUrl, textureCategory, isLocal, localPath);
}

}  // namespace atrium::editor

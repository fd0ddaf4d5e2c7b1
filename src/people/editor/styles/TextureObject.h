#pragma once

#include <memory>
#include <string>

#include "platform/base/EnumNames.h"
#include "platform/base/Fields.h"
#include "platform/base/Task.h"

namespace atrium::graphics {
class Texture;
}

namespace atrium::editor {

/// Which map of the cloth a texture is, and so its resource folder.
enum class TextureModeCategory { albedo, normal, mask, motive };
ATRIUM_ENUM_NAMES(TextureModeCategory, albedo, normal, mask, motive)

/// "Cloth/Textures/", "Cloth/Normals/", "Cloth/Masks/" or "Cloth/Motive/".
std::string TextureFolder(TextureModeCategory category);

/// One cloth texture: one that comes with the app (`localPath`), or a user's motive by its address or uid.
struct TextureObject {
    std::string uid, url, compressedUrl;
    TextureModeCategory textureCategory = TextureModeCategory::albedo;
    bool isLocal = false;
    std::string localPath;

    /// The app's own resource, else the picture at `url`; none without either.
    Task<std::shared_ptr<graphics::Texture>> GetTexture() const;
    bool IsEmpty() const { return uid.empty() && url.empty() && localPath.empty(); }
    void ListFields(Fields& fields);
};

}  // namespace atrium::editor

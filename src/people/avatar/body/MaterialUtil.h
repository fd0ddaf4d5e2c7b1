#pragma once

#include <span>
#include <variant>

#include "foundation/model/user/AvatarLook.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"

// Writes a look's shader values onto renderers and materials.
namespace atrium::avatar {

/// What a block writer takes. Only floats, colours and textures are written; an integer never is.
using MaterialValue = std::variant<float, Color, std::shared_ptr<graphics::Texture>, int>;

/// Every texture that the avatars' materials were given, each once.
class AvatarTextureCache {
public:
    bool Contains(const std::shared_ptr<graphics::Texture>& textureValue) const;
    /// Ignored for one that is already there.
    void Add(std::shared_ptr<graphics::Texture> textureValue);
    void Remove(const std::shared_ptr<graphics::Texture>& textureValue);
    /// Drops them all.
    void Dispose();

private:
    std::vector<std::shared_ptr<graphics::Texture>> _textureCache;
};

/// Applies shader elements by kind: into a renderer's property blocks, or straight into a material.
struct MaterialUtil {
    /// The colours, floats, switches and textures, each list when it has something.
    static void ApplyShaderElements(const model::ShaderElements& elements, graphics::Renderer& renderer,
                                    graphics::PropertyBlock& propertyBlock, int materialIndex, bool materialDebug);
    /// The same for each of the renderers that is still there.
    static void ApplyShaderElements(const model::ShaderElements& elements,
                                    std::span<const Ref<graphics::Renderer>> renderers,
                                    graphics::PropertyBlock& propertyBlock, int materialIndex, bool materialDebug);
    static void ApplyShaderElements(const model::ShaderElements& elements, graphics::Material& material,
                                    graphics::Renderer& renderer);

    /// Loads the renderer's block of that slot (the whole renderer's for -1), writes the value when the slot's
    /// material has the property, and gives the block back. With `materialDebug`, the value goes into the renderer's
    /// own copy of the material instead.
    static void UpdateMaterialBlock(graphics::Renderer& targetRenderer, graphics::PropertyBlock& propertyBlock,
                                    std::string_view property, const MaterialValue& value, int materialIndex,
                                    bool materialDebug);
    static void UpdateMaterial(graphics::Material& material, std::string_view property, const MaterialValue& value);

    /// "Texture2D.blackTexture" and "Texture2D.whiteTexture" are the built-in ones; other names are resources of
    /// the app. Null for a name that finds nothing.
    static std::shared_ptr<graphics::Texture> ResolveTexture(std::string_view name);
    /// The current app's.
    static AvatarTextureCache& TextureCache();
};

struct MaterialDefaults {
    /// Adds the cloth values that `elements` lacks: textile, normals, mask, motive and the two colours.
    static void SetClothDefaults(model::ShaderElements& elements);
};

}  // namespace atrium::avatar

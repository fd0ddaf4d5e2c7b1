/*
 * Puts a look's colours, numbers and textures onto meshes by shader property name. ApplyAll walks
 * the element lists and turns their entries into MaterialValues, which go through
 * UpdateMaterialBlock to a renderer or through UpdateMaterial to a material. Both ways end in
 * Write, which picks the setter by the value's type and enters textures in the shared cache.
 * Colours that do not parse and textures that are not found are dropped on the way, so one bad
 * entry leaves the rest of the look in force.
 */
#include "people/avatar/body/MaterialUtil.h"

#include <algorithm>

#include "foundation/model/user/LookRules.h"
#include "people/avatar_api/assets/AssetCache.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"
#include "platform/scene/Resources.h"

namespace atrium::avatar {

using graphics::Material;
using graphics::PropertyBlock;
using graphics::Renderer;
using graphics::Texture;

namespace {

/// False for a kind that is not written.
bool Write(PropertyBlock& block, std::string_view property, const MaterialValue& value) {
    // Materials come through here as well as property blocks, so both follow the same rules about
    // types and null textures.
    if (const auto* number = std::get_if<float>(&value)) {
        block.SetFloat(property, *number);
    } else if (const auto* color = std::get_if<Color>(&value)) {
        block.SetColor(property, *color);
    } else if (const auto* texture = std::get_if<std::shared_ptr<Texture>>(&value)) {
        if (!*texture) {
            Log::Error("Can't apply null texture");
            return false;
        }
        // The cache shares ownership, so a texture given to a material stays alive until it is
        // removed or the cache is disposed of, even if nothing else holds it.
        MaterialUtil::TextureCache().Add(*texture);
        block.SetTexture(property, *texture);
    } else {
        return false;
    }
    return true;
}

template <class Element>
void ApplyEach(const std::vector<Element>& list, const std::function<void(std::string_view, MaterialValue)>& apply) {
    for (const Element& element : list) {
        if constexpr (std::is_same_v<Element, model::ShaderColorElement>) {
            // A string that does not parse as a colour is skipped, and the property keeps what it
            // had.
            if (auto color = Color::Parse(element.c)) apply(element.n, *color);
        } else if constexpr (std::is_same_v<Element, model::ShaderTextureElement>) {
            // A name that finds nothing stops here, before Write would log an error for a null
            // texture.
            if (auto texture = MaterialUtil::ResolveTexture(element.f)) apply(element.n, texture);
        } else {
            apply(element.n, element.f);
        }
    }
}

void ApplyAll(const model::ShaderElements& elements,
              const std::function<void(std::string_view, MaterialValue)>& apply) {
    ApplyEach(elements.shaderColorElements, apply);
    ApplyEach(elements.shaderFloatElements, apply);
    ApplyEach(elements.shaderBoolElements, apply);
    ApplyEach(elements.shaderTextureElements, apply);
}

}  // namespace

bool AvatarTextureCache::Contains(const std::shared_ptr<Texture>& textureValue) const {
    // Compares pointers, not pictures: two separate texture objects with the same content count as
    // two.
    return std::ranges::find(_textureCache, textureValue) != _textureCache.end();
}

void AvatarTextureCache::Add(std::shared_ptr<Texture> textureValue) {
    if (textureValue && !Contains(textureValue)) _textureCache.push_back(std::move(textureValue));
}

void AvatarTextureCache::Remove(const std::shared_ptr<Texture>& textureValue) {
    std::erase(_textureCache, textureValue);
}

void AvatarTextureCache::Dispose() {
    // Gives up the cache's own references only; a texture that is held elsewhere lives on.
    _textureCache.clear();
}

AvatarTextureCache& MaterialUtil::TextureCache() {
    return Slot<AvatarTextureCache>();
}

void MaterialUtil::ApplyShaderElements(const model::ShaderElements& elements, Renderer& renderer,
                                       PropertyBlock& propertyBlock, int materialIndex, bool materialDebug) {
    ApplyAll(elements, [&](std::string_view property, MaterialValue value) {
        UpdateMaterialBlock(renderer, propertyBlock, property, value, materialIndex, materialDebug);
    });
}

void MaterialUtil::ApplyShaderElements(const model::ShaderElements& elements, std::span<const Ref<Renderer>> renderers,
                                       PropertyBlock& propertyBlock, int materialIndex, bool materialDebug) {
    // One block can serve all the renderers: without `materialDebug` it is reloaded from the
    // renderer before each write, so values from one do not carry over to the next.
    for (const Ref<Renderer>& renderer : renderers) {
        if (renderer) ApplyShaderElements(elements, *renderer, propertyBlock, materialIndex, materialDebug);
    }
}

void MaterialUtil::ApplyShaderElements(const model::ShaderElements& elements, Material& material, Renderer&) {
    // Unlike the block path, this one does not ask whether the material has the property, and the
    // renderer plays no part.
    ApplyAll(elements,
             [&](std::string_view property, MaterialValue value) { UpdateMaterial(material, property, value); });
}

void MaterialUtil::UpdateMaterialBlock(Renderer& targetRenderer, PropertyBlock& propertyBlock,
                                       std::string_view property, const MaterialValue& value, int materialIndex,
                                       bool materialDebug) {
    // Starts from the renderer's present block because the whole block is given back below, and
    // values written for earlier elements would be lost otherwise. The caller's block is
    // overwritten even when the property turns out to be missing.
    if (!materialDebug) propertyBlock = targetRenderer.GetPropertyBlock(materialIndex < 0 ? -1 : materialIndex);
    // The whole renderer's block has no material of its own to ask for the property, so material 0
    // answers for it: index -1 uses block -1 and material 0, index 1 uses block 1 and material 1.
    const int slot = std::max(materialIndex, 0);
    const auto material = targetRenderer.SharedMaterial(slot);
    if (!material || !material->HasProperty(property)) return;
    if (materialDebug) {
        Write(targetRenderer.OwnMaterial(slot), property, value);
        return;
    }
    Write(propertyBlock, property, value);
    targetRenderer.SetPropertyBlock(propertyBlock, materialIndex == -1 ? -1 : materialIndex);
}

void MaterialUtil::UpdateMaterial(Material& material, std::string_view property, const MaterialValue& value) {
    Write(material, property, value);
}

std::shared_ptr<Texture> MaterialUtil::ResolveTexture(std::string_view name) {
    // The two built-in names are matched before the resource check, so they do not depend on what
    // it accepts.
    if (name == "Texture2D.blackTexture") return Texture::Black();
    if (name == "Texture2D.whiteTexture") return Texture::White();
    // A peer names it: only the app's own resources answer, never a path.
    if (!model::IsResourceName(name)) return nullptr;
    return avatar_api::AssetCache::LoadResource<Texture>(std::string(name));
}

void MaterialDefaults::SetClothDefaults(model::ShaderElements& elements) {
    using model::ShaderColorElement;
    using model::ShaderTextureElement;
    // The textile and the normals are looked up among the app's resources, while the mask and the
    // motive use a built-in name and need no resource.
    model::SetValue(elements, ShaderTextureElement{"_MapTextile", "Cloth/Textures/ZA_Shirt_Default"}, true);
    model::SetValue(elements, ShaderTextureElement{"_MapNormals", "Cloth/Normals/ZA_T_Shirt_01_Normal"}, true);
    model::SetValue(elements, ShaderTextureElement{"_MapMaske", "Texture2D.blackTexture"}, true);
    model::SetValue(elements, ShaderTextureElement{"_MapMotive", "Texture2D.blackTexture"}, true);
    model::SetValue(elements, ShaderColorElement{"_ColorCloth", "#ffffffff"}, true);
    model::SetValue(elements, ShaderColorElement{"_SecondaryColor", "#ffffffff"}, true);
    model::SetBool(elements, "_SecondaryColorOn", 0, true);
}

}  // namespace atrium::avatar

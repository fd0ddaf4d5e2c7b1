/*
 * Keeps a shader together with the values, keywords, tags and pass switches that a material lays
 * over it. Values are copied from the shader's defaults by `SetShader`, while tags and the queue
 * are looked up in the shader only when the material has none of its own. Most setters just store
 * properties, which makes blending, depth writing and texture tiling ordinary values under agreed
 * names.
 */
#include "platform/graphics/Material.h"

#include <algorithm>

#include "platform/base/Log.h"

namespace atrium::graphics {
namespace {

std::string TilingName(std::string_view texture) {
    return std::string(texture) + "_ST";
}

Vec4 Tiling(const Material& material, std::string_view texture) {
    std::string name = TilingName(texture);
    // The scale is in x and y, the offset in z and w. Unset, the texture is neither scaled nor
    // moved.
    return material.Has(name) ? material.GetVector(name) : Vec4(1, 1, 0, 0);
}

}  // namespace

Material::Material(std::string_view shaderName) {
    SetShader(shaderName);
    name = shaderName;
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, Color color, std::shared_ptr<Texture> texture) {
    auto material = std::make_shared<Material>(shaderName);
    material->SetMainColor(color);
    // Without a texture, the shader's default stays in place.
    if (texture) material->SetMainTexture(std::move(texture));
    return material;
}

void Material::SetShader(std::string_view shaderName) {
    std::shared_ptr<const Shader> next = FindShader(shaderName);
    if (!next) {
        Log::Error("There is no shader named \"{}\"", shaderName);
        next = FindShader(shader::kError);
    }
    PropertyBlock values = next->properties;
    // A value equal to the old default counts as untouched: at an old default of 0.5, a 0.5 takes
    // the new shader's default, while a 0.7 is carried over. In the constructor there are no
    // entries yet, so the null `_shader` isn't read.
    for (const Entry& entry : Entries()) {
        const PropertyValue* oldDefault = _shader->properties.Find(entry.key);
        if (!oldDefault || *oldDefault != entry.value) values.Set(entry.name, entry.value);
    }
    PropertyBlock::operator=(std::move(values));
    // This comes last because the loop compares with the old shader's defaults.
    _shader = std::move(next);
}

Vec2 Material::TextureScale(std::string_view texture) const {
    return Tiling(*this, texture);
}

Vec2 Material::TextureOffset(std::string_view texture) const {
    Vec4 tiling = Tiling(*this, texture);
    return {tiling.z, tiling.w};
}

void Material::SetTextureScale(Vec2 scale, std::string_view texture) {
    // Both halves share one vector, so the offset is read back and written along with the new
    // scale.
    SetVector(TilingName(texture), {scale, TextureOffset(texture)});
}

void Material::SetTextureOffset(Vec2 offset, std::string_view texture) {
    SetVector(TilingName(texture), {TextureScale(texture), offset});
}

void Material::SetKeyword(std::string_view keyword, bool enabled) {
    std::erase(_keywords, keyword);
    // Erasing first prevents duplicates, and inserting in sorted place makes the list independent
    // of the order in which keywords were set. The binary search relies on that sorting.
    if (enabled) _keywords.emplace(std::ranges::lower_bound(_keywords, keyword), keyword);
}

bool Material::HasKeyword(std::string_view keyword) const {
    return std::ranges::find(_keywords, keyword) != _keywords.end();
}

void Material::SetShaderPassEnabled(std::string_view pass, bool enabled) {
    // Only passes that are off are listed, so a name never mentioned counts as on.
    std::erase(_disabledPasses, pass);
    if (!enabled) _disabledPasses.emplace_back(pass);
}

bool Material::GetShaderPassEnabled(std::string_view pass) const {
    return std::ranges::find(_disabledPasses, pass) == _disabledPasses.end();
}

std::string Material::Tag(const std::string& tag) const {
    // The material's tags come first, and even an empty value there hides the shader's.
    for (const auto* tags : {&_tags, &_shader->tags}) {
        if (auto found = tags->find(tag); found != tags->end()) return found->second;
    }
    return {};
}

int Material::Queue() const {
    if (_queue >= 0) return _queue;
    // A shader whose own queue is later than the transparent one keeps it.
    return GetFloat("_Surface") == 1 ? std::max(_shader->queue, queue::kTransparent) : _shader->queue;
}

void Material::SetTransparent(bool transparent) {
    // An alpha of 0.25 gives a quarter of the surface and three quarters of what lies behind; One
    // and Zero simply overwrite.
    SetBlend(transparent ? BlendFactor::SrcAlpha : BlendFactor::One,
             transparent ? BlendFactor::OneMinusSrcAlpha : BlendFactor::Zero);
    SetInt("_ZWrite", !transparent);
    SetInt("_Surface", transparent);
    // This sets the material's own queue in both cases, so the shader's no longer counts until
    // `SetQueue(-1)`.
    _queue = transparent ? queue::kTransparent : queue::kOpaque;
}

void Material::SetBlend(BlendFactor source, BlendFactor destination) {
    SetInt("_SrcBlend", int(source));
    SetInt("_DstBlend", int(destination));
}

}  // namespace atrium::graphics

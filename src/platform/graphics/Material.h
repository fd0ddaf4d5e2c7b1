#pragma once

#include "platform/base/Asset.h"
#include "platform/graphics/Shader.h"

namespace atrium::graphics {

/// A shader and its values, which start at the shader's defaults. Copy it with `Clone`.
class Material : public Asset, public PropertyBlock {
public:
    /// An unknown name logs an error and gives the error shader.
    explicit Material(std::string_view shaderName = shader::kLit);
    static std::shared_ptr<Material> Create(std::string_view shaderName, Color color = kWhite,
                                            std::shared_ptr<Texture> texture = {});
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    const Shader& GetShader() const { return *_shader; }
    const std::shared_ptr<const Shader>& SharedShader() const { return _shader; }
    /// Keeps the values that differ from the old shader's defaults.
    void SetShader(std::string_view shaderName);
    /// Whether the shader declares it; `Has` also finds what was merely set.
    bool HasProperty(std::string_view property) const { return _shader->properties.Has(property); }

    Color MainColor() const { return GetColor(kMainColor); }
    void SetMainColor(Color color) { Set(kMainColor, color); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture(kMainTexture); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { Set(kMainTexture, std::move(texture)); }
    Vec2 TextureScale(std::string_view texture = kMainTexture) const;
    Vec2 TextureOffset(std::string_view texture = kMainTexture) const;
    void SetTextureScale(Vec2 scale, std::string_view texture = kMainTexture);
    void SetTextureOffset(Vec2 offset, std::string_view texture = kMainTexture);

    /// "_ALPHATEST_ON" cuts out below "_Cutoff" in any shader.
    void SetKeyword(std::string_view keyword, bool enabled);
    bool HasKeyword(std::string_view keyword) const;
    const std::vector<std::string>& Keywords() const { return _keywords; }
    /// The material's own, else the shader's, else "".
    std::string Tag(const std::string& tag) const;
    void SetTag(const std::string& tag, std::string value) { _tags[tag] = std::move(value); }

    /// A pass that is off is not drawn: without "DepthOnly" the material stays out of the views that draw only
    /// depth, as those of shadows do. Passes of other names are only kept, for whoever asks.
    void SetShaderPassEnabled(std::string_view pass, bool enabled);
    bool GetShaderPassEnabled(std::string_view pass) const;

    int Queue() const;
    /// -1 goes back to the shader's.
    void SetQueue(int queue) { _queue = queue; }
    /// Sets the blend factors, depth writing and the queue. So does a "_Surface" of 1.
    void SetTransparent(bool transparent);
    void SetBlend(BlendFactor source, BlendFactor destination);
    void SetCull(Cull cull) { SetInt("_Cull", int(cull)); }
    void SetDepthTest(DepthTest test) { SetInt("_ZTest", int(test)); }

private:
    std::shared_ptr<const Shader> _shader;
    std::vector<std::string> _keywords, _disabledPasses;
    std::map<std::string, std::string> _tags;
    int _queue = -1;
};

}  // namespace atrium::graphics

#pragma once

#include "platform/graphics/gl/Gl.h"

namespace atrium::graphics::gl {

/// What a draw needs of its shader. Each is a definition in the GLSL, so that what is not needed costs nothing.
enum Feature : uint32_t {
    kSkinned = 1 << 0,
    kCutout = 1 << 1,
    kClipped = 1 << 2,
    kDepthOnly = 1 << 3,
    kOpaque = 1 << 4,
    kFullScreen = 1 << 5,
    kMainMap = 1 << 6,
    kDetailMaps = 1 << 7,
    kNormalMap = 1 << 8,
    kLightmap = 1 << 9,
    kShadowed = 1 << 10,
    kPointLights = 1 << 11,
    kReflectionCube = 1 << 12,
    /// The main colour and the shader's own numbers come for each part of a packed mesh, from `uLooks`.
    kLooks = 1 << 13,
};

/// How many vec4 the block of looks holds.
inline constexpr size_t kMostLookValues = 1024;
/// Whether a property of a shader is among the numbers that come for each part when drawn with `kLooks`: those of
/// the properties that are not textures or lists, and say nothing of how the draw is made.
bool IsLookValue(const PropertyBlock::Entry& property);

/// The texture units of the renderer's own samplers; those of materials follow.
enum Unit { kShadowUnit, kGlyphUnit, kLightmapUnit, kReflectionUnit, kFirstMaterialUnit };

/// Where values are looked for, in order; some may be null.
using ValueSources = std::array<const PropertyBlock*, 5>;
const PropertyValue* FindValue(const ValueSources& sources, uint64_t key);

/// A linked program and its uniforms. Programs are kept for the process.
class Program {
public:
    /// One that does not compile is logged once, and the error shader stands in.
    static const Program& For(const Material& material, uint32_t features);
    /// Throws `GraphicsError`.
    static const Program& ForKernel(const std::string& source);

    GLuint Id() const { return _id; }
    /// Makes it the current one and sets its uniforms.
    void Use(const ValueSources& sources) const;

    GLint ambient = -1;
    GLint lightmapTiling = -1;
    bool readsGlyphs = false;

private:
    struct Uniform {
        uint64_t key = 0;
        /// For an image, of the value that holds its mip level.
        uint64_t mipKey = 0;
        GLint location = -1;
        GLenum type = 0;
        GLint count = 1;
        GLint unit = 0;
        bool isTiling = false;
    };

    explicit Program(std::initializer_list<std::pair<GLenum, std::string>> stages);
    void _findUniforms();
    static void _setNumbers(const Uniform& uniform, const PropertyValue* value);
    static void _setTexture(const Uniform& uniform, const ValueSources& sources);

    GLuint _id = 0;
    std::vector<Uniform> _uniforms;
};

/// The name of the value that says which level of an image uniform's texture is bound.
inline std::string MipValueName(std::string_view uniform) {
    return std::string(uniform) + "#mip";
}

}  // namespace atrium::graphics::gl

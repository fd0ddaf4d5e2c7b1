#pragma once

#include <map>

#include "platform/graphics/PropertyBlock.h"

namespace atrium::graphics {

/// Lower queues are drawn first; those above `kLastOpaque` from back to front.
namespace queue {
inline constexpr int kBackground = 1000, kOpaque = 2000, kCutout = 2450, kLastOpaque = 2500, kTransparent = 3000,
                     kOverlay = 4000;
}

// The numbers of the float properties that every shader obeys: "_SrcBlend" and "_DstBlend" (One, Zero),
// "_Cull" (Back), "_ZTest" (LessEqual) and "_ZWrite" (1).
enum class BlendFactor {
    Zero,
    One,
    DstColor,
    SrcColor,
    OneMinusDstColor,
    SrcAlpha,
    OneMinusSrcColor,
    DstAlpha,
    OneMinusDstAlpha,
    SrcAlphaSaturate,
    OneMinusSrcAlpha
};
enum class Cull { Off, Front, Back };
enum class DepthTest { Disabled, Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

/// The built-in shaders. All have "_Color" and "_MainTex", and multiply by the mesh's colours.
namespace shader {
/// Also "_Metallic", "_Smoothness", "_MetallicRoughnessMap" (blue and green), "_BumpMap", "_BumpScale",
/// "_EmissionColor", "_EmissionMap" and "_Cutoff".
inline constexpr std::string_view kLit = "Lit", kLitTransparent = "Lit/Transparent", kLitCutout = "Lit/Cutout";
inline constexpr std::string_view kUnlit = "Unlit", kUnlitTransparent = "Unlit/Transparent",
                                  kUnlitCutout = "Unlit/Cutout", kAdditive = "Unlit/Additive";
/// Also "_OutlineColor" and "_OutlineWidth" (0 to 1).
inline constexpr std::string_view kText = "Text";
/// "_ZenithColor", "_HorizonColor", "_GroundColor" and "_Clouds"; and "_Tex" with "_Exposure".
inline constexpr std::string_view kSky = "Skybox/Gradient", kCubemapSky = "Skybox/Cubemap";
inline constexpr std::string_view kError = "Error";
/// For blits out of a video frame: "_Offset" and "_Scale" (in xy) give the rectangle that is copied.
inline constexpr std::string_view kVideoClampBlit = "Hidden/VideoClampBlit";
}  // namespace shader

/// A look, as snippets of GLSL ES 3.1 on the renderer's own code; `shaders/Common.glsl` lists what they can use.
///
///     RegisterShader({.name = "Pulse", .properties = {{"_Speed", 2.f}},
///                     .surface = "void Shade(inout Surface s) { s.emission = s.albedo * sin(uTime * _Speed); }"});
struct Shader {
    std::string name;
    bool isLit = true;
    /// Blends by alpha, writes no depth and is drawn in the transparent queue.
    bool isTransparent = false;
    /// With their defaults, besides "_Color" and "_MainTex" (and a lit shader's own). Each is declared as a uniform;
    /// a texture comes with its scale and offset as `vec4 <name>_ST`. A snippet declares the globals it reads itself.
    PropertyBlock properties;
    /// Optional: `void Displace(inout Vertex v)`, in the mesh's space, before skinning.
    std::string vertex;
    /// Optional: the texture that `vertex` takes its offsets from. While it is the black one, the vertices stay where
    /// they are, and their depth is cast as plainly as that of a shader without vertex code.
    std::string displacedBy;
    /// Whether `vertex` does no more than add to each position the texel of `displacedBy` that the vertex's third UV
    /// set finds (at `ivec2(uv3 * vec2(textureSize))`), for a texture of floats. Things that need draws of their own
    /// are then drawn together, with the offsets applied as their vertices are copied.
    bool offsetsAtThirdUv = false;
    /// Optional: `void Shade(inout Surface s)`, which finds the standard values filled in. Keywords are defined.
    std::string surface;
    /// -1 for the one that suits it.
    int queue = -1;
    std::map<std::string, std::string> tags;
    /// Set by registering. Shaders with the same one share their compiled programs.
    uint64_t fingerprint = 0;
};

/// For the current app. Registering a name again replaces it.
void RegisterShader(Shader shader);
/// Null when there is none. Besides those above, these are built in: "Standard", "Unlit/Color", "Unlit/Texture",
/// "Unlit/TransparentColor", "Unlit/TransparentTexture" and "Mobile/Unlit (Supports Lightmap)".
std::shared_ptr<const Shader> FindShader(std::string_view name);

}  // namespace atrium::graphics

/*
 * Supplies the light estimation with its built-in shaders. The GLSL sources are embedded as bytes
 * at build time, joined to a common opening part and wrapped as compute shaders, while the
 * preview's surface is plain text registered by name.
 */
#include "foundation/rendering/lighting/LightEstimation.h"
#include "platform/graphics/Shader.h"

namespace atrium::rendering {
namespace {

// Put in front of every kernel's source by Compute. Embedded bytes have no terminating zero, so
// they must be passed on with their length.
constexpr unsigned char kDirections[] = {
#embed "shaders/Directions.glsl"
};
constexpr unsigned char kAccumulateLatLong[] = {
#embed "shaders/AccumulateLatLong.glsl"
};
constexpr unsigned char kNormalize[] = {
#embed "shaders/Normalize.glsl"
};
constexpr unsigned char kWeightedDownsampleNormalized[] = {
#embed "shaders/WeightedDownsampleNormalized.glsl"
};
constexpr unsigned char kFillGaps[] = {
#embed "shaders/FillGaps.glsl"
};
constexpr unsigned char kAtlasToCubemap[] = {
#embed "shaders/AtlasToCubemap.glsl"
};
constexpr unsigned char kPrefilterGGX[] = {
#embed "shaders/PrefilterGGX.glsl"
};
constexpr unsigned char kFindDominantLight[] = {
#embed "shaders/FindDominantLight.glsl"
};
constexpr unsigned char kProjectCubemapToSH[] = {
#embed "shaders/ProjectCubemapToSH.glsl"
};

// With a = (x, y, z, 1), b is (xy, yz, z², zx), which fixes the component order of the vectors
// that ShaderVectors builds. For the normal (0, 1, 0), b is zero and red comes to _SHAr.y +
// _SHAr.w - _SHC.r, before exposure.
constexpr const char* kPreviewSurface = R"(
uniform vec4 _SHAr, _SHAg, _SHAb, _SHBr, _SHBg, _SHBb, _SHC;
void Shade(inout Surface s) {
    vec4 a = vec4(normalize(vNormal), 1.0), b = a.xyzz * a.yzzx;
    s.albedo = vec3(dot(_SHAr, a) + dot(_SHBr, b), dot(_SHAg, a) + dot(_SHBg, b), dot(_SHAb, a) + dot(_SHBb, b));
    s.albedo = (s.albedo + _SHC.rgb * (a.x * a.x - a.y * a.y)) * _Exposure;
})";

// The shader is named after its first kernel, so the list must not be empty.
std::shared_ptr<graphics::ComputeShader> Compute(std::initializer_list<std::pair<const char*, ByteView>> kernels) {
    auto shader = std::make_shared<graphics::ComputeShader>();
    shader->name = kernels.begin()->first;
    for (auto [name, source] : kernels) shader->kernels[name] = std::string(AsText(kDirections)).append(AsText(source));
    return shader;
}

}  // namespace

void LightEstimation::UseBuiltInShaders() {
    accumulateCS = Compute({{"AccumulateLatLong", kAccumulateLatLong}});
    normalizeCS = Compute({{"Normalize", kNormalize}});
    downsampleCS = Compute({{"WeightedDownsampleNormalized", kWeightedDownsampleNormalized}, {"FillGaps", kFillGaps}});
    atlasToCubeCS = Compute({{"AtlasToCubemap", kAtlasToCubemap}});
    prefilterCS = Compute({{"PrefilterGGX", kPrefilterGGX}});
    findDominantLightCS = Compute({{"FindDominantLight", kFindDominantLight}});
    projectToSHCS = Compute({{"ProjectCubemapToSH", kProjectCubemapToSH}});
    // Unlit, because the surface works out its light itself from the seven vectors.
    graphics::RegisterShader(
        {.name = kPreviewShader, .isLit = false, .properties = {{"_Exposure", 1.f}}, .surface = kPreviewSurface});
}

}  // namespace atrium::rendering

/*
 * Holds the GPU work of the light estimation. Camera frames are added to a sum and a weight atlas;
 * a pass turns these into a normalized atlas with a blurred pyramid, then into a cubemap with a
 * blur for each level, and last reads light samples and ambient coefficients back from that
 * cubemap. The stages pass their results on through the textures in `_resources`, so their order
 * matters. The two read-backs are tasks that finish in some later frame and must check again what
 * still exists.
 */
#include <cstring>

#include "foundation/rendering/lighting/LightEstimation.h"
#include "platform/graphics/Rendering.h"

namespace atrium::rendering {

using namespace graphics;

namespace {

// The kernels' group sizes.
constexpr int kTexelGroup = 8, kLightGroup = 32, kSHGroup = 64;
constexpr int kFaces = 6;

int GroupsFor(int count, int groupSize) {
    // Rounds up, so that a remainder gets a group of its own: 1024 texels in groups of 8 need 128,
    // and 1025 need 129.
    return (count + groupSize - 1) / groupSize;
}
Vec4 SizeOf(const Texture& texture) {
    return {texture.Width(), texture.Height(), 0, 0};
}

void DispatchOver(ComputeShader& shader, std::string_view kernel, Vec4 size, int layers = 1) {
    shader.Dispatch(kernel, GroupsFor(int(size.x), kTexelGroup), GroupsFor(int(size.y), kTexelGroup), layers);
}

void SetRows(ComputeShader& shader, const std::string& prefix, const Mat4& matrix) {
    // Matrices are stored by column, so the transposed one is indexed to get rows. With prefix
    // `_R` they go to `_R0`, `_R1` and `_R2`; the fourth component carries the translation, if
    // there is one.
    for (int row = 0; row < 3; ++row) shader.SetVector(prefix + std::to_string(row), glm::transpose(matrix)[row]);
}

/// The roughness that a lit surface reads at a level, by the usual `level = 6 r (1.7 - 0.7 r)`.
float RoughnessOfMip(int mip) {
    // The formula solved for r: level 0 gives 0, level 3 about 0.34, level 6 gives (1.7 - 0.3) /
    // 1.4 = 1. Beyond 6 the root would soon be of a negative number, hence the bound.
    return (1.7f - std::sqrt(2.89f - 2.8f * float(std::min(mip, 6)) / 6)) / 1.4f;
}

/// True when it had to be made anew.
bool Fit(std::shared_ptr<ComputeBuffer>& buffer, int count, int stride) {
    if (buffer && buffer->Count() == count) return false;
    // The first buffer is made here too, but reported as false, because there was none to replace.
    // Only the count is compared, so a buffer must always be used with the same stride.
    return std::exchange(buffer, std::make_shared<ComputeBuffer>(count, stride)) != nullptr;
}

template <class T>
Task<std::optional<std::vector<T>>> ReadBackAs(std::shared_ptr<ComputeBuffer> buffer) {
    // The buffer is passed by value, so the task keeps it alive even if Fit puts another in its
    // place during the wait. A GPU error becomes an empty optional, which callers can tell from a
    // result without items.
    try {
        Bytes bytes = co_await buffer->ReadLater();
        std::vector<T> items(bytes.size() / sizeof(T));
        // The bytes are taken as they are, so `T` must be laid out just as the kernel writes it. A
        // last incomplete item is dropped by the division above.
        if (!items.empty()) std::memcpy(static_cast<void*>(items.data()), bytes.data(), items.size() * sizeof(T));
        co_return items;
    } catch (const GraphicsError&) {
        co_return std::nullopt;
    }
}

}  // namespace

void LightEstimation::_accumulate() {
    if (!accumulateCS) return;
    const CameraIntrinsics& lens = _provider->Intrinsics();
    Mat4 camera = _provider->CameraTransform();
    // Grows with the brightness adapted to, but never falls below 1: strength 3 gives 3 at an
    // adaptation of 0.2, and 1 while the adaptation is still 0.
    _appliedHdrExpansionStrength = std::max(1.f, hdrExpansionStrength * _adaptationLuminance * 5);

    ComputeShader& shader = *accumulateCS;
    shader.SetTexture("_CamTex", _provider->CurrentFrame());
    for (const char* name : {"_AtlasSum", "_AtlasSumBefore"}) shader.SetTexture(name, _resources->atlasSum);
    shader.SetTexture("_AtlasWeight", _resources->atlasWeight);
    shader.SetVector("_Intrinsics", {lens.fx, lens.fy, lens.cx, lens.cy});
    shader.SetVector("_CamSize", {lens.width, lens.height, 0, 0});
    // Rebuilt from the camera's third and second columns, which leaves a pure rotation. The
    // camera's position is not handed to the kernel.
    SetRows(shader, "_R", glm::mat4_cast(LookRotation(camera[2], camera[1])));
    shader.SetVector("_AtlasSize", SizeOf(*_resources->atlasSum));
    shader.SetFloat("_Blend", atlasBlend);
    // Given as a cosine, which can be compared with a dot product directly; 85 degrees is about
    // 0.087.
    shader.SetFloat("_MaxConeCos", std::cos(maxConeDegrees * kDegToRad));
    shader.SetFloat("_HDRExpansionStrength", _appliedHdrExpansionStrength);
    // Follows the adaptation between fixed bounds: with 0.7, an adaptation of 0 gives 0.05, 0.2
    // gives 0.154 and 1 gives 0.7.
    shader.SetFloat("_HDRExpansionThreshold",
                    Clamp(hdrExpansionThreshold * _adaptationLuminance * 1.1f, 0.05f, hdrExpansionThreshold));
    shader.SetFloat("_MaxHDRValue", maxHDRValue);
    shader.SetFloat("_MaxAtlasWeight", 4 * confidenceThreshold);
    DispatchOver(shader, "AccumulateLatLong", SizeOf(*_resources->atlasSum));
}

void LightEstimation::_normalize() {
    if (!normalizeCS) return;
    // _buildPyramid runs after this, so the base holds what the previous pass made; in the first
    // pass after a start it is still black.
    const Target& base = _resources->pyramidBaseFilled;
    if (useBlurredBase && Time::Frame() % 60 == 0) {
        if (base)
            Log::Info("NormalizeAndDecay: Using blurred base ({}×{}), threshold={}", base->Width(), base->Height(),
                      confidenceThreshold);
        if (!base) Log::Warning("NormalizeAndDecay: useBlurredBase=true but _pyramidBaseFilled is null!");
    }

    ComputeShader& shader = *normalizeCS;
    for (const char* name : {"_AtlasSum", "_AtlasSumBefore"}) shader.SetTexture(name, _resources->atlasSum);
    shader.SetTexture("_AtlasWeight", _resources->atlasWeight);
    shader.SetTexture("_AtlasOut", _resources->atlasOut);
    shader.SetTexture("_AtlasBlurredBase", base);
    // The base exists only if the option was on at the start, so the option alone is not enough to
    // use it.
    shader.SetInt("_UseBlurredBase", useBlurredBase && base);
    shader.SetFloat("_Decay", atlasDecay);
    shader.SetFloat("_ConfidenceThreshold", confidenceThreshold);
    DispatchOver(shader, "Normalize", SizeOf(*_resources->atlasOut));
    if (skyboxMaterial) skyboxMaterial->SetTexture("_Tex", _resources->cubemap);
}

void LightEstimation::_buildPyramid() {
    if (!useBlurredBase || !downsampleCS || _resources->pyramidOut.empty()) return;
    downsampleCS->SetTexture("_SrcAtlasWeight", _resources->atlasWeight);
    // Each level is made from the one before: the atlas feeds the first, the first feeds the
    // second, and so on. The exchange hands out the old source and remembers this level for the
    // next round.
    for (Target source = _resources->atlasOut; const Target& level : _resources->pyramidOut) {
        downsampleCS->SetTexture("_SrcAtlasOut", std::exchange(source, level));
        downsampleCS->SetTexture("_DstAtlasOut", level);
        DispatchOver(*downsampleCS, "WeightedDownsampleNormalized", SizeOf(*level));
    }
    // Comes after the loop, because it writes into one of the levels, from which the smaller ones
    // have been made by now.
    _fillGaps();
}

void LightEstimation::_fillGaps() {
    if (!downsampleCS->HasKernel("FillGaps"))
        return Log::Error("FillPyramidBaseGaps: Could not find FillGaps kernel in downsample compute shader!");
    const Target &base = _resources->pyramidBase, &filled = _resources->pyramidBaseFilled;
    downsampleCS->SetTexture("_GapFillSrc", base);
    downsampleCS->SetTexture("_GapFillDst", filled);
    // A base 128 texels wide is searched 16 texels around; narrow ones still get 2.
    downsampleCS->SetInt("_SearchRadius", std::max(base->Width() / 8, 2));
    DispatchOver(*downsampleCS, "FillGaps", SizeOf(*filled));
    // The first result becomes the source of a second run, which can thus fill from texels that
    // the first one filled. The copy needs both textures to be of one size, as _createTextures
    // makes them.
    CopyTexture(*filled, 0, 0, *base, 0, 0);
    DispatchOver(*downsampleCS, "FillGaps", SizeOf(*filled));
}

void LightEstimation::_buildCubemap() {
    if (!atlasToCubeCS) return;
    ComputeShader& shader = *atlasToCubeCS;
    shader.SetTexture("_AtlasOut", _resources->atlasOut);
    shader.SetTexture("_CubeOut", _resources->cubeArray);
    shader.SetVector("_CubeSize", SizeOf(*_resources->cubeArray));
    shader.SetVector("_AtlasSize", SizeOf(*_resources->atlasOut));
    SetRows(shader, "_RotationRow", _provider->ReferenceTransform());
    // One layer of groups for each face; at a size of 512 that is 64×64×6 groups.
    DispatchOver(shader, "AtlasToCubemap", SizeOf(*_resources->cubeArray), kFaces);
    for (int face = 0; face < kFaces; ++face)
        CopyTexture(*_resources->cubeArray, face, 0, *_resources->cubemap, face, 0);
    // Only level 0 was copied. The other levels must be made from it now, since _prefilter takes
    // them as its source.
    GenerateMipmaps(*_resources->cubemap);
}

void LightEstimation::_prefilter() {
    if (!prefilterCS) return;
    Texture& cubemap = *_resources->cubemap;
    const int mips = std::min(_srcCubeMipCount, cubemap.MipCount());
    for (int mip = 0; mip < mips; ++mip) {
        // The loop below overwrites the cubemap's levels, so it has to read from a copy that stays
        // unchanged.
        for (int face = 0; face < kFaces; ++face) CopyTexture(cubemap, face, mip, *_resources->srcCubeCopy, face, mip);
    }

    ComputeShader& shader = *prefilterCS;
    shader.SetTexture("_SrcCube", _resources->srcCubeCopy);
    shader.SetInt("_SampleCount", specularSampleCount);
    shader.SetFloat("_MaxLOD", float(_srcCubeMipCount - 1));
    // Level 0 is left as it is: its roughness is 0, a plain mirror image.
    for (int mip = 1; mip < mips; ++mip) {
        Vec4 size(std::max(1, cubemap.Width() >> mip));
        shader.SetVector("_DstSize", size);
        shader.SetFloat("_Roughness", RoughnessOfMip(mip));
        shader.SetImage("_DstArray", _resources->prefilterArray, mip);
        for (int face = 0; face < kFaces; ++face) {
            shader.SetInt("_FaceIndex", face);
            DispatchOver(shader, "PrefilterGGX", size);
            // The result takes the place of the plain mipmap, level by level and face by face.
            CopyTexture(*_resources->prefilterArray, face, mip, cubemap, face, mip);
        }
    }
}

Task<> LightEstimation::_findDominantLight() {
    // Without a light to steer, the samples would have no use, so the GPU is spared the work.
    if (!findDominantLightCS || !directionalLight) co_return;
    if (Fit(_resources->lightSamples, lightSampleCount, sizeof(LightSample)))
        Log::Info("LightEstimation: Recreated light samples buffer with {} samples", lightSampleCount);
    ComputeShader& shader = *findDominantLightCS;
    shader.SetTexture("_SourceCube", _resources->cubemap);
    shader.SetBuffer("_Results", _resources->lightSamples);
    shader.SetInt("_SampleCount", lightSampleCount);
    shader.SetFloat("_SampleMipLevel", float(lightDetectionMipLevel));
    shader.SetInt("_UpperHemisphereOnly", upperHemisphereOnly);
    shader.Dispatch("FindDominantLight", GroupsFor(lightSampleCount, kLightGroup));

    auto samples = co_await ReadBackAs<LightSample>(_resources->lightSamples);
    if (!samples) co_return Log::Warning("LightEstimation: GPU readback error for light samples");
    // The component may have stopped and the light may have gone during the wait, so both are
    // looked at again.
    if (_resources && !samples->empty() && directionalLight) _onLightSamples(std::move(*samples));
}

Task<> LightEstimation::_projectToSH() {
    if (!projectToSHCS && useSHAmbient) Log::Warning("LightEstimation: ProjectToSHCS compute shader not assigned!");
    if (!projectToSHCS) co_return;
    if (!useSHAmbient) co_return Log::Info("LightEstimation: Skipping SH projection (useSHAmbient=false)");

    // The kernel's output is kept apart by group: 1024 samples make 16 groups, and with 27 floats
    // for each the buffer holds 432.
    int groups = GroupsFor(shSampleCount, kSHGroup);
    Fit(_resources->shCoefficients, groups * 27, sizeof(float));
    ComputeShader& shader = *projectToSHCS;
    shader.SetTexture("_SourceCube", _resources->cubemap);
    shader.SetBuffer("_SHCoefficients", _resources->shCoefficients);
    shader.SetInt("_SampleCount", shSampleCount);
    shader.SetInt("_ThreadGroupCount", groups);
    shader.SetFloat("_SampleMipLevel", float(shSampleMipLevel));
    shader.SetFloat("_MaxSampleValue", maxHDRValue);
    shader.Dispatch("ProjectCubemapToSH", groups);

    auto blocks = co_await ReadBackAs<float>(_resources->shCoefficients);
    if (!blocks) co_return Log::Warning("LightEstimation: GPU readback error for SH coefficients");
    // The blocks go on as they came, one after another; the receiver has to bring them together.
    if (_resources) _onCoefficients(*blocks);
}

}  // namespace atrium::rendering

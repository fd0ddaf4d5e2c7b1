#pragma once

#include "foundation/rendering/lighting/WebcamProviders.h"
#include "platform/graphics/ComputeShader.h"
#include "platform/graphics/Lighting.h"
#include "platform/graphics/Renderer.h"

namespace atrium::rendering {

/// Lights the scene with the light of the user's real room. The headset's camera is gathered into an atlas, from which
/// come, every few seconds, the reflections, the ambient light and the sun. The baked lighting is set aside meanwhile.
/// It runs only on the Experimental branch and on headsets that have such a camera.
class LightEstimation : public scene::Component {
public:
    using Shader = std::shared_ptr<graphics::ComputeShader>;

    float atlasUpdateInterval = 0.5f, pipelineUpdateInterval = 3;
    int cameraWidth = 640, cameraHeight = 480, cameraFPS = 30;

    // The atlas.
    int atlasWidth = 1024, atlasHeight = 512;
    float atlasBlend = 0.35f, atlasDecay = 0.995f, maxConeDegrees = 85, confidenceThreshold = 5;
    float hdrExpansionStrength = 3, hdrExpansionThreshold = 0.7f, maxHDRValue = 10;
    /// Fills what the camera has not seen from its surroundings.
    bool useBlurredBase = true;
    /// Hands the atlas to the next start, instead of beginning in the dark.
    bool persistantLighting = false;
    /// Optional: shows the atlas.
    std::shared_ptr<graphics::Material> testMaterial;

    // Reflections. The probe and the material are made when they are not set.
    int cubemapResolution = 512, specularSampleCount = 64;
    Ref<graphics::ReflectionProbe> reflectionProbe;
    std::shared_ptr<graphics::Material> skyboxMaterial;

    // The sun.
    Ref<graphics::Light> directionalLight;
    int lightDetectionMipLevel = 1, lightSampleCount = 16;
    bool upperHemisphereOnly = true, debugLightDetection = false;
    /// Kept for the scenes that set them; this app has no editor view to draw the samples in, nor a forced write.
    bool debugForceWrite = false, debugDrawGizmos = true, debugDrawAllSamples = false;

    // The ambient light.
    int shSampleCount = 1024, shSampleMipLevel = 0;
    float ambientBrightness = 1, shPreviewExposure = 1;
    bool useSHAmbient = true, showSHPreview = true;

    /// A stage without its shader is skipped.
    Shader accumulateCS, normalizeCS, downsampleCS, atlasToCubeCS, prefilterCS, findDominantLightCS, projectToSHCS;
    void UseBuiltInShaders();

private:
    using Target = std::shared_ptr<graphics::RenderTexture>;
    enum class PipelineState { Idle, NormalizePyramid, BuildCubemap, UpdateLighting };

    struct LightSample {
        Vec3 direction, color;
        float luminance;
    };
    struct AtlasCache {
        Target atlasSum, atlasWeight, atlasOut;
    };
    /// All that is made at the start and released at the stop.
    struct Resources : AtlasCache {
        std::vector<Target> pyramidOut;
        Target pyramidBase, pyramidBaseFilled, cubeArray, prefilterArray, cubemap, srcCubeCopy;
        std::shared_ptr<graphics::ComputeBuffer> lightSamples, shCoefficients;
        Ref<graphics::MeshRenderer> preview;
        graphics::Lighting originalLighting;
        std::vector<Ref<graphics::ReflectionProbe>> originalProbes;
    };

    static constexpr const char* kPreviewShader = "Hidden/SHPreviewSimple";

    // LightEstimation.cpp: starting, stopping and the pace.
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;
    Task<> _start();
    void _createTextures();
    void _createPreview();
    void _takeOverLighting();
    /// The last stage of a pass: the probe, the test material and the environment take the new result.
    void _updateLighting();

    // LightEstimationPasses.cpp: the work on the GPU.
    void _accumulate();
    void _normalize();
    void _buildPyramid();
    void _fillGaps();
    void _buildCubemap();
    void _prefilter();
    Task<> _findDominantLight();
    Task<> _projectToSH();

    // LightEstimationResults.cpp: what comes back.
    void _onLightSamples(std::vector<LightSample> samples);
    void _logLightSamples(float ratio);
    void _onCoefficients(const std::vector<float>& blocks);
    void _setAmbient(const graphics::SphericalHarmonics& ambient) const;
    void _refreshPreview();

    Ref<IWebcamProvider> _provider;
    std::optional<Resources> _resources;
    Task<> _starting, _opening;
    std::array<Task<>, 2> _readBacks;
    PipelineState _pipelineState = PipelineState::Idle;
    double _nextAtlasUpdate = 0, _nextPipelineUpdate = 0;
    /// The last light samples, in the order that the GPU wrote them.
    std::vector<LightSample> _cachedSamples;
    int _cachedBrightestIdx = -1;
    bool _hasStrongLightSource = false;
    graphics::SphericalHarmonics _ambientSH{};
    int _srcCubeMipCount = 0;
    float _averageLuminance = 0, _adaptationLuminance = 0, _appliedHdrExpansionStrength = 1;
};

}  // namespace atrium::rendering

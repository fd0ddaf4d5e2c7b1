/*
 * Runs the life cycle and the pace of lighting a scene from a headset camera. Starting is a task
 * that checks the device, opens the camera, saves the present lighting, makes the textures and
 * only then takes the lighting over. After that each update may add a camera frame to the atlas
 * and may carry a pass one stage further. Disabling cancels the tasks and puts the saved lighting
 * back. `_resources` is set only between those two points, and so tells the rest whether there is
 * anything to work on or to restore.
 */
#include "foundation/rendering/lighting/LightEstimation.h"

#include <cmath>

#include "foundation/core/device/DeviceInfo.h"
#include "foundation/model/config/AppConfig.h"
#include "platform/base/Text.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/Shapes.h"
#include "platform/scene/Scenes.h"

namespace atrium::rendering {

using namespace graphics;

namespace {

// The base is an index into the pyramid, whose first entry is already halved: index 2 of a
// 1024×512 atlas is 128×64.
constexpr int kPyramidLevels = 6, kBaseLevel = 2;
constexpr float kStartingAmbient = 0.05f;

std::shared_ptr<RenderTexture> MakeAtlas(int width, int height, PixelFormat format = PixelFormat::RgbaHalf) {
    // Small atlases shifted down by several levels would reach zero, hence the lower bound of 1.
    auto atlas = std::make_shared<RenderTexture>(std::max(width, 1), std::max(height, 1), format);
    atlas->wrap = Wrap::Repeat;
    Fill(*atlas, kBlack);
    return atlas;
}

std::shared_ptr<RenderTexture> MakeFaces(int size, TextureShape shape) {
    return std::make_shared<RenderTexture>(TextureLayout{size, size, PixelFormat::RgbaHalf, true, shape, 6});
}

}  // namespace

void LightEstimation::OnEnable() {
    // Kept so that OnDisable can cancel a start that is still waiting for the camera.
    _starting = _start();
}

Task<> LightEstimation::_start() {
    if (model::AppConfig::DevelopmentBranch() != model::DevelopmentBranchEnum::Experimental)
        co_return SetEnabled(false);
    std::string device = EnumName(core::DeviceInfo::DeviceModel());
    if (core::DeviceInfo::DeviceManufacturer() != core::ManufacturerEnum::Meta ||
        !ContainsIgnoringCase(device, "quest_3")) {
        Log::Info("LightEstimation: Disabled - unsupported device '{}'", device);
        co_return SetEnabled(false);
    }

    Log::Info("LightEstimation: Using MetaWebcamProvider for Quest platform");
    _provider = GetNode().GetOrAdd<MetaWebcamProvider>();
    // Not a step of this object, so it would go on by itself if this start were cancelled.
    _opening = _provider->Initialize(cameraWidth, cameraHeight, cameraFPS);
    co_await _opening;
    if (!_provider->IsRunning()) {
        Log::Error("LightEstimation: Failed to start webcam provider");
        co_return SetEnabled(false);
    }

    // Must be saved before _takeOverLighting changes it. From here on OnDisable has something to
    // restore.
    _resources =
        Resources{.originalLighting = Lighting::Current(), .originalProbes = scene::FindAll<ReflectionProbe>()};
    // OnDisable enables every probe in this list, so those that were off already must not be in
    // it, nor the component's own.
    std::erase_if(_resources->originalProbes,
                  [&](const auto& probe) { return probe == reflectionProbe || !probe->IsEnabled(); });
    _resources->lightSamples = std::make_shared<ComputeBuffer>(lightSampleCount, int(sizeof(LightSample)));
    if (showSHPreview) _createPreview();
    _createTextures();
    _takeOverLighting();
    // A stop may have come in the middle of a pass, so the state is set back before the first one.
    _pipelineState = PipelineState::Idle;
    // The first pass waits a full interval too, which lets the atlas gather light: with 0.5 and 3
    // seconds, up to six camera frames.
    _nextAtlasUpdate = Time::Now() + atlasUpdateInterval;
    _nextPipelineUpdate = Time::Now() + pipelineUpdateInterval;
}

void LightEstimation::_createPreview() {
    scene::Node& sphere = scene::Node::Create("SH Preview Sphere");
    sphere.SetPosition({0, 2, 0});
    sphere.SetLocalScale(Vec3(0.5f));
    auto& preview = sphere.Add<MeshRenderer>();
    preview.mesh = shapes::Sphere();
    preview.usesLightProbes = false;
    // Stored before the shader is looked up, so that OnDisable destroys the sphere even when the
    // shader is not found.
    _resources->preview = preview;
    if (!FindShader(kPreviewShader)) return Log::Error("LightEstimation: Could not find SHPreviewSimple shader!");

    preview.SetMaterial(Material::Create(kPreviewShader));
    preview.SharedMaterial()->SetFloat("_Exposure", shPreviewExposure);
    Log::Info("LightEstimation: Created SH preview sphere at {}", FormatVector(sphere.Position()));
    Log::Info("  Material shader: {}", kPreviewShader);
    Log::Info("  Sphere active: {}, Renderer enabled: {}", FormatBool(sphere.IsActive()),
              FormatBool(preview.IsEnabled()));
    Log::Info("  Light probe usage: {}", "Off");
}

void LightEstimation::_createTextures() {
    Resources& made = *_resources;
    // Refers to the base part of the resources, so the assignments below replace the three atlases
    // and nothing else.
    AtlasCache& atlases = made;
    // Atlases that are taken over keep the size they were made with, even if the width and height
    // fields have changed since.
    if (persistantLighting && Slot<AtlasCache>().atlasOut) {
        atlases = Slot<AtlasCache>();
    } else {
        // The weight in whole floats: a kernel can store no image of one half-float channel.
        atlases = {MakeAtlas(atlasWidth, atlasHeight), MakeAtlas(atlasWidth, atlasHeight, PixelFormat::RedFloat),
                   MakeAtlas(atlasWidth, atlasHeight)};
    }
    if (testMaterial) testMaterial->SetMainTexture(made.atlasOut);

    if (useBlurredBase) {
        // For 1024×512 the levels run from 512×256 down to 16×8.
        for (int level = 1; level <= kPyramidLevels; ++level)
            made.pyramidOut.push_back(MakeAtlas(atlasWidth >> level, atlasHeight >> level));
        made.pyramidBase = made.pyramidOut[kBaseLevel];
        made.pyramidBaseFilled = MakeAtlas(made.pyramidBase->Width(), made.pyramidBase->Height());
        if (made.pyramidBase->Width() < 32 || atlasWidth < 512) {
            Log::Warning(
                "LightEstimation: Atlas resolution ({}×{}) may be too low for high-quality fills. Consider increasing "
                "to 512×256 or 1024×512 for better gradients. Current base level is only {}×{}.",
                atlasWidth, atlasHeight, made.pyramidBase->Width(), made.pyramidBase->Height());
        }
    }
    // The number of levels down to a single texel: 512 gives 9 + 1 = 10, and 300 gives 8 + 1 = 9.
    // The bound of 1 keeps the logarithm from meeting zero.
    _srcCubeMipCount = int(std::floor(std::log2(float(std::max(cubemapResolution, 1))))) + 1;
    // Kernels write the faces as layers of these arrays; the passes then copy them into the cubes.
    for (Target* array : {&made.cubeArray, &made.prefilterArray})
        *array = MakeFaces(cubemapResolution, TextureShape::Array);
    for (Target* cube : {&made.cubemap, &made.srcCubeCopy}) *cube = MakeFaces(cubemapResolution, TextureShape::Cube);
}

void LightEstimation::_takeOverLighting() {
    for (const auto& probe : _resources->originalProbes) probe->SetEnabled(false);
    // A probe or material made here stays in its field, so the next start uses it again.
    if (!reflectionProbe) reflectionProbe = scene::Node::Create("Dynamic Reflection Probe").Add<ReflectionProbe>();
    reflectionProbe->cubemap = _resources->cubemap;
    reflectionProbe->SetEnabled(true);
    if (!skyboxMaterial) skyboxMaterial = Material::Create(shader::kCubemapSky);
    skyboxMaterial->SetTexture("_Tex", _resources->cubemap);

    Lighting& lighting = Lighting::Current();
    lighting.lightmaps.clear();
    lighting.lightProbes.clear();
    lighting.reflection = _resources->cubemap;
    // A dim, even light holds until the first coefficients have come back from the GPU.
    if (useSHAmbient) return _setAmbient({{Vec3(kStartingAmbient)}});
    lighting.ambientProbe.reset();
    Log::Info("LightEstimation: The ambient light is derived from the skybox");
}

void LightEstimation::OnUpdate() {
    if (!_provider || !_provider->IsRunning()) return;
    if (!_resources || !_resources->lightSamples || !_resources->atlasSum || !_resources->atlasWeight ||
        !_resources->atlasOut)
        return Log::Warning("LightEstimation: Resources not yet initialized, skipping update");

    // When the time has come but the camera has no new frame, the update stays due and is tried
    // again in the next frame.
    if (Time::Now() >= _nextAtlasUpdate && _provider->DidUpdateThisFrame()) {
        _nextAtlasUpdate = Time::Now() + atlasUpdateInterval;
        _accumulate();
    }
    // A pass never starts while another is under way. The new state is handled by the switch below
    // in this same frame, so a pass takes three updates: atlas, cubemap, lighting.
    if (Time::Now() >= _nextPipelineUpdate && _pipelineState == PipelineState::Idle) {
        _nextPipelineUpdate = Time::Now() + pipelineUpdateInterval;
        _pipelineState = PipelineState::NormalizePyramid;
    }

    // One stage a frame, so that no frame pays for the whole pass.
    switch (_pipelineState) {
        case PipelineState::Idle: break;
        case PipelineState::NormalizePyramid:
            // Each stage names its successor before it does its work, so an early return inside
            // the work cannot hold the pass up.
            _pipelineState = PipelineState::BuildCubemap;
            _normalize();
            _buildPyramid();
            break;
        case PipelineState::BuildCubemap:
            _pipelineState = PipelineState::UpdateLighting;
            _buildCubemap();
            _prefilter();
            break;
        case PipelineState::UpdateLighting:
            _pipelineState = PipelineState::Idle;
            // Both results arrive later, through the tasks; they are kept so that OnDisable can
            // cancel them.
            _readBacks = {_findDominantLight(), _projectToSH()};
            _updateLighting();
            break;
    }
}

void LightEstimation::_updateLighting() {
    // The probe and the sky draw from the textures they hold; giving them the result again is what re-renders them,
    // and puts it back where something else took the place meanwhile.
    if (reflectionProbe) reflectionProbe->cubemap = _resources->cubemap;
    if (testMaterial) testMaterial->SetMainTexture(_resources->atlasOut);
    Lighting::Current().reflection = _resources->cubemap;
}

void LightEstimation::OnDisable() {
    // The tasks are cancelled first, so that none goes on with resources that are being taken
    // away.
    for (const Task<>& task : {_starting, _opening, _readBacks[0], _readBacks[1]}) task.Cancel();
    if (_provider) _provider->Shutdown();
    // Moved into a local, so the members see at once that nothing is left, while the textures last
    // until this function has let go of them.
    std::optional<Resources> resources = std::exchange(_resources, std::nullopt);
    if (!resources) return;  // it never ran, so the lighting is not its own to restore

    if (resources->preview) resources->preview->GetNode().Destroy();
    // Copies only the three shared pointers of the base part; the next start finds them in the
    // slot.
    if (persistantLighting) Slot<AtlasCache>() = *resources;
    // The shaders and the sky hold on to the textures that they were last given.
    for (const Shader& shader :
         {accumulateCS, normalizeCS, downsampleCS, atlasToCubeCS, prefilterCS, findDominantLightCS, projectToSHCS}) {
        if (shader) shader->Clear();
    }
    if (skyboxMaterial) skyboxMaterial->Remove("_Tex");

    // Restores the lighting as a whole, with the lightmaps and light probes that were cleared at
    // the start.
    Lighting::Current() = resources->originalLighting;
    for (const auto& probe : resources->originalProbes) {
        if (probe) probe->SetEnabled(true);
    }
    if (!reflectionProbe) return;
    reflectionProbe->cubemap.reset();
    reflectionProbe->SetEnabled(false);
}

}  // namespace atrium::rendering

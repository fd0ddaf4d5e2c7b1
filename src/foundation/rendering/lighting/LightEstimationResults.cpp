/*
 * Turns what the GPU measured of the surroundings into scene light. One handler takes a batch of
 * light samples, finds the brightest, keeps brightness statistics and eases the directional light
 * towards it. The other adds up spherical harmonics coefficients into the ambient light, hands
 * that to the scene's lighting and to shaders as seven vectors, then refreshes the preview. Here
 * neither handler reads what the other writes.
 */
#include <algorithm>

#include "foundation/rendering/lighting/LightEstimation.h"
#include "platform/base/Text.h"

namespace atrium::rendering {

using namespace graphics;

namespace {

constexpr float kDark = 0.001f, kStrongRatio = 3;
constexpr float kDimmestSun = 0.5f, kBrightestSun = 3;
// Nine coefficients for each of three colour channels.
constexpr size_t kCoefficients = 27;

// Argument 3 fills the nested precision, so count sets the decimals of all three numbers: (0.5, 1,
// 2) with a count of 2 gives "(0.50, 1.00, 2.00)".
std::string Decimals(Vec3 v, int count) {
    return fmt::format("({0:.{3}f}, {1:.{3}f}, {2:.{3}f})", v.x, v.y, v.z, count);
}

/// The seven vectors that shaders light themselves by.
std::vector<std::pair<std::string, Vec4>> ShaderVectors(const SphericalHarmonics& ambient) {
    const auto& c = ambient.coefficients;
    std::vector<std::pair<std::string, Vec4>> vectors;
    // Coefficients 3, 1 and 2 go with a normal's x, y and z, and w holds the constant part.
    // Coefficient 6 goes with 3z² - 1: its -1 is taken off here, and its 3z² is in _SHB.
    for (int k = 0; k < 3; ++k)
        vectors.emplace_back(fmt::format("_SHA{}", "rgb"[k]), Vec4{c[3][k], c[1][k], c[2][k], c[0][k] - c[6][k]});
    for (int k = 0; k < 3; ++k)
        vectors.emplace_back(fmt::format("_SHB{}", "rgb"[k]), Vec4{c[4][k], c[5][k], 3 * c[6][k], c[7][k]});
    vectors.emplace_back("_SHC", Vec4(c[8], 1));
    return vectors;
}

}  // namespace

void LightEstimation::_onLightSamples(std::vector<LightSample> samples) {
    if (_cachedSamples.size() != samples.size()) {
        _cachedSamples.resize(samples.size());
        Log::Info("LightEstimation: Cached samples array resized to {}", samples.size());
    }
    std::ranges::copy(samples, _cachedSamples.begin());

    // The first of the brightest, as the GPU ordered them.
    auto brightest = std::ranges::max_element(_cachedSamples, {}, &LightSample::luminance);
    _cachedBrightestIdx = int(brightest - _cachedSamples.begin());
    _averageLuminance = _adaptationLuminance = 0;
    for (const LightSample& sample : _cachedSamples) {
        // The second average caps each sample at 1, so a small bright lamp hardly moves it.
        // Luminances of 0.2, 0.2, 0.2 and 5.4 average 1.5, but 0.4 when capped.
        _averageLuminance += sample.luminance / float(_cachedSamples.size());
        _adaptationLuminance += std::min(sample.luminance, 1.f) / float(_cachedSamples.size());
    }
    // Near darkness the ratio is set to 1, which avoids dividing by almost nothing and never
    // counts as strong. With a maximum of 5.4 over an average of 1.5 it is 3.6, above the limit of
    // 3.
    float ratio = _averageLuminance > kDark ? brightest->luminance / _averageLuminance : 1;
    _hasStrongLightSource = ratio > kStrongRatio;

    // A copy, so the sorting in _logLightSamples cannot change it.
    const LightSample best = *brightest;
    float peak = std::max({best.color.r, best.color.g, best.color.b});
    // Hue and strength are split: the largest channel becomes 1 and its size goes into the
    // intensity. (0.8, 0.4, 0.2) gives the colour (1, 0.5, 0.25) and, with an expansion strength
    // of 1 or less, the intensity 1.6. A peak of 0.1 would give 0.2 and is raised to 0.5.
    Vec3 color = peak > kDark ? best.color / peak : Vec3(1);
    float intensity = peak > kDark
                          ? Clamp(2 * peak / std::max(_appliedHdrExpansionStrength, 1.f), kDimmestSun, kBrightestSun)
                          : kDimmestSun;
    // Logged before the light is changed below, because the log compares its current rotation with
    // the target.
    if (debugLightDetection) {
        _logLightSamples(ratio);
        Log::Info("Raw Sample Color: {}, Luminance: {:.3f}", Decimals(best.color, 3), best.luminance);
        Log::Info("Normalized Color: {}, Target Intensity: {:.3f}", Decimals(color, 3), intensity);
        Log::Info("Max Component: {:.3f} (brightness factor)", peak);
    }

    // Each batch closes half of the remaining gap, which damps flicker: from 1 towards 3 the
    // intensity goes 2, 2.5, 2.75. The rotation below is not eased but set at once.
    directionalLight->color = Lerp(directionalLight->color, Color{color.r, color.g, color.b}, 0.5f);
    directionalLight->intensity = Lerp(directionalLight->intensity, intensity, 0.5f);
    directionalLight->GetNode().SetRotation(LookRotation(-best.direction));
}

// Needs the statistics and _cachedBrightestIdx of the current batch, so it may only run after they
// are set.
void LightEstimation::_logLightSamples(float ratio) {
    std::vector<LightSample>& samples = _cachedSamples;
    const LightSample best = samples[size_t(_cachedBrightestIdx)];
    Log::Info("OnLightSamplesReceived: Received {} samples from GPU", samples.size());
    Log::Info("=== Light Detection Results ===");
    Log::Info("Sample Count: {}, Hemisphere: {}", samples.size(), upperHemisphereOnly ? "Upper Only" : "Full Sphere");
    Log::Info("Average Luminance: {:.3f}, Max Luminance: {:.3f}", _averageLuminance, best.luminance);
    Log::Info("Brightness Ratio: {:.2f}x, Strong Light Source: {}", ratio, FormatBool(_hasStrongLightSource));
    Log::Info("Brightest: Index={}, Direction={}, Luminance={:.3f}", _cachedBrightestIdx, Decimals(best.direction, 3),
              best.luminance);
    Log::Info("Color: {}", Decimals(best.color, 3));

    Log::Info("Top 5 brightest samples:");
    // Sorted for the list, then back in the GPU's order.
    const std::vector<LightSample> inOrder = samples;
    std::ranges::stable_sort(samples, std::greater(), &LightSample::luminance);
    for (size_t i = 0; i < std::min<size_t>(5, samples.size()); ++i)
        Log::Info("  [{}] Dir={}, Lum={:.3f}", i, Decimals(samples[i].direction, 3), samples[i].luminance);
    // _cachedBrightestIdx refers to the GPU's order and would point at another sample if the list
    // stayed sorted.
    samples = inOrder;

    Vec3 from = ToEuler(directionalLight->GetNode().Rotation()), to = ToEuler(LookRotation(-best.direction));
    Log::Info("Light Direction Vector: {}", Decimals(-best.direction, 3));
    Log::Info("Current Rotation: {}°", Decimals(from, 1));
    Log::Info("Target Rotation: {}°", Decimals(to, 1));
    Log::Info("Delta: {}°",
              Decimals({DeltaAngle(from.x, to.x), DeltaAngle(from.y, to.y), DeltaAngle(from.z, to.z)}, 1));
}

void LightEstimation::_onCoefficients(const std::vector<float>& blocks) {
    // The empty case needs its own test, since 0 is a multiple of 27 too.
    if (blocks.empty() || blocks.size() % kCoefficients != 0)
        return Log::Error("LightEstimation: Invalid SH coefficient buffer size: {} (should be multiple of 27)",
                          blocks.size());
    SphericalHarmonics ambient{};
    // A block holds nine reds, then nine greens, then nine blues, and all blocks are summed. Index
    // 40 is in the second block: 40 % 9 = 4 and 40 % 27 / 9 = 1, so it adds to the green of
    // coefficient 4.
    for (size_t i = 0; i < blocks.size(); ++i)
        ambient.coefficients[i % 9][int(i % kCoefficients / 9)] += blocks[i] * ambientBrightness;
    _ambientSH = ambient;

    if (useSHAmbient) {
        _setAmbient(ambient);
        if (std::ranges::all_of(ambient.coefficients,
                                [](Vec3 each) { return glm::all(glm::lessThanEqual(glm::abs(each), Vec3(kDark))); })) {
            Log::Warning(
                "LightEstimation: All SH coefficients are zero! Cubemap might be black or compute shader failed.");
        }
    }
    // Comes after _setAmbient, because the preview reads the scene's ambient light and not
    // _ambientSH. With useSHAmbient off it shows whatever ambient light the scene already has.
    _refreshPreview();
}

void LightEstimation::_refreshPreview() {
    const Ref<MeshRenderer>& preview = _resources->preview;
    if (!preview) return;
    if (showSHPreview) preview->GetNode().SetActive(true);
    if (!preview->SharedMaterial()) return;
    preview->SharedMaterial()->SetFloat("_Exposure", shPreviewExposure);
    // Its own light, as the current ambient light stands.
    PropertyBlock own;
    for (const auto& [name, value] : ShaderVectors(Lighting::Current().Ambient())) own.SetVector(name, value);
    preview->SetPropertyBlock(own);
}

// Changes no member, only state shared by the whole scene. Both forms are written together so that
// shaders using either one agree.
void LightEstimation::_setAmbient(const SphericalHarmonics& ambient) const {
    Lighting::Current().ambientProbe = ambient;
    // The same again as seven vectors, for shaders that light themselves.
    for (const auto& [name, value] : ShaderVectors(ambient)) ShaderGlobals().SetVector(name, value);
}

}  // namespace atrium::rendering

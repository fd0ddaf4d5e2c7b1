/*
 * Describes the light that reaches a surface from all around as nine coefficients, which are
 * summed against its normal. Ambient light comes from a stored probe or from a gradient of three
 * colours, and `ProbeAt` blends nearby probes or falls back to that ambient light. Lights and
 * reflection probes enter the roster as they are enabled, while the lighting itself sits in a slot
 * that `Current` hands out for reading and replacing.
 */
#include "platform/graphics/Lighting.h"

#include <algorithm>

#include "platform/graphics/Roster.h"

namespace atrium::graphics {
namespace {

constexpr size_t kBlendedProbes = 4;

Vec3 Linear(Color color) {
    return color.ToLinear().ToVector();
}

// `Gradient` and `kLobe` place their numbers by this order, so all three have to change together.
// The terms hold for a normal of length 1.
std::array<float, 9> Basis(Vec3 n) {
    return {1, n.y, n.z, n.x, n.x * n.y, n.y * n.z, 3 * n.z * n.z - 1, n.x * n.z, n.x * n.x - n.y * n.y};
}

}  // namespace

void Light::ListFields(Fields& fields) {
    ATRIUM_FIELDS(kind, color, intensity, range, shadows, shadowStrength);
}

void Light::OnEnable() {
    Roster::Enlist(Slot<Roster>().lights, *this);
}

void ReflectionProbe::OnEnable() {
    Roster::Enlist(Slot<Roster>().reflectionProbes, *this);
}

SphericalHarmonics SphericalHarmonics::Gradient(Color sky, Color equator, Color ground) {
    // equator + slope y + bend y², where y² = 1/3 - (3z² - 1)/6 - (x² - y²)/2.
    Vec3 bend = (Linear(sky) + Linear(ground)) / 2.f - Linear(equator);
    // Straight up, the terms add up to equator + slope + bend (1/3 + 1/6 + 1/2), which is the sky.
    // Sideways the bends cancel and leave the equator.
    SphericalHarmonics result;
    result.coefficients[0] = Linear(equator) + bend / 3.f;
    result.coefficients[1] = (Linear(sky) - Linear(ground)) / 2.f;
    result.coefficients[6] = -bend / 6.f;
    result.coefficients[8] = -bend / 2.f;
    return result;
}

void SphericalHarmonics::AddAmbient(Color color) {
    coefficients[0] += Linear(color);
}

void SphericalHarmonics::AddDirectional(Vec3 direction, Color color, float intensity) {
    // The clamped cosine, projected onto the basis.
    constexpr float kLobe[] = {1 / 4.f,   1 / 2.f,  1 / 2.f,   1 / 2.f,  15 / 16.f,
                               15 / 16.f, 5 / 64.f, 15 / 16.f, 15 / 64.f};
    auto basis = Basis(Normalized(direction));
    for (size_t i = 0; i < basis.size(); ++i) coefficients[i] += Linear(color) * intensity * basis[i] * kLobe[i];
}

Vec3 SphericalHarmonics::Evaluate(Vec3 normal) const {
    auto basis = Basis(normal);
    Vec3 light;
    for (size_t i = 0; i < basis.size(); ++i) light += coefficients[i] * basis[i];
    // Nine terms only approximate a light, and can dip below zero: at 120° from a single one they
    // give 1/4 - 1/4 - 5/128, about -0.04.
    return glm::max(light, Vec3());
}

Lighting& Lighting::Current() {
    return Slot<Lighting>();
}

SphericalHarmonics Lighting::Ambient() const {
    auto ambient =
        ambientProbe ? *ambientProbe : SphericalHarmonics::Gradient(ambientSky, ambientEquator, ambientGround);
    // The intensity scales a stored probe as well as the gradient.
    for (Vec3& coefficient : ambient.coefficients) coefficient *= ambientIntensity;
    return ambient;
}

SphericalHarmonics Lighting::ProbeAt(Vec3 position) const {
    if (lightProbes.empty()) return Ambient();
    // Each weight is counted from that of the nearest probe left out, so that the blend never jumps.
    std::array<std::pair<float, const LightProbe*>, kBlendedProbes + 1> nearest{};
    for (const LightProbe& probe : lightProbes) {
        // The small term keeps a position right on a probe from dividing by zero.
        std::pair candidate(1 / (SquaredLength(probe.position - position) + 1e-6f), &probe);
        // The list stays sorted, closest first: a probe that is pushed out of its place moves on
        // as the candidate for the next.
        for (auto& each : nearest) {
            if (candidate.first > each.first) std::swap(candidate, each);
        }
    }
    SphericalHarmonics blend;
    float total = 0;
    for (auto [closeness, probe] : std::span(nearest).first(kBlendedProbes)) {
        if (!probe) break;
        // With fewer than five probes the last entry is 0, and distances of 1 and 2 get shares of
        // 0.8 and 0.2. The factor just below 1 keeps the total above zero when all five are
        // equally near.
        float weight = closeness - nearest.back().first * 0.999f;
        for (size_t i = 0; i < blend.coefficients.size(); ++i)
            blend.coefficients[i] += probe->light.coefficients[i] * weight;
        total += weight;
    }
    for (Vec3& coefficient : blend.coefficients) coefficient /= total;
    return blend;
}

void Lighting::ListFields(Fields& fields) {
    ATRIUM_FIELDS(skybox, ambientSky, ambientEquator, ambientGround, ambientIntensity, ambientProbe, reflection,
                  reflectionIntensity, lightmaps, lightProbes);
}

}  // namespace atrium::graphics

/*
 * Measures baked light at the meter's position and shows it in lux. Each resample stores the
 * position, reads the light probes there, the lightmap of the surface behind the sensor, or both,
 * and then rewrites the panel. Updates retry until a first reading arrives, and after that
 * resample only when the meter has moved. The builder at the end assembles the spheres, the
 * indicator and the card that the component refers to.
 */
#include "foundation/rendering/lighting/SceneLightMeterVR.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Text.h"
#include "platform/graphics/Lighting.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Queries.h"

namespace atrium::rendering {

using namespace graphics;

namespace {

constexpr float kResampleDistance = 0.005f;
constexpr float kRetrySeconds = 0.5f;

// The weights add up to 1, so a grey of 0.5 has luminance 0.5 and, at 1000 lux per unit, reads 500
// lux. Luminance is held at 0 or more because evaluated harmonics can dip below zero; the raw
// colour keeps its negative values.
SceneLightMeterVR::Reading ReadingOf(Vec3 color, float luxPerUnit) {
    float luminance = std::max(0.f, Dot(color, {0.2126f, 0.7152f, 0.0722f}));
    return {true, luminance * luxPerUnit, luminance, {color.r, color.g, color.b}};
}

std::string FormatLux(float lux) {
    if (lux >= 10000) return FormatNumber(lux / 1000, "F1") + "k lux";
    return FormatNumber(lux, lux >= 100 ? "F0" : lux >= 10 ? "F1" : "F2") + " lux";
}

/// Where in its lightmap a renderer has the place that is nearest to a point of the world.
Vec2 LightmapPlace(const MeshRenderer& renderer, Vec3 worldPoint) {
    const Mesh& mesh = *renderer.mesh;
    // A mesh without a second UV set falls back on its first.
    const std::vector<Vec2>& uv = mesh.uv2.empty() ? mesh.uv : mesh.uv2;
    Vec3 point = renderer.GetNode().PointToLocal(worldPoint);
    Vec2 place;
    float nearest = physics::kEndless;
    for (size_t i = 0; !uv.empty() && i + 2 < mesh.indices.size(); i += 3) {
        uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        // The corners are taken relative to the point, so a weighted sum of them is the offset
        // from the point to that place on the triangle, and its length is the distance.
        glm::mat3 corners(mesh.positions[a] - point, mesh.positions[b] - point, mesh.positions[c] - point);
        // Each share is the signed area opposite a corner, and negative ones become 0, which pulls
        // an outside point back onto the triangle. For corners (0,0,0), (1,0,0), (0,1,0) the point
        // (2,0,0) has shares -1, 2, 0, which end as 0, 1, 0: the second corner, at distance 1.
        Vec3 normal = Cross(corners[1] - corners[0], corners[2] - corners[0]);
        Vec3 shares = glm::max(normal * glm::mat3(Cross(corners[1], corners[2]), Cross(corners[2], corners[0]),
                                                  Cross(corners[0], corners[1])),
                               0.f);
        // Only a triangle without area leaves no share at all; dividing by their sum would then
        // fail.
        if (shares == Vec3(0)) continue;
        shares /= shares.x + shares.y + shares.z;
        if (Length(corners * shares) >= nearest) continue;
        nearest = Length(corners * shares);
        place = uv[a] * shares.x + uv[b] * shares.y + uv[c] * shares.z;
    }
    // The scale is in x and y, the offset in z and w: (0.5, 0.5, 0.5, 0) moves (0.5, 0.5) to
    // (0.75, 0.25).
    return place * Vec2(renderer.lightmapScaleOffset) +
           Vec2(renderer.lightmapScaleOffset.z, renderer.lightmapScaleOffset.w);
}

/// Linear light at a place of a lightmap: blended from the four nearest texels where its pixels are at hand, else the
/// one texel at the place, copied from the GPU into linear half floats.
Vec3 Sample(const std::shared_ptr<Texture>& map, Vec2 place) {
    const int width = map->Width(), height = map->Height();
    if (map->Pixels().empty()) {
        auto copy = RenderTexture::Temporary(width, height, PixelFormat::RgbaHalf);
        Blit(map, *copy);
        // Halves to even, as the pixel's place is rounded.
        const int x = std::clamp(int(std::nearbyint(place.x * float(width))), 0, width - 1);
        // A place of 1 lands on the height itself, one past the last row, hence the clamp.
        const int y = std::clamp(int(std::nearbyint(place.y * float(height))), 0, height - 1);
        return Vec3(ReadBackFloats(*copy)[size_t(y) * size_t(width) + size_t(x)]);
    }
    // Positions outside the map repeat its edge texels. sRGB values are made linear before they
    // are blended, since blending encoded values would give the wrong brightness.
    auto texel = [&](int x, int y) {
        Vec4 value = map->GetPixel(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1)).ToVector();
        return Vec3(map->Layout().format == PixelFormat::Srgb ? Color{value.r, value.g, value.b}.ToLinear().ToVector()
                                                              : value);
    };
    // Texel centres lie at halves. In a map 4 wide, place 0.5 becomes 2 - 0.5 = 1.5, an even blend
    // of texels 1 and 2.
    Vec2 at = place * Vec2(width, height) - 0.5f, blend = glm::fract(at);
    // Limited before the conversion to int, so that a far-off place cannot overflow it; texel()
    // then settles on the edge.
    int x = FloorToInt(Clamp(at.x, -1, float(width))), y = FloorToInt(Clamp(at.y, -1, float(height)));
    return Lerp(Lerp(texel(x, y), texel(x + 1, y), blend.x), Lerp(texel(x, y + 1), texel(x + 1, y + 1), blend.x),
                blend.y);
}

}  // namespace

// Assigning the field directly would show only at the next resample, which may not come until the
// meter moves. The setters below resample for the same reason.
void SceneLightMeterVR::SetSamplingSource(SamplingSource source) {
    samplingSource = source;
    ForceResample();
}
void SceneLightMeterVR::SetCalibrationFactor(float factor) {
    unityToLuxFactor = factor;
    ForceResample();
}
void SceneLightMeterVR::SetLightmapCalibrationFactor(float factor) {
    lightmapToLuxFactor = factor;
    ForceResample();
}
void SceneLightMeterVR::SetMeasurementDirection(MeasurementDirection direction) {
    measurementDirection = direction;
    ForceResample();
}

// Enabling again restarts the search for a first reading. Earlier readings stay available until
// the next update replaces them.
void SceneLightMeterVR::OnEnable() {
    _hasInitialSample = false;
    _retryTimer = 0;
    _lastSampledPosition = Vec3(std::numeric_limits<float>::max());
}

void SceneLightMeterVR::OnUpdate() {
    // The lighting may arrive after the meter does, so it keeps trying until it has a first reading.
    if (!_hasInitialSample) {
        ForceResample();
        _hasInitialSample = _probes.isAvailable || _lightmap.isAvailable;
        // The timer runs only while nothing has been read.
        if (!_hasInitialSample && (_retryTimer += Time::Delta()) >= kRetrySeconds) {
            _retryTimer = 0;
            ForceResample();
        }
        return;
    }
    // Measured from the last sampled place and not from the last frame, so slow drift adds up: at
    // 0.002 a frame, the third frame reads again.
    if (Distance(GetNode().Position(), _lastSampledPosition) > kResampleDistance) ForceResample();
    if (!worldCanvas) return;
    // The direction runs from the camera to the card, so the card's forward axis points away from
    // the viewer.
    if (Ref<Camera> camera = Camera::Main())
        worldCanvas->SetRotation(LookRotation(worldCanvas->Position() - camera->GetNode().Position(), kUp));
}

void SceneLightMeterVR::ForceResample() {
    // Must come first, because both readers sample at this stored position.
    _lastSampledPosition = GetNode().Position();
    // A source that is not selected is reset to an unavailable reading, so no old value of it
    // stays on the panel or in the getters.
    _probes = samplingSource == SamplingSource::Lightmap ? Reading() : _readProbes();
    _lightmap = samplingSource == SamplingSource::LightProbes ? Reading() : _readLightmap();
    _refreshPanel();
    if (directionIndicator) directionIndicator->SetLocalPosition(_sensorDirection() * meterRadius * 1.5f);
}

// Up, which the default covers, and Down are fixed in the world, and the custom direction is used
// without the node's rotation. The other four turn with the node.
Vec3 SceneLightMeterVR::_sensorDirection() const {
    switch (measurementDirection) {
        case MeasurementDirection::Down: return -kUp;
        case MeasurementDirection::Forward: return GetNode().Forward();
        case MeasurementDirection::Back: return -GetNode().Forward();
        case MeasurementDirection::Left: return -GetNode().Right();
        case MeasurementDirection::Right: return GetNode().Right();
        case MeasurementDirection::Custom: return Normalized(customDirection);
        default: return kUp;
    }
}

SceneLightMeterVR::Reading SceneLightMeterVR::_readProbes() {
    const Lighting& lighting = Lighting::Current();
    // Set before the early return, so "None" is reported when there are no probes.
    // _currentProbeData then keeps the last light that was read.
    _probeSystemType = lighting.lightProbes.empty() ? "None" : "Classic Light Probes";
    if (lighting.lightProbes.empty()) return {};
    auto nearest = std::ranges::min_element(lighting.lightProbes, {}, [&](const LightProbe& probe) {
        return Distance(probe.position, _lastSampledPosition);
    });
    _currentProbeData = useNearestProbe ? nearest->light : lighting.ProbeAt(_lastSampledPosition);
    return ReadingOf(_currentProbeData.Evaluate(_sensorDirection()), unityToLuxFactor);
}

SceneLightMeterVR::Reading SceneLightMeterVR::_readLightmap() {
    auto none = [&](std::string reason) {
        _lightmapHitSurface = std::move(reason);
        return Reading();
    };
    // The ray leaves against the sensor's direction: a sensor facing up reads the surface below
    // it.
    auto hit = physics::Raycast({_lastSampledPosition, -_sensorDirection()}, lightmapRayDistance,
                                {.triggers = physics::Triggers::Ignore});
    if (!hit) return none("No surface");
    Ref<MeshRenderer> renderer = hit->collider->GetNode().GetInParents<MeshRenderer>();
    if (!renderer || !renderer->mesh) return none(hit->collider->GetNode().name + " (no Renderer)");
    const auto& lightmaps = Lighting::Current().lightmaps;
    const std::string& surface = renderer->GetNode().name;
    // The cast turns a negative index into a huge one, so this single test rejects both unassigned
    // and too large indices before the lookup.
    if (size_t(renderer->lightmapIndex) >= lightmaps.size()) return none(surface + " (no lightmap)");
    if (!lightmaps[renderer->lightmapIndex]) return none(surface + " (texture null)");

    _lightmapHitSurface = surface;
    return ReadingOf(Sample(lightmaps[renderer->lightmapIndex], LightmapPlace(*renderer, hit->point)),
                     lightmapToLuxFactor);
}

void SceneLightMeterVR::_refreshPanel() const {
    if (!luxText) return;
    // The lightmap wins when both were read. With probes at 500 lux and a lightmap at 300, the
    // panel shows "300 lux" above "LP: 500 lux".
    const Reading& shown = _lightmap.isAvailable ? _lightmap : _probes;
    std::string text = "NO DATA", status = _probes.isAvailable ? "LP: " + FormatLux(_probes.lux) : "LM (no probes)";
    if (!_lightmap.isAvailable) status = "LP (no lightmap)";
    // With a single source, these lines replace the texts made above for both. For the lightmap,
    // the failure text is the reason that _readLightmap left, such as "No surface".
    if (samplingSource == SamplingSource::LightProbes) std::tie(text, status) = std::pair("NO PROBES", "LP");
    if (samplingSource == SamplingSource::Lightmap) std::tie(text, status) = std::pair(_lightmapHitSurface, "LM");

    luxText->text = shown.isAvailable ? FormatLux(shown.lux) : text;
    luxText->color = shown.isAvailable ? kWhite : kRed;
    // With both sources selected, the raw value is that of the probes.
    if (showRawValue)
        status = "Raw: " +
                 FormatNumber((samplingSource == SamplingSource::Lightmap ? _lightmap : _probes).rawIrradiance, "F4") +
                 " | " + status;
    // Left blank on failure, so the red message stands alone.
    if (statusText) statusText->text = shown.isAvailable ? status : "";
}

void SceneLightMeterVR::ListFields(Fields& fields) {
    ATRIUM_FIELDS(samplingSource, unityToLuxFactor, lightmapToLuxFactor, bakedPresetName, bakedProbeSystemType,
                  measurementDirection, customDirection, useNearestProbe, lightmapRayDistance, meterRadius,
                  showRawValue, sphereRough, sphereMedium, sphereSmooth, materialRough, materialMedium, materialSmooth,
                  directionIndicator, worldCanvas, luxText, statusText);
}

// Assigns every part that HasVisuals asks for. The labels start empty and are filled by the first
// resample.
void BuildLightMeter(scene::Node& root) {
    auto& meter = root.Add<SceneLightMeterVR>();
    meter.meterRadius = 0.06f;
    // A matte, a satin and a mirror ball: the last shows what the reflections hold.
    auto sphere = [&](const char* name, float smoothness, float metallic, Color color, float x) -> MeshRenderer& {
        auto material = Material::Create(shader::kLit, color);
        material->SetFloat("_Smoothness", smoothness);
        material->SetFloat("_Metallic", metallic);
        return theme::AddShape(root, name, shapes::Sphere(0.028f), material, {x, 0, 0});
    };
    meter.sphereRough = sphere("Rough", 0, 0, theme::kStone, -0.06f);
    meter.sphereMedium = sphere("Medium", 0.6f, 0, theme::kStone, 0);
    meter.sphereSmooth = sphere("Smooth", 0.97f, 1, Color::Rgb(0xE8E8EA), 0.06f);
    // Taken back from the renderers, so these are the materials the spheres are drawn with.
    meter.materialRough = meter.sphereRough->materials[0];
    meter.materialMedium = meter.sphereMedium->materials[0];
    meter.materialSmooth = meter.sphereSmooth->materials[0];
    // Needs no position here, as each resample places it 1.5 radii from the centre, 0.09 for this
    // meter.
    meter.directionIndicator =
        theme::AddShape(root, "Direction", shapes::Sphere(0.008f), theme::Flat(theme::kAmber)).GetNode();

    scene::Node& card = theme::AddCard(root, "Panel", {0.2f, 0.085f}, {0, 0.16f, 0}).GetNode();
    // The labels are added to the card, so they turn with it when OnUpdate faces it to the camera.
    meter.worldCanvas = card;
    meter.luxText =
        theme::AddLabel(card, "Lux", "", {0, 0.012f, 0}, {.size = theme::kTitleSize, .weight = FontWeight::Medium});
    meter.statusText = theme::AddLabel(card, "Status", "", {0, -0.023f, 0}, {.color = theme::kMutedText});
}

}  // namespace atrium::rendering

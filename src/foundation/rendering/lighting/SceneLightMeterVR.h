#pragma once

#include <limits>

#include "platform/graphics/Lighting.h"
#include "platform/graphics/TextRenderer.h"

namespace atrium::rendering {

/// A light meter: it reads the baked lighting where it is held, and shows it in lux.
class SceneLightMeterVR : public scene::Component {
public:
    enum class SamplingSource { LightProbes, Lightmap, Both };
    enum class MeasurementDirection { Up, Down, Forward, Back, Left, Right, Custom };

    struct Reading {
        bool isAvailable = false;
        float lux = 0, rawIrradiance = 0;
        Color rawColor;
    };

    SamplingSource samplingSource = SamplingSource::LightProbes;
    /// Lux for each unit of a probe's, and of a lightmap's, luminance.
    float unityToLuxFactor = 1000, lightmapToLuxFactor = 585;
    /// Notes of whoever baked the scene.
    std::string bakedPresetName, bakedProbeSystemType;
    /// Where its sensor faces. A lightmap is read on the surface behind it.
    MeasurementDirection measurementDirection = MeasurementDirection::Up;
    Vec3 customDirection = kUp;
    bool useNearestProbe = false;
    float lightmapRayDistance = 50;
    float meterRadius = 0.15f;
    bool showRawValue = false;

    Ref<graphics::MeshRenderer> sphereRough, sphereMedium, sphereSmooth;
    std::shared_ptr<graphics::Material> materialRough, materialMedium, materialSmooth;
    Ref<scene::Node> directionIndicator, worldCanvas;
    Ref<graphics::TextRenderer> luxText, statusText;

    bool ProbesAvailable() const { return _probes.isAvailable; }
    /// The light of the probes that were last read.
    const graphics::SphericalHarmonics& CurrentProbeData() const { return _currentProbeData; }
    /// Of the last reading of the probes: "None" when the scene had none.
    const std::string& ProbeSystemType() const { return _probeSystemType; }
    float CurrentLuxValue() const { return _probes.lux; }
    float CurrentRawIrradiance() const { return _probes.rawIrradiance; }
    Color CurrentRawColor() const { return _probes.rawColor; }
    bool LightmapAvailable() const { return _lightmap.isAvailable; }
    float LightmapLuxValue() const { return _lightmap.lux; }
    float LightmapRawIrradiance() const { return _lightmap.rawIrradiance; }
    Color LightmapRawColor() const { return _lightmap.rawColor; }
    /// The surface that the lightmap was read on, or why it was not.
    const std::string& LightmapHitSurface() const { return _lightmapHitSurface; }
    float UnityToLuxFactor() const { return unityToLuxFactor; }
    float LightmapToLuxFactor() const { return lightmapToLuxFactor; }
    const std::string& BakedPresetName() const { return bakedPresetName; }
    const std::string& BakedProbeSystemType() const { return bakedProbeSystemType; }
    float MeterRadius() const { return meterRadius; }
    SamplingSource CurrentSamplingSource() const { return samplingSource; }
    Ref<graphics::MeshRenderer> SphereRoughRef() const { return sphereRough; }
    Ref<graphics::MeshRenderer> SphereMediumRef() const { return sphereMedium; }
    Ref<graphics::MeshRenderer> SphereSmoothRef() const { return sphereSmooth; }
    Ref<scene::Node> DirectionIndicatorRef() const { return directionIndicator; }
    Ref<scene::Node> WorldCanvasRef() const { return worldCanvas; }
    Ref<graphics::TextRenderer> LuxTextRef() const { return luxText; }
    Ref<graphics::TextRenderer> StatusTextRef() const { return statusText; }
    bool HasVisuals() const { return sphereRough && sphereMedium && sphereSmooth && luxText && worldCanvas; }

    // Each reads again at once.
    void ToggleSamplingSource() { SetSamplingSource(SamplingSource((int(samplingSource) + 1) % 3)); }
    void SetSamplingSource(SamplingSource source);
    void SetCalibrationFactor(float factor);
    void SetLightmapCalibrationFactor(float factor);
    void SetMeasurementDirection(MeasurementDirection direction);
    void ForceResample();

    void ListFields(Fields& fields) override;

private:
    void OnEnable() override;
    void OnUpdate() override;
    Vec3 _sensorDirection() const;
    Reading _readProbes();
    Reading _readLightmap();
    void _refreshPanel() const;

    Reading _probes, _lightmap;
    /// The surface that was read, or why none was.
    std::string _lightmapHitSurface;
    std::string _probeSystemType = "None";
    graphics::SphericalHarmonics _currentProbeData;
    Vec3 _lastSampledPosition{std::numeric_limits<float>::max()};
    bool _hasInitialSample = false;
    /// While no reading has come, it reads once more each half second besides each frame.
    float _retryTimer = 0;
};

/// The meter with its looks: three spheres from rough to smooth under a card.
void BuildLightMeter(scene::Node& root);

}  // namespace atrium::rendering

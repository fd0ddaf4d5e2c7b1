#pragma once

#include <array>

#include "platform/graphics/Material.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Component.h"

namespace atrium::graphics {

enum class LightKind { Directional, Point };

/// The brightest directional light is the sun, which shines along its node's z. The four point lights that matter
/// most to a view light it too.
class Light : public scene::Component {
public:
    LightKind kind = LightKind::Point;
    Color color = kWhite;
    float intensity = 1;
    float range = 10;
    /// Only the sun casts them.
    bool shadows = true;
    float shadowStrength = 1;

    void ListFields(Fields& fields) override;

private:
    void OnEnable() override;
};

/// The linear light that a surface receives, by its normal: the sum of the coefficients times
/// 1, y, z, x, xy, yz, 3z² - 1, xz and x² - y².
struct SphericalHarmonics {
    std::array<Vec3, 9> coefficients;

    static SphericalHarmonics Gradient(Color sky, Color equator, Color ground);
    void AddAmbient(Color color);
    /// `direction` points at the light.
    void AddDirectional(Vec3 direction, Color color, float intensity);
    Vec3 Evaluate(Vec3 normal) const;
    ATRIUM_RECORD(coefficients)
};

struct LightProbe {
    Vec3 position;
    SphericalHarmonics light;
    ATRIUM_RECORD(position, light)
};

/// The light that surrounds everything in the current app.
struct Lighting {
    std::shared_ptr<Material> skybox;
    Color ambientSky = Color::Rgb(0xD2D8E0);
    Color ambientEquator = Color::Rgb(0xC6C4C0);
    Color ambientGround = Color::Rgb(0xA8A096);
    float ambientIntensity = 1;
    /// Replaces the three colours.
    std::optional<SphericalHarmonics> ambientProbe;
    /// A cube with mipmaps. Without one, surfaces mirror the ambient light.
    std::shared_ptr<Texture> reflection;
    float reflectionIntensity = 1;
    /// Each replaces the ambient light of the renderers that name it.
    std::vector<std::shared_ptr<Texture>> lightmaps;
    std::vector<LightProbe> lightProbes;

    static Lighting& Current();
    SphericalHarmonics Ambient() const;
    /// A blend of the nearest probes; the ambient light when there are none.
    SphericalHarmonics ProbeAt(Vec3 position) const;
    void ListFields(Fields& fields);
};

/// A scene's own lighting, which becomes the current one when this is enabled.
class SceneLighting : public scene::Component {
public:
    Lighting lighting;

    void Apply() const { Lighting::Current() = lighting; }
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(lighting); }

private:
    void OnEnable() override { Apply(); }
};

/// Replaces the reflection for views from within its box; the most important one wins.
class ReflectionProbe : public scene::Component {
public:
    std::shared_ptr<Texture> cubemap;
    Vec3 size{1000};
    float intensity = 1;
    int importance = 1;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(cubemap, size, intensity, importance); }

private:
    void OnEnable() override;
};

}  // namespace atrium::graphics

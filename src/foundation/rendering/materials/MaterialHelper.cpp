/*
 * Sets up materials at run time: it switches one between opaque, cutout and blended drawing, and
 * goes through a scene's renderers for missing materials and for water. The scene overload
 * collects renderers for the list overload, which hands water to `PrepareWater`. `RegisterWater`
 * supplies the shader under the name that this search compares with. A separate helper finds the
 * middle of a box collider's side.
 */
#include "foundation/rendering/materials/MaterialHelper.h"

#include "platform/base/App.h"
#include "platform/base/Text.h"

namespace atrium::rendering {
namespace {

using graphics::BlendFactor;
using graphics::Material;

using Helper = MaterialHelper;

constexpr std::string_view kAlphaTest = "_ALPHATEST_ON", kAlphaBlend = "_ALPHABLEND_ON",
                           kPremultiply = "_ALPHAPREMULTIPLY_ON";

constexpr const char* kWaterSurface = R"(
void Shade(inout Surface s) {
    vec2 p = vWorldPosition.xz * _RippleScale;
    float t = uTime * _RippleSpeed;
    vec2 slope = vec2(sin(p.x + t) + 0.6 * sin(1.7 * p.y + 0.8 * p.x - 1.3 * t),
                      sin(1.2 * p.y - 0.9 * t) + 0.6 * sin(2.1 * p.x - 0.7 * p.y + t));
    s.normal = normalize(s.normal + 0.06 * vec3(slope.x, 0.0, slope.y));
})";

void SetAlphaKeyword(Material& material, std::string_view chosen) {
    // At most one of the three keywords stays on, and an empty choice switches all of them off.
    for (std::string_view keyword : {kAlphaTest, kAlphaBlend, kPremultiply})
        material.SetKeyword(keyword, keyword == chosen);
}

void SetSurface(Material& material, bool transparent) {
    material.SetKeyword(Helper::SurfaceTypeTransparentKeyword, transparent);
    material.SetTag(std::string(Helper::RenderTypeTag), std::string(transparent ? Helper::TransparentRenderType : ""));
    material.SetInt(Helper::k_SurfacePropId, transparent);
}

}  // namespace

void MaterialHelper::SetMaterialRenderingMode(Material& material, BlendMode mode, int queueOverride) {
    // The two blending modes keep this queue, and the others replace it below.
    int queue = graphics::queue::kTransparent;
    switch (mode) {
        case BlendMode::Opaque:
            SetAlphaKeyword(material, {});
            SetSurface(material, false);
            queue = -1;
            break;
        case BlendMode::Cutout:
            SetAlphaKeyword(material, kAlphaTest);
            queue = graphics::queue::kCutout;
            break;
        case BlendMode::Fade: SetAlphaKeyword(material, kAlphaBlend); break;
        case BlendMode::Transparent:
            SetSurface(material, true);
            for (std::string_view keyword : {DisableSsrTransparentKeyword, EnableFogOnTransparentKeyword})
                material.SetKeyword(keyword, true);
            for (std::string_view pass :
                 {ShaderPassTransparentDepthPrepass, ShaderPassTransparentDepthPostpass, ShaderPassTransparentBackface,
                  ShaderPassRayTracingPrepass, ShaderPassDepthOnlyPass})
                material.SetShaderPassEnabled(pass, false);
            material.SetInt(ZTestGBufferProperty, int(graphics::DepthTest::Equal));
            material.SetInt(AlphaDstBlendProperty, int(BlendFactor::OneMinusSrcAlpha));
            break;
        // An unknown mode leaves before the shared steps, so the material stays as it was.
        default: return;
    }
    // A material that was transparent before gets its passes back, or it would cast no shadow.
    if (mode != BlendMode::Transparent) {
        for (std::string_view pass :
             {ShaderPassTransparentDepthPrepass, ShaderPassTransparentDepthPostpass, ShaderPassTransparentBackface,
              ShaderPassRayTracingPrepass, ShaderPassDepthOnlyPass})
            material.SetShaderPassEnabled(pass, true);
    }
    // Relies on the enum placing `Fade` and `Transparent` after `Opaque` and `Cutout`. `Cutout`
    // thus gets the factors one and zero with depth writing on, and `Fade` gets source alpha and
    // its complement with depth writing off.
    bool blends = mode >= BlendMode::Fade;
    material.SetInt("_Mode", int(mode));
    material.SetInt(SrcBlendProperty, int(blends ? BlendFactor::SrcAlpha : BlendFactor::One));
    material.SetInt(DstBlendProperty, int(blends ? BlendFactor::OneMinusSrcAlpha : BlendFactor::Zero));
    // A blended surface that wrote depth would keep whatever is drawn later behind it from showing
    // through.
    material.SetInt(ZWriteProperty, !blends);
    // `kModesOwnQueue` stands for no override; any other value replaces the queue chosen above.
    material.SetQueue(queueOverride == kModesOwnQueue ? queue : queueOverride);
}

void MaterialHelper::FixMissingMaterials(const scene::Scene& scene) {
    for (const Ref<scene::Node>& root : scene.Roots()) {
        if (!root->Children().empty())
            FixMissingMaterials(root->GetAllInChildren<graphics::Renderer>(scene::Search::All));
    }
}

void MaterialHelper::FixMissingMaterials(const std::vector<Ref<graphics::Renderer>>& renderers) {
    for (const Ref<graphics::Renderer>& renderer : renderers) {
        const std::string& sceneName = renderer->GetNode().GetScene().Name();
        // Texts and lines bring a material of their own.
        bool isBroken = renderer->materials.empty() && renderer.As<graphics::MeshRenderer>();
        for (const auto& material : renderer->materials) {
            // One empty entry is enough: in a list of material, nothing, material, the loop ends
            // at the second with `isBroken` set. For an empty list the loop never runs, and the
            // value from above stands.
            if ((isBroken = !material)) break;
            if (!EqualsIgnoringCase(material->GetShader().name, kWaterShader)) continue;
            Log::Info("Found QUORVI_Water material {} in scene {}", material->GetShader().name, sceneName);
            PrepareWater(*renderer, *material);
        }
        // On other systems a broken renderer is left enabled and nothing is logged.
        if (!isBroken || App::Current().Options().system != OperatingSystem::Android) continue;
        Log::Error("Disabled renderer {} in scene {} due to missing materials", renderer->GetNode().name, sceneName);
        renderer->SetEnabled(false);
    }
}

void MaterialHelper::PrepareWater(graphics::Renderer& renderer, Material& material) {
    material.SetKeyword("_DEPTH_INPUT_ATTACHMENT", true);
    // The layer belongs to the node, so everything else on that node moves to the water layer too.
    renderer.GetNode().SetLayer(scene::layer::kWater);
}

Vec3 BoxColliderExtension::GetCenterByAxis(const physics::BoxCollider& box, model::AxisEnum axis) {
    // Keeps the index below within the six faces.
    if (axis < model::AxisEnum::Right || axis > model::AxisEnum::Back) throw std::invalid_argument("Undefined axis");
    const Vec3 faces[] = {kRight, -kRight, kUp, -kUp, kForward, -kForward};
    // The faces must stand in the enum's order, which starts at 1 with `Right`. For a box with
    // centre (0, 1, 0) and size (2, 4, 6), `Up` gives the local point (0, 3, 0), which the node
    // then takes into the world.
    return box.GetNode().PointToWorld(box.Center() + faces[int(axis) - 1] * box.Size() / 2.f);
}

// The ripple properties are the defaults for the uniforms of the same names that the surface code
// reads. At a scale of 7, the plain wave along x repeats about every 0.9 m, as 2π / 7.
void RegisterWater() {
    graphics::RegisterShader({.name = std::string(kWaterShader),
                              .isTransparent = true,
                              .properties = {{"_Color", Color::Rgb(0x2F8F9D, 0.85f)},
                                             {"_Smoothness", 0.92f},
                                             {"_RippleScale", 7.f},
                                             {"_RippleSpeed", 1.2f}},
                              .surface = kWaterSurface});
}

}  // namespace atrium::rendering

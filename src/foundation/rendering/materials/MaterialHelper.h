#pragma once

#include <limits>

#include "foundation/model/wire/AxisEnum.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Scene.h"

namespace atrium::rendering {

inline constexpr std::string_view kWaterShader = "Shader Graphs/QUORVI_Water";

class MaterialHelper {
public:
    enum class BlendMode { Opaque, Cutout, Fade, Transparent };
    static constexpr int kModesOwnQueue = std::numeric_limits<int>::min();

    static constexpr std::string_view RenderTypeTag = "RenderType", TransparentRenderType = "Transparent";
    static constexpr std::string_view DisableSsrTransparentKeyword = "_DISABLE_SSR_TRANSPARENT",
                                      EnableFogOnTransparentKeyword = "_ENABLE_FOG_ON_TRANSPARENT",
                                      SurfaceTypeTransparentKeyword = "_SURFACE_TYPE_TRANSPARENT";
    /// The passes that a transparent material goes without.
    static constexpr std::string_view ShaderPassTransparentDepthPrepass = "TransparentDepthPrepass",
                                      ShaderPassTransparentDepthPostpass = "TransparentDepthPostpass",
                                      ShaderPassTransparentBackface = "TransparentBackface",
                                      ShaderPassRayTracingPrepass = "RayTracingPrepass",
                                      ShaderPassDepthOnlyPass = "DepthOnly";
    // The properties that the modes set; a material keys them by their names.
    static constexpr std::string_view k_SurfacePropId = "_Surface", DstBlendProperty = "_DstBlend",
                                      SrcBlendProperty = "_SrcBlend", ZWriteProperty = "_ZWrite",
                                      AlphaDstBlendProperty = "_AlphaDstBlend", ZTestGBufferProperty = "_ZTestGBuffer";

    static void SetMaterialRenderingMode(graphics::Material& material, BlendMode mode,
                                         int queueOverride = kModesOwnQueue);

    /// Prepares the water of a loaded scene and, on a headset, switches off renderers that lack a material.
    /// Roots without children are left out.
    static void FixMissingMaterials(const scene::Scene& scene);
    static void FixMissingMaterials(const std::vector<Ref<graphics::Renderer>>& renderers);

    /// Lets a water material read the depth, and moves its renderer to the water's layer.
    static void PrepareWater(graphics::Renderer& renderer, graphics::Material& material);
};

struct BoxColliderExtension {
    /// The middle of one face, in the world. Throws for no axis.
    static Vec3 GetCenterByAxis(const physics::BoxCollider& box, model::AxisEnum axis);
};

/// Registers the water's shader.
void RegisterWater();

}  // namespace atrium::rendering

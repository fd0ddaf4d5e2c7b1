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

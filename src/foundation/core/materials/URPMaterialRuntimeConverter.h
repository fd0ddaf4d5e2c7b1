#pragma once

#include "platform/graphics/Renderer.h"
#include "platform/scene/Scene.h"

namespace atrium::core {

/// Moves materials that were made for the older shaders onto the renderer's own, keeping colour and texture.
/// It changes the shared materials themselves.
struct URPMaterialRuntimeConverter {
    /// While set, what is not converted yet is logged and turned bright green instead.
    static bool& DebugShaders();

    /// Passes over roots without children.
    static void Convert(const scene::Scene& scene);
    static void Convert(const std::vector<Ref<graphics::Renderer>>& renderers);
    static void Convert(const graphics::Renderer& renderer) { Convert(renderer.materials); }
    static void Convert(const std::vector<std::shared_ptr<graphics::Material>>& materials);

    static bool IsScriptableShader(const graphics::Material& material);

    /// Makes the older shaders known, so that content which names them can be loaded.
    static void RegisterOldShaders();
};

struct URPUtil {
    /// Whether one object's values are best changed on a material of its own. Our renderer draws objects that share
    /// a material together, so a property block is.
    static bool IsSrpBatcherEnabled() { return false; }
};

}  // namespace atrium::core

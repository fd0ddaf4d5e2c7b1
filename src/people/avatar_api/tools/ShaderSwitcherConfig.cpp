/*
 * Moves each set's materials to the shader of the renderer in use, reading the setting anew on
 * every call.
 */
#include "people/avatar_api/tools/ShaderSwitcherConfig.h"

#include "platform/base/Settings.h"
#include "platform/base/Slot.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Shader.h"

namespace atrium::avatar_api {

std::shared_ptr<ShaderSwitcherConfig>& ShaderSwitcherConfig::Instance() {
    return Slot<std::shared_ptr<ShaderSwitcherConfig>>();
}

void ShaderSwitcherConfig::UpdateMaterials() const {
    const bool isBuiltIn = Setting("renderPipeline").empty();
    for (const MaterialSet& set : materialSets) {
        const std::string& target = isBuiltIn ? set.standard : set.urp;
        // With no usable shader the set keeps the one it has.
        if (target.empty() || !graphics::FindShader(target)) continue;
        for (const auto& material : set.material) {
            // Skipping materials already on the target keeps a repeated call from resetting their
            // keywords and gloss.
            if (!material || material->GetShader().name == target) continue;
            material->SetShader(target);
            // Reflections that were off are turned on again, with the gloss scale set to 0.5.
            if (material->HasKeyword("_GLOSSYREFLECTIONS_OFF")) {
                material->SetKeyword("_GLOSSYREFLECTIONS_OFF", false);
                material->Set("_GlossMapScale", 0.5f);
            }
            material->SetKeyword("_SPECULARHIGHLIGHTS_OFF", false);
        }
    }
}

}  // namespace atrium::avatar_api

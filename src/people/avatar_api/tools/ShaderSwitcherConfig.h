#pragma once

#include <memory>
#include <string>
#include <vector>

namespace atrium::graphics {
class Material;
class Texture;
}  // namespace atrium::graphics

namespace atrium::avatar_api {

/// Sets of materials with one shader for each of the two renderers; switches them all to the renderer in use. The
/// renderer is the setting "renderPipeline": empty for the built-in one.
struct ShaderSwitcherConfig {
    struct MaterialSet {
        /// Shader names; one that names no shader counts as none.
        std::string standard, urp;
        std::vector<std::shared_ptr<graphics::Material>> material;
    };

    std::vector<MaterialSet> materialSets;

    /// The config that was loaded last, or null.
    static std::shared_ptr<ShaderSwitcherConfig>& Instance();
    void UpdateMaterials() const;
};

}  // namespace atrium::avatar_api

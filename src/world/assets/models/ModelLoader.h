#pragma once

#include "foundation/model/media/UrlObject.h"
#include "platform/bundles/models/Model.h"
#include "platform/graphics/Material.h"

namespace atrium::assets {

/// Turns a model file in the download cache into a dormant tree. It reads nothing but that file and its textures.
class ModelLoader {
public:
    struct Source {
        Path filePath;
        std::string originalFileName;
        std::vector<model::UrlObject> textures;
        float preScaleFactor = 1;
    };
    struct Outcome {
        /// The child of an inactive wrapper, which the caller destroys. Empty when there was nothing to load.
        Ref<scene::Node> root;
        /// For the user.
        std::string error;
    };
    using Materials = std::vector<std::shared_ptr<graphics::Material>>;

    /// Picks the loader by the file's name. A cancelled load throws `Cancelled` and leaves nothing behind.
    static Task<Outcome> Load(Source source, CancelToken token);

    virtual ~ModelLoader() = default;

protected:
    /// Switches off the model's lights.
    static void _disableComponents(scene::Node& root);
    static void _setCollidersToTrigger(scene::Node& root);

private:
    /// What its kind does to the built tree, and the names that tell its meshes and textures in the statistics.
    virtual void _finish(scene::Node& root, const bundles::Model& model, const Materials& materials,
                         const std::string& fileName) const = 0;
    virtual std::string _errorText(const std::string& fileName, const std::string& cause) const = 0;
    virtual void _logFailure(const std::string& fileName, const std::string& cause) const = 0;
};

/// For glTF. Nodes whose names end in "LOD0" to "LOD4" become levels of detail.
class GltFastLoader final : public ModelLoader {
    static constexpr std::string_view k_SurfacePropId = "_Surface", k_DstBlendAlpha = "_DstBlendAlpha";

    void _finish(scene::Node& root, const bundles::Model& model, const Materials& materials,
                 const std::string& fileName) const override;
    std::string _errorText(const std::string& fileName, const std::string& cause) const override;
    void _logFailure(const std::string& fileName, const std::string& cause) const override;
    static void _updateMaterials(const bundles::Model& model, const Materials& materials);
    /// Sets a material up for the alpha mode of its look, unless it is set up so already; twice does what once does.
    static void _fixBlendMode(graphics::Material& material, const bundles::Model::Look& look);
    static void _setLodLevels(scene::Node& root);
};

/// For all other formats.
class TriLibLoader final : public ModelLoader {
    void _finish(scene::Node& root, const bundles::Model& model, const Materials& materials,
                 const std::string& fileName) const override;
    std::string _errorText(const std::string& fileName, const std::string& cause) const override;
    void _logFailure(const std::string& fileName, const std::string& cause) const override;
};

}  // namespace atrium::assets

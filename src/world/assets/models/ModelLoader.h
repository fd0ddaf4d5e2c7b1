#pragma once

#include "foundation/model/media/UrlObject.h"
#include "platform/bundles/models/Model.h"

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

    /// Picks the loader by the file's name. A cancelled load throws `Cancelled` and leaves nothing behind.
    static Task<Outcome> Load(Source source, CancelToken token);

    virtual ~ModelLoader() = default;

private:
    virtual void _finish(scene::Node& root) const = 0;
    virtual std::string _errorText(const std::string& fileName, const std::string& cause) const = 0;
};

/// For glTF. Nodes whose names end in "LOD0" to "LOD4" become levels of detail.
class GltFastLoader final : public ModelLoader {
    void _finish(scene::Node& root) const override;
    std::string _errorText(const std::string& fileName, const std::string& cause) const override;
};

/// For all other formats.
class TriLibLoader final : public ModelLoader {
    void _finish(scene::Node& root) const override;
    std::string _errorText(const std::string& fileName, const std::string& cause) const override;
};

}  // namespace atrium::assets

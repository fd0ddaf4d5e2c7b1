#pragma once

#include <functional>

#include "platform/bundles/Archive.h"
#include "platform/graphics/Lighting.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Animator.h"

namespace atrium::bundles {

/// What a model file holds, in the app's axes. Plain data, so that a worker can make it.
struct Model {
    enum class Alpha { Opaque, Mask, Blend };

    struct Look {
        std::string name;
        Color color = kWhite, emission = kBlack;
        float metallic = 0, smoothness = 0.3f, cutoff = 0.5f;
        Alpha alpha = Alpha::Opaque;
        bool isTwoSided = false;
        std::shared_ptr<graphics::Texture> colorMap, normalMap, metallicRoughnessMap, emissionMap;
    };
    struct Lamp {
        graphics::LightKind kind;
        Color color;
    };
    struct Part {
        std::string name;
        /// An earlier part, or -1 for the root.
        int parent = -1;
        Pose pose;
        Vec3 scale{1};
        std::shared_ptr<graphics::Mesh> mesh;
        /// Into `looks`, one for each sub-mesh.
        std::vector<int> looks;
        /// The parts that bend the mesh, one for each of its bind poses.
        std::vector<int> bones;
        std::optional<Lamp> lamp;
    };

    std::vector<Part> parts;
    std::vector<Look> looks;
    /// Each texture that the looks name, once, in the order first named; null for one that could not be read.
    std::vector<std::shared_ptr<graphics::Texture>> textures;
    /// Their tracks name parts by their paths from the root, "Armature/Hips/Spine".
    std::vector<scene::AnimationClip> animations;
    /// What was passed over, for the log.
    std::vector<std::string> warnings;
};

struct ImportOptions {
    int maxTextureSide = 2048;
    /// Converts the file's own unit to metres.
    bool useFileScale = true;
    /// What lies beside the model, found by file name. Nothing else is ever read, whatever the model names.
    Files beside;
};

/// Begins the reason of a model whose animations could not be read.
inline constexpr const char* kAnimationFailure = "The animations failed: ";

/// glTF, FBX, OBJ, STL, PLY or 3MF, by its extension.
bool IsModelName(std::string_view name);
/// Such a file, or a zip with one. Throws `FormatError`.
Model ImportModel(std::string_view fileName, ByteView file, ImportOptions options = {});

/// A binary glTF file with the parts, their meshes and lamps, and the looks' colours and colour maps.
Bytes WriteGlb(const Model& model);

/// Makes the parts as nodes below `root`, and gives the materials, one for each look. A look that is cut out by its
/// alpha has the cut-out shader, and one that blends the see-through one. A model with animations gets an animator
/// there, which plays the first.
std::vector<std::shared_ptr<graphics::Material>> BuildModel(scene::Node& root, const Model& model);

/// Model files are right-handed. Mirroring x keeps their fronts along z, and is its own inverse.
inline Vec3 Mirrored(Vec3 v) {
    return {-v.x, v.y, v.z};
}
inline Quat Mirrored(Quat q) {
    q.y = -q.y;
    q.z = -q.z;
    return q;
}

}  // namespace atrium::bundles

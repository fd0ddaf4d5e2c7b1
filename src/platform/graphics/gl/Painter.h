#pragma once

#include "platform/graphics/DrawList.h"
#include "platform/graphics/Lighting.h"
#include "platform/graphics/gl/Program.h"
#include "platform/graphics/gl/Uploads.h"

namespace atrium::graphics::gl {

inline constexpr size_t kMaxPointLights = 4;

/// The block `Frame` of Common.glsl.
struct FrameValues {
    Mat4 worldToClip{1}, clipToWorld{1}, worldToShadow{1};
    Vec3 eye;
    float time = 0;
    Vec4 sunDirection{0, 1, 0, 0}, sunColor, shadow, reflectionLevels;
    std::array<Vec4, kMaxPointLights> pointPlaces, pointColors;
};

/// Turns draw items into draw calls, on whatever framebuffer is bound. The context has one.
class Painter {
public:
    /// `features` are those that the view's light needs, or `kDepthOnly`.
    void Begin(const FrameValues& frame, uint32_t features);
    void Draw(std::span<const DrawItem* const> items);
    /// Covers the viewport, at the far plane.
    void Cover(const Material& material, DepthTest test, const PropertyBlock* values = nullptr);

private:
    /// Items that are drawn in one call: a run of one mesh by instancing, or items that are merged into one mesh,
    /// from `first` through `_nextMerged` to `last`, with the instance `instance`.
    struct Batch {
        size_t first = 0, count = 0, last = 0, vertices = 0, bones = 0, instance = 0;
        bool merges = false;
    };

    /// Adds an item to a batch that merges, or begins one.
    void _merge(size_t index, size_t vertices);
    bool _mergesWith(size_t first, size_t other) const;
    /// False when one of them is not fit to draw.
    bool _drawMerged(std::span<const DrawItem* const> items, const Batch& batch);
    void _drawBatch(const DrawItem& item, size_t firstInstance, size_t count);
    uint32_t _featuresOf(const DrawItem& item, const ValueSources& sources) const;
    void _setLight(const Program& program, const DrawItem& item, uint32_t features) const;
    void _setBones(std::span<const Mat4> bones);
    void _uploadInstances();
    /// Sub-meshes that follow one another are one range of indices.
    void _submit(const Mesh& mesh, int subMesh, size_t firstInstance, size_t count, int subMeshCount = 1);

    Name _frameBuffer{Name::Kind::Buffer}, _boneBuffer{Name::Kind::Buffer}, _instanceBuffer{Name::Kind::Buffer};
    std::vector<Instance> _instances;
    std::span<const DrawItem* const> _items;
    std::vector<Batch> _batches;
    std::vector<size_t> _nextMerged, _openGroups;
    std::vector<size_t> _group;
    Mesh _merged;
    /// The bones of a merged mesh that is still skinned, each item's after those of the items before it.
    std::vector<Mat4> _palette;
    const Material _plain{shader::kUnlit};
    SphericalHarmonics _ambient;
    uint32_t _viewFeatures = 0;
};

}  // namespace atrium::graphics::gl

#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/Asset.h"
#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/graphics/GpuCopy.h"

namespace atrium::graphics {

struct BoneWeights {
    std::array<uint16_t, 4> bones = {};
    Vec4 weights;
};

/// Offsets for every vertex, which apply whole at a weight of 100. `normals` may be empty.
struct BlendShape {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
};

/// Triangles, whose front is the side from which they run clockwise. After editing a mesh that has been drawn or
/// measured, call `MarkChanged`. A vertex list is either empty or as long as `positions`.
class Mesh : public Asset {
public:
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Color> colors;
    std::vector<Vec2> uv;
    /// Lightmaps use this set.
    std::vector<Vec2> uv2;
    std::vector<Vec2> uv3;
    /// Three for each triangle.
    std::vector<uint32_t> indices;
    /// Where in `indices` each sub-mesh after the first begins. Sub-mesh n is drawn with material n.
    std::vector<uint32_t> subMeshStarts;

    std::vector<BoneWeights> boneWeights;
    /// For each bone, from the mesh's space to the bone's.
    std::vector<Mat4> bindPoses;
    std::vector<BlendShape> blendShapes;

    void MarkChanged();
    /// Empties it and keeps its memory.
    void Clear();

    int VertexCount() const { return int(positions.size()); }
    int TriangleCount() const { return int(indices.size() / 3); }
    int SubMeshCount() const { return int(subMeshStarts.size()) + 1; }
    std::span<const uint32_t> SubMesh(int index) const;
    /// Indices added from now on belong to a new sub-mesh.
    void BeginSubMesh() { subMeshStarts.push_back(uint32_t(indices.size())); }
    /// -1 when there is none.
    int FindBlendShape(std::string_view shapeName) const;

    uint32_t AddVertex(Vec3 position, Vec3 normal, Vec2 texturePosition = {});
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    /// Clockwise from the front.
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    /// Adds another mesh's triangles (of one sub-mesh, or of all) to the last sub-mesh, without bones and shapes.
    void Append(const Mesh& other, const Mat4& transform = Mat4(1), int subMesh = -1);
    void RecalculateNormals();
    /// Turns it inside out.
    void FlipFaces();

    const Bounds& GetBounds() const;
    /// Holds until the next `MarkChanged`.
    void SetBounds(const Bounds& bounds) { _bounds = bounds; }

    mutable GpuCopy gpu;

private:
    mutable std::optional<Bounds> _bounds;
};

}  // namespace atrium::graphics

/*
 * Builds and edits triangle meshes held as parallel vertex lists and one list of indices. Edits
 * that move or add vertices end in `MarkChanged`, which drops the cached bounds and touches the
 * GPU copy; those that alter only indices or normals touch just the GPU copy, as bounds depend on
 * positions alone. `GetBounds` measures again when it is next asked.
 */
#include "platform/graphics/Mesh.h"

#include <algorithm>

namespace atrium::graphics {
namespace {

/// Adds the chosen vertices' values to a list, which gets filled up when only one of the two meshes has it.
template <class T>
void AppendValues(std::vector<T>& list, size_t oldCount, const std::vector<T>& source,
                  const std::vector<uint32_t>& chosen, T filler) {
    if (list.empty() && source.empty()) return;
    // Vertices from before that lacked this attribute get the filler, so the new values line up
    // with their positions.
    list.resize(oldCount, filler);
    for (uint32_t index : chosen) list.push_back(index < source.size() ? source[index] : filler);
}

}  // namespace

void Mesh::MarkChanged() {
    _bounds.reset();
    gpu.Touch();
}

void Mesh::Clear() {
    [](auto&... lists) { (lists.clear(), ...); }(positions, normals, colors, uv, uv2, uv3, indices, subMeshStarts,
                                                 boneWeights, bindPoses, blendShapes);
    MarkChanged();
}

std::span<const uint32_t> Mesh::SubMesh(int index) const {
    if (index < 0 || index >= SubMeshCount()) return {};
    // With 12 indices and a start at 6, sub-mesh 0 is 0 to 6 and sub-mesh 1 is 6 to 12. Clamping
    // to the list and to `end` turns starts that lie too far on into an empty range.
    size_t end = std::min<size_t>(index + 1 < SubMeshCount() ? subMeshStarts[index] : indices.size(), indices.size());
    size_t begin = std::min<size_t>(index == 0 ? 0 : subMeshStarts[index - 1], end);
    return std::span(indices).subspan(begin, end - begin);
}

int Mesh::FindBlendShape(std::string_view shapeName) const {
    auto found = std::ranges::find(blendShapes, shapeName, &BlendShape::name);
    return found == blendShapes.end() ? -1 : int(found - blendShapes.begin());
}

// Normals and texture positions have to be as long as `positions` beforehand, since each grows by
// one. Colours are left to the caller, who fills them up as `LineRenderer` does.
uint32_t Mesh::AddVertex(Vec3 position, Vec3 normal, Vec2 texturePosition) {
    positions.push_back(position);
    normals.push_back(normal);
    uv.push_back(texturePosition);
    MarkChanged();
    return uint32_t(positions.size() - 1);
}

void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    for (uint32_t index : {a, b, c}) indices.push_back(index);
    gpu.Touch();
}

void Mesh::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // The corners go round the edge, and the diagonal from a to c splits them into two triangles
    // that run the same way.
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void Mesh::Append(const Mesh& other, const Mat4& transform, int subMesh) {
    constexpr uint32_t kUnused = ~0u;
    size_t oldCount = positions.size(), oldIndexCount = indices.size();
    // `places` maps the other mesh's vertices to their new indices, so that shared ones stay
    // shared and unused ones aren't copied. After 10 vertices, the indices 5, 7, 5 become 10, 11,
    // 10.
    std::vector<uint32_t> chosen, places(other.positions.size(), kUnused);
    for (uint32_t index : subMesh < 0 ? std::span(other.indices) : other.SubMesh(subMesh)) {
        // `at` throws on an index beyond the other mesh's vertices.
        if (places.at(index) == kUnused) {
            places[index] = uint32_t(oldCount + chosen.size());
            chosen.push_back(index);
        }
        indices.push_back(places[index]);
    }
    AppendValues(positions, oldCount, other.positions, chosen, Vec3());
    AppendValues(normals, oldCount, other.normals, chosen, kUp);
    AppendValues(colors, oldCount, other.colors, chosen, kWhite);
    AppendValues(uv, oldCount, other.uv, chosen, Vec2());
    AppendValues(uv2, oldCount, other.uv2, chosen, Vec2());
    AppendValues(uv3, oldCount, other.uv3, chosen, Vec2());

    // Under uneven scaling, the plain transform would tilt normals off their surfaces; the inverse
    // transpose keeps them perpendicular.
    glm::mat3 forNormals = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (size_t i = oldCount; i < positions.size(); ++i) {
        positions[i] = transform * Vec4(positions[i], 1);
        if (!normals.empty()) normals[i] = Normalized(forNormals * normals[i]);
    }
    // A mirroring transform reverses the winding, so two corners of each added triangle are
    // swapped to keep its front outside.
    if (glm::determinant(glm::mat3(transform)) < 0) {
        for (size_t i = oldIndexCount; i + 2 < indices.size(); i += 3) std::swap(indices[i], indices[i + 1]);
    }
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vec3());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vec3 corner = positions.at(indices[i]);
        // The cross product grows with the triangle's area, so larger triangles weigh more in the
        // normals of shared vertices. A vertex that no triangle uses ends up with `kUp`.
        Vec3 normal = Cross(positions.at(indices[i + 1]) - corner, positions.at(indices[i + 2]) - corner);
        for (size_t k = 0; k < 3; ++k) normals[indices[i + k]] += normal;
    }
    // Not `Normalized`: the sums of tiny triangles are tiny, and still good.
    for (Vec3& normal : normals) normal = Length(normal) > 0 ? normal / Length(normal) : kUp;
    gpu.Touch();
}

void Mesh::FlipFaces() {
    // Winding and normals turn together, or the lighting would disagree with the visible side.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i], indices[i + 1]);
    for (Vec3& normal : normals) normal = -normal;
    gpu.Touch();
}

const Bounds& Mesh::GetBounds() const {
    if (!_bounds) {
        // Starting from the first vertex keeps the origin out of the box, unless the mesh is
        // empty, which gives a box of no size there.
        Vec3 min = positions.empty() ? Vec3() : positions[0], max = min;
        for (Vec3 position : positions) {
            min = glm::min(min, position);
            max = glm::max(max, position);
        }
        _bounds = Bounds::Between(min, max);
    }
    return *_bounds;
}

}  // namespace atrium::graphics

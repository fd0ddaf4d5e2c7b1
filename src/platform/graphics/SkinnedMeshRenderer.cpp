/*
 * Turns a mesh with bones and blend shapes into something drawable. For drawing, the shapes are
 * added on the CPU into a private copy of the mesh and the bones go out as a list of world
 * matrices; baking applies both on the CPU and writes a plain mesh. Both paths share `_weights`,
 * which may be shorter than the mesh's list of shapes: a missing entry counts as zero.
 */
#include "platform/graphics/SkinnedMeshRenderer.h"

#include <algorithm>

namespace atrium::graphics {
namespace {

// Weights are percentages: 50 adds half of a shape's offsets.
constexpr float kFullWeight = 100;

void AddOffsets(std::vector<Vec3>& values, const std::vector<Vec3>& offsets, float amount) {
    // Stops at the shorter list, so a shape that has no normal offsets leaves the normals alone.
    for (size_t i = 0; i < std::min(values.size(), offsets.size()); ++i) values[i] += offsets[i] * amount;
}

}  // namespace

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    // The cast turns a negative index into a huge one, so this one comparison rejects both ends.
    if (!mesh || size_t(index) >= mesh->blendShapes.size()) return;
    if (size_t(index) >= _weights.size()) _weights.resize(mesh->blendShapes.size());
    _weights[index] = weight;
}

void SkinnedMeshRenderer::SetBlendShapeWeights(std::span<const float> weights) {
    if (!mesh) return;
    const size_t shapes = mesh->blendShapes.size();
    if (_weights.size() < shapes) _weights.resize(shapes);
    // Shapes past the given ones keep their weights: three weights for five shapes change 0 to 2
    // and leave 3 and 4.
    std::copy_n(weights.begin(), std::min(weights.size(), shapes), _weights.begin());
}

float SkinnedMeshRenderer::BlendShapeWeight(int index) const {
    return size_t(index) < _weights.size() ? _weights[index] : 0;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& result) const {
    if (!mesh) return result.Clear();
    // The bones and the shapes are applied here, and left out of the copy: a body's shapes weigh many times its
    // vertices.
    result.name = mesh->name;
    result.colors = mesh->colors;
    result.uv = mesh->uv;
    result.uv2 = mesh->uv2;
    result.uv3 = mesh->uv3;
    result.indices = mesh->indices;
    result.subMeshStarts = mesh->subMeshStarts;
    // Fills in positions and normals. It must come before the bones, as the shapes' offsets are in
    // the mesh's unposed space.
    _applyBlendShapes(result);
    if (_isSkinned()) {
        // Bone matrices lead to world space; this brings the vertices back, so that drawing the
        // result at this node doesn't apply its transform twice.
        Mat4 toLocal = glm::inverse(GetNode().WorldMatrix());
        std::vector<Mat4> matrices;
        for (size_t bone = 0; bone < mesh->bindPoses.size(); ++bone) matrices.push_back(toLocal * _boneMatrix(bone));
        // Neighbouring vertices mostly hang from the same bones alike: their matrix is made once.
        const BoneWeights* last = nullptr;
        Mat4 matrix(0);
        glm::mat3 turn(0);
        for (size_t i = 0; i < result.positions.size(); ++i) {
            const BoneWeights& skin = mesh->boneWeights[i];
            if (!last || skin.bones != last->bones || skin.weights != last->weights) {
                matrix = Mat4(0);
                for (int k = 0; k < 4; ++k) {
                    if (skin.weights[k] != 0 && skin.bones[k] < matrices.size())
                        matrix += matrices[skin.bones[k]] * skin.weights[k];
                }
                turn = glm::mat3(matrix);
                last = &skin;
            }
            result.positions[i] = matrix * Vec4(result.positions[i], 1);
            if (i < result.normals.size()) result.normals[i] = Normalized(turn * result.normals[i]);
        }
    }
    // The pose is now in the vertices; bone data left in a reused `result` would bend them again.
    result.boneWeights.clear();
    result.bindPoses.clear();
    result.blendShapes.clear();
    result.MarkChanged();
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
    if (!_isSkinned()) return Renderer::WorldBounds();
    // A skinned vertex lies between the places where its bones would each put it.
    Bounds bounds = mesh->GetBounds().Transformed(_boneMatrix(0));
    for (size_t bone = 1; bone < mesh->bindPoses.size(); ++bone) {
        bounds.Include(mesh->GetBounds().Transformed(_boneMatrix(bone)));
    }
    return bounds;
}

void SkinnedMeshRenderer::ListFields(Fields& fields) {
    MeshRenderer::ListFields(fields);
    ATRIUM_FIELDS(bones, rootBone);
    fields("blendShapeWeights", _weights);
}

const Mesh* SkinnedMeshRenderer::MeshToDraw(Vec3 eye) {
    // With no weights set, or all zero, the mesh itself is drawn and no copy is made.
    if (!mesh || std::ranges::all_of(_weights, [](float weight) { return weight == 0; })) return mesh.get();
    if (_shapedFrom.lock() != mesh) {
        _shaped = *mesh;
        _shaped.blendShapes = {};
        _shapedFrom = mesh;
        // An empty list differs from `_weights`, which has a nonzero entry here, so a new copy is
        // always shaped below.
        _shapedWeights.clear();
    }
    if (_shapedWeights != _weights) {
        _shapedWeights = _weights;
        _applyBlendShapes(_shaped);
    }
    return &_shaped;
}

std::span<const Mat4> SkinnedMeshRenderer::BonesToDraw() {
    _boneMatrices.resize(_isSkinned() ? std::min<size_t>(mesh->bindPoses.size(), kMaxBones) : 0);
    for (size_t bone = 0; bone < _boneMatrices.size(); ++bone) _boneMatrices[bone] = _boneMatrix(bone);
    return _boneMatrices;
}

bool SkinnedMeshRenderer::_isSkinned() const {
    // `BakeMesh` indexes the bone weights by vertex and relies on the sizes being equal.
    return mesh && !bones.empty() && !mesh->bindPoses.empty() && mesh->boneWeights.size() == mesh->positions.size();
}

Mat4 SkinnedMeshRenderer::_boneMatrix(size_t bone) const {
    // No bind pose here: these vertices stand where an unskinned mesh would.
    if (bone >= bones.size() || !bones[bone]) return GetNode().WorldMatrix();
    return bones[bone]->WorldMatrix() * mesh->bindPoses[bone];
}

void SkinnedMeshRenderer::_applyBlendShapes(Mesh& result) const {
    // Starts from the mesh's own vertices each time; adding to the last result would pile up
    // offsets.
    result.positions = mesh->positions;
    result.normals = mesh->normals;
    for (size_t i = 0; i < std::min(_weights.size(), mesh->blendShapes.size()); ++i) {
        if (_weights[i] == 0) continue;
        AddOffsets(result.positions, mesh->blendShapes[i].positions, _weights[i] / kFullWeight);
        AddOffsets(result.normals, mesh->blendShapes[i].normals, _weights[i] / kFullWeight);
    }
    result.MarkChanged();
}

}  // namespace atrium::graphics

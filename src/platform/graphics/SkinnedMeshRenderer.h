#pragma once

#include <span>

#include "platform/graphics/Renderer.h"

namespace atrium::graphics {

/// A mesh that bones bend and blend shapes change. Without bones it stands at its own node.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    static constexpr int kMaxBones = 256;

    /// One for each of the mesh's bind poses. An empty one leaves its vertices with this node.
    std::vector<Ref<scene::Node>> bones;
    Ref<scene::Node> rootBone;

    /// 100 is full; weights are not clamped. An index that the mesh doesn't have is ignored.
    void SetBlendShapeWeight(int index, float weight);
    /// The first shapes' weights, in order: a face sets all of its own at once.
    void SetBlendShapeWeights(std::span<const float> weights);
    float BlendShapeWeight(int index) const;

    /// The mesh as it stands now, in this node's space.
    void BakeMesh(Mesh& result) const;

    /// Follows the bones.
    Bounds WorldBounds() const override;
    void ListFields(Fields& fields) override;

private:
    const Mesh* MeshToDraw(Vec3 eye) override;
    std::span<const Mat4> BonesToDraw() override;
    bool _isSkinned() const;
    Mat4 _boneMatrix(size_t bone) const;
    void _applyBlendShapes(Mesh& result) const;

    std::vector<float> _weights;
    std::vector<float> _shapedWeights;
    std::weak_ptr<Mesh> _shapedFrom;
    Mesh _shaped;
    std::vector<Mat4> _boneMatrices;
};

}  // namespace atrium::graphics

#pragma once

#include <array>
#include <span>

#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/Texture.h"

namespace atrium::avatar {

/// Bakes how far a generator, posed by its shapes' weights, moves each vertex of a mesh into a float texture, one
/// texel for each vertex, and points the mesh's third UV set at the texels. The generator must have the mesh's
/// vertices in the same order.
struct BlendShapeBake {
    static constexpr int channel = 2;

    BlendShapeBake(const graphics::Mesh& source, std::span<const float> weights, graphics::SkinnedMeshRenderer& target,
                   std::shared_ptr<graphics::Texture>& bakedTexture);

    int vertexCount = 0;

private:
    /// Each vertex's offset, and the same as a texel's colour: kept only while the bake runs.
    std::vector<Vec3> _deltaVertices;
    std::vector<Vec4> _deltaColors;
};

/// Makes the look loader bake with it.
void UseBlendShapeBake();

/// A check of the head's generators that nothing else uses: once before its first frame it finds those of the first
/// four levels below `builder`, puts a random weight on each of their shapes from the 30th on, and sets them back to 0.
class BlendShapeBaker : public scene::Component {
public:
    static constexpr int kFirstPosedShape = 29;

    /// Not used.
    std::vector<Ref<graphics::SkinnedMeshRenderer>> targets;
    Ref<scene::Node> builder;
    std::array<Ref<graphics::SkinnedMeshRenderer>, 4> sources;

    /// Where the generator of `level` lies below `builder`.
    static std::string SourcePath(int level);

private:
    void OnStart() override;
};

/// The first four levels' generators, hidden, where a `BlendShapeBaker` on `parent` finds them, and the baker.
BlendShapeBaker& AddBlendShapeBaker(scene::Node& parent);

}  // namespace atrium::avatar

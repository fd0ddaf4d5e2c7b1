#pragma once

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
};

/// Makes the look loader bake with it.
void UseBlendShapeBake();

}  // namespace atrium::avatar

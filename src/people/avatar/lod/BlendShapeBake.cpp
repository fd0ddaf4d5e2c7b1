#include "people/avatar/lod/BlendShapeBake.h"

#include "people/avatar/art/HeadMeshes.h"
#include "people/avatar/config/AvatarConfigLoader.h"
#include "platform/base/Log.h"

namespace atrium::avatar {

BlendShapeBake::BlendShapeBake(const graphics::Mesh& source, std::span<const float> weights,
                               graphics::SkinnedMeshRenderer& target,
                               std::shared_ptr<graphics::Texture>& bakedTexture) {
    bakedTexture = nullptr;
    if (!target.mesh) return;
    graphics::Mesh& rest = *target.mesh;
    graphics::Mesh posed;
    posed.name = "Cloned temp avatar mesh: " + target.GetNode().name;
    posed.positions = source.positions;
    for (size_t shape = 0; shape < std::min(weights.size(), source.blendShapes.size()); ++shape) {
        if (weights[shape] == 0) continue;
        const auto& offsets = source.blendShapes[shape].positions;
        for (size_t i = 0; i < std::min(offsets.size(), posed.positions.size()); ++i)
            posed.positions[i] += offsets[i] * (weights[shape] / 100);
    }
    vertexCount = rest.VertexCount();
    if (posed.VertexCount() != vertexCount) {
        Log::Error("BlendShapeBake: {} has {} vertices, and its generator {}", target.GetNode().name, vertexCount,
                   posed.VertexCount());
        return;
    }
    const DeltaTextureSize size = DeltaTextureSize::For(vertexCount);
    WriteDeltaTexels(rest);
    auto texture = std::make_shared<graphics::Texture>(graphics::TextureLayout{
        .width = size.width, .height = size.height, .format = graphics::PixelFormat::RgbaFloat});
    texture->filter = graphics::Filter::Point;
    texture->wrap = graphics::Wrap::Clamp;
    texture->name = "baked skin: " + target.GetNode().name;
    auto* texels = reinterpret_cast<float*>(texture->EditPixels().data());
    for (int i = 0; i < vertexCount; ++i) {
        const Vec3 offset = posed.positions[size_t(i)] - rest.positions[size_t(i)];
        float* texel = texels + size_t(i) * 4;
        texel[0] = offset.x, texel[1] = offset.y, texel[2] = offset.z, texel[3] = 1;
    }
    bakedTexture = std::move(texture);
}

void UseBlendShapeBake() {
    AvatarConfigLoader::Baker() = [](const graphics::Mesh& generator, std::span<const float> weights,
                                     graphics::SkinnedMeshRenderer& target) {
        std::shared_ptr<graphics::Texture> baked;
        BlendShapeBake(generator, weights, target, baked);
        return baked;
    };
}

}  // namespace atrium::avatar

/*
 * Adds speed times frame time to the texture offset on the renderer's own material, so others
 * sharing the original stay still.
 */
#include "foundation/rendering/materials/UvScroller.h"

#include <cmath>

#include "platform/graphics/Renderer.h"

namespace atrium::rendering {

void UvScroller::OnUpdate() {
    const Ref<graphics::Renderer> renderer = Get<graphics::Renderer>();
    if (!renderer) return;
    graphics::Material& material = renderer->OwnMaterial();
    const Vec2 offset = material.TextureOffset(texture) + speed * Time::Delta();
    // Only the fraction is kept, lest a growing offset lose precision: 1.25 becomes 0.25, and
    // -0.25 becomes 0.75.
    material.SetTextureOffset({offset.x - std::floor(offset.x), offset.y - std::floor(offset.y)}, texture);
}

}  // namespace atrium::rendering

/*
 * Draws a texture given from outside through the renderer's property block, on a material loaded
 * at start. SetNewTexture and Clear both end in _show, which does nothing without a renderer.
 */
#include "tools/media/mirrors/Copy.h"

#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Resources.h"
#include "tools/media/MediaShaders.h"

namespace atrium::media {

using graphics::Texture;

void Copy::OnStart() {
    if (!renderer) renderer = Get<graphics::Renderer>();
    if (renderer) renderer->SetMaterial(scene::LoadResource<graphics::Material>(kAndroidWebMaterial));
    _show(Texture::Black());
}

void Copy::SetNewTexture(std::shared_ptr<Texture> texture, bool, bool flipV, bool flipH) {
    if (!texture) return _show(Texture::Black());
    _currentTexture = std::move(texture);
    flipVertical = flipV;
    flipHorizontal = flipH;
    _show(_currentTexture);
}

void Copy::Clear() {
    _currentTexture.reset();
    _show(Texture::Black());
}

std::shared_ptr<Texture> Copy::ShownTexture() const {
    // Read back from the block, so after a null texture this is black while CurrentTexture still
    // returns the earlier one.
    return renderer ? renderer->GetPropertyBlock().GetTexture(MainTex) : nullptr;
}

void Copy::_show(const std::shared_ptr<Texture>& texture) {
    if (!renderer) return;
    // The texture goes into this renderer's block, and the loaded material is not written to.
    graphics::PropertyBlock& block = renderer->EditPropertyBlock();
    block.SetTexture(MainTex, texture);
    block.SetFloat(FlipY, 1);
}

}  // namespace atrium::media

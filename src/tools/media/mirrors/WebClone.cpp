/*
 * Copies the source page into a render texture that the source surface and the Copy child both
 * show. Show builds the texture and the material and listens for frames; a frame merely sets
 * _hasNewFrame, and OnUpdate does the copying, at most once per update. _overrideMaterial doubles
 * as the switch: while it is null, nothing is copied.
 */
#include "tools/media/mirrors/WebClone.h"

#include "foundation/core/device/DeviceInfo.h"
#include "platform/browser/WebSurface.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Rendering.h"
#include "platform/scene/Resources.h"
#include "tools/media/MediaShaders.h"
#include "tools/media/mirrors/Copy.h"

namespace atrium::media {

using graphics::Material;

void WebClone::OnCreate() {
    _copy = GetNode().GetInChildren<Copy>(scene::Search::All);
}

void WebClone::Show() {
    BaseWebMirror::Show();
    browser::IWebPage* page = Prefab ? Prefab->Page() : nullptr;
    if (!page) return;
    if (target) target->SetMaterial(Material::Create(kWebShader));
    const bool mipmaps = textureMipMapped && !core::DeviceInfo::IsLowEndDevice();
    _renderTexture = std::make_shared<graphics::RenderTexture>(
        graphics::TextureLayout{.width = page->Width(), .height = page->Height(), .mipmaps = mipmaps});
    // Trilinear filtering blends between mipmap levels, so it is chosen only when the texture has
    // them.
    _renderTexture->filter = mipmaps ? graphics::Filter::Trilinear : graphics::Filter::Bilinear;
    _renderTexture->wrap = graphics::Wrap::Clamp;
    Prefab->SetShownTexture(_renderTexture);
    const auto material = scene::LoadResource<Material>(kAndroidWebMaterial);
    // A copy of the loaded material, owned by this mirror.
    _overrideMaterial = material ? std::make_shared<Material>(*material) : nullptr;
    // A second Show without a Hide would otherwise leave two handlers.
    page->OnFrame.RemoveAll(this);
    page->OnFrame.Add(this, [this] { _hasNewFrame = true; });
    // Copies the page as it stands now, as a still page may not bring another frame soon.
    _hasNewFrame = true;
    if (_copy) _copy->SetNewTexture(_renderTexture);
}

void WebClone::Hide() {
    BaseWebMirror::Hide();
    _overrideMaterial.reset();
    // The source's copy would no longer follow the page: it shows the page itself again.
    if (Prefab) {
        Prefab->SetShownTexture(nullptr);
        if (browser::IWebPage* page = Prefab->Page()) page->OnFrame.RemoveAll(this);
    }
    if (_copy) _copy->Clear();
    _renderTexture.reset();
}

void WebClone::OnUpdate() {
    // The material is tested first, so a frame mark is not used up while copying is off.
    if (_overrideMaterial && std::exchange(_hasNewFrame, false)) _blit();
}

void WebClone::_blit() {
    browser::IWebPage* page = Prefab ? Prefab->Page() : nullptr;
    if (!page || !_renderTexture) return;
    try {
        graphics::Blit(page->Picture(), *_renderTexture, _overrideMaterial.get());
    } catch (const graphics::GraphicsError& error) {
        Log::Warning("[WebClone] The page is not copied: {}", error.what());
        // Stops further tries until the next Show makes the material again.
        _overrideMaterial.reset();
    }
}

void WebClone::ListFields(Fields& fields) {
    BaseWebMirror::ListFields(fields);
    ATRIUM_FIELDS(textureMipMapped);
}

}  // namespace atrium::media

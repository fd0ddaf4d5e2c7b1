/*
 * Waits until the panel has a picture, makes a render texture sized after the page, gives it to
 * the renderer's material, and copies the picture into it at every update. OnStart begins the wait
 * and OnUpdate runs beside it, so copying starts once renderTexture is there. The picture is asked
 * for anew each time, so a panel that loses its page merely pauses the copy.
 */
#include "tools/media/mirrors/CloneWebViewTexture.h"

#include <cmath>

#include "platform/browser/WebSurface.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/Texture.h"
#include "tools/media/mirrors/MirrorSources.h"

namespace atrium::media {

namespace {

std::string NameOf(const Ref<IWebViewPanel>& panel) {
    // The panel interface has no node of its own, so the name is reached through a cast to the
    // component.
    const auto* component = dynamic_cast<const scene::Component*>(panel.Get());
    return component ? component->GetNode().name : "none";
}

}  // namespace

bool CloneWebViewTexture::Equality(const Bytes* first, const Bytes* second) {
    return first && second && *first == *second;
}

std::shared_ptr<graphics::Texture> CloneWebViewTexture::_picture() const {
    const Ref<browser::WebSurface> surface = webView ? webView->MainSurface() : Ref<browser::WebSurface>();
    browser::IWebPage* page = surface ? surface->Page() : nullptr;
    return page ? page->Picture() : nullptr;
}

Task<> CloneWebViewTexture::_waitForPage() {
    co_await Until([this] { return bool(_picture()); });
    Log::Info("<color=#FFFF00>Webview</color> ready\n\n");
    // A texture given beforehand is kept as it is, and is not put on the renderer here.
    if (renderTexture) co_return;
    browser::IWebPage& page = *webView->MainSurface()->Page();
    // A page 1280 wide with superSample 0.5 gives 640; the floor of 1 keeps a tiny page or factor
    // from asking for an empty texture.
    const int width = std::max(1, int(float(page.Width()) * superSample));
    const int height = std::max(1, int(float(page.Height()) * superSample));
    renderTexture = std::make_shared<graphics::RenderTexture>(graphics::TextureLayout{
        .width = width, .height = height, .format = graphics::PixelFormat::Linear, .mipmaps = EnableMipmap});
    renderTexture->name = std::string(kTextureName);
    renderTexture->wrap = graphics::Wrap::Clamp;
    if (const Ref<graphics::Renderer> renderer = Get<graphics::Renderer>())
        renderer->OwnMaterial().SetMainTexture(renderTexture);
}

void CloneWebViewTexture::OnUpdate() {
    const std::shared_ptr<graphics::Texture> picture = _picture();
    if (!picture || !renderTexture) {
        Log::Info("{0} - {1}", NameOf(webView), renderTexture ? renderTexture->name : "none");
        return;
    }
    if (!_copies) return;
    try {
        graphics::Blit(picture, *renderTexture);
    } catch (const graphics::GraphicsError& error) {
        // Without a GPU there is nothing to copy with: the copy stays as it is.
        Log::Warning("[CloneWebViewTexture] The page is not copied: {}", error.what());
        // Nothing sets this again, so one failure ends the copying for this component's life.
        _copies = false;
    }
}

void CloneWebViewTexture::ListFields(Fields& fields) {
    ATRIUM_FIELDS(EnableMipmap, webView, superSample);
}

}  // namespace atrium::media

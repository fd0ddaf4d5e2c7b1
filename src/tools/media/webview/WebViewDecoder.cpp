/*
 * Turns transport messages into a texture: `_assembly` joins them into a picture, a worker decodes
 * it, and `_show` hands the result to the mesh, the canvas image and the listeners. `_ready` is
 * false from the start of a decoding to its end and keeps a second one from starting.
 */
#include "tools/media/webview/WebViewDecoder.h"

#include "platform/base/Jobs.h"
#include "platform/canvas/Image.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"

namespace atrium::media {

void WebViewDecoder::ListFields(Fields& fields) {
    ATRIUM_FIELDS(label, TargetMesh, UiRawImage);
}

void WebViewDecoder::Action_ProcessImageData(ByteView message) {
    if (!IsActiveAndEnabled()) return;
    _assembly.label = label;
    // Messages are taken during a decoding too; `_ready` tells the assembly whether a picture can
    // be handed out now.
    std::optional<WebViewFrameAssembly::Picture> picture = _assembly.Take(message, _ready);
    if (picture) _decoding = _decode(std::move(*picture));
}

Task<> WebViewDecoder::_decode(WebViewFrameAssembly::Picture picture) {
    _ready = false;
    // The worker owns the picture and returns the reason with the image, so it touches no member
    // of the component.
    auto decoded = co_await OnWorker([picture = std::move(picture)] {
        std::string why;
        std::optional<graphics::Image> image = DecodeWebViewFrame(picture, why);
        return std::pair(std::move(image), why);
    });
    _ready = true;
    auto& [image, why] = decoded;
    if (!image) {
        // This failure keeps the last texture; the others drop it, and `ReceivedTexture` is then
        // null.
        if (why.starts_with("texture is smaller")) {
            Log::Error("{}", why);
        } else {
            Log::Warning("A picture of a shared web view was dropped: {}", why);
            _texture.reset();
        }
        co_return;
    }
    _show(std::move(*image));
}

void WebViewDecoder::_show(graphics::Image image) {
    // At an unchanged size the texture object is reused, so whoever holds it sees the new picture.
    // A new size needs a new object, which is assigned again below.
    if (!_texture || _texture->Width() != image.width || _texture->Height() != image.height) {
        _texture = std::make_shared<graphics::Texture>(std::move(image), false);
        _texture->name = "WebViewStreamTexture";
        _texture->filter = graphics::Filter::Bilinear;
        _texture->wrap = graphics::Wrap::Clamp;
    } else {
        _texture->SetImage(std::move(image));
    }
    if (TargetMesh) {
        if (Ref<graphics::Renderer> renderer = TargetMesh->Get<graphics::Renderer>();
            renderer && renderer->SharedMaterial())
            renderer->SharedMaterial()->SetMainTexture(_texture);
    }
    if (UiRawImage) UiRawImage->texture = _texture;
    OnReceivedTexture2D(_texture);
}

void WebViewDecoder::OnDisable() {
    _decoding.Cancel();
    // A cancelled decoding does not reach the line that sets this, and without it no picture would
    // be decoded after the next enabling.
    _ready = true;
}

}  // namespace atrium::media

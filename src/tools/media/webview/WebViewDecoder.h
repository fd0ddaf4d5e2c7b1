#pragma once

#include "platform/scene/Component.h"
#include "tools/media/webview/WebViewFrameChunk.h"

namespace atrium::canvas {
class Image;
}
namespace atrium::graphics {
class Texture;
}

namespace atrium::media {

/// Shows the pictures of a shared web view that arrive in messages (`WebViewFrameChunk`): each is put together,
/// decoded on a worker and shown on a mesh's material, a canvas image, or to whoever listens. One picture is decoded
/// at a time; one that is complete meanwhile is not shown, and the next is.
class WebViewDecoder : public scene::Component {
public:
    int32_t label = WebViewFrameChunk::kLabel;
    /// Its renderer's material shows the picture.
    Ref<scene::Node> TargetMesh;
    Ref<canvas::Image> UiRawImage;
    /// With each picture that is shown.
    Event<const std::shared_ptr<graphics::Texture>&> OnReceivedTexture2D;

    /// One message of the transport.
    void Action_ProcessImageData(ByteView message);
    /// No picture is being decoded.
    bool ReadyToGetFrame() const { return _ready; }
    /// "WebViewStreamTexture"; null before the first picture, and after one that failed.
    const std::shared_ptr<graphics::Texture>& ReceivedTexture() const { return _texture; }

    void ListFields(Fields& fields) override;

private:
    void OnDisable() override;

    Task<> _decode(WebViewFrameAssembly::Picture picture);
    void _show(graphics::Image image);

    WebViewFrameAssembly _assembly;
    std::shared_ptr<graphics::Texture> _texture;
    Task<> _decoding;
    bool _ready = true;
};

}  // namespace atrium::media

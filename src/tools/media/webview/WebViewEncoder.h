#pragma once

#include "platform/scene/Component.h"
#include "tools/media/webview/WebViewFrameChunk.h"

namespace atrium::browser {
class IWebPage;
class WebSurface;
}  // namespace atrium::browser

namespace atrium::media {

class WebViewFrameTransport;

/// Shares a web view with the others in the room as it changes: up to `StreamFPS` pictures a second, and at most one
/// every two frames, each read from the page, encoded as a JPEG on a worker and sent in messages
/// (`WebViewFrameChunk`) through the room's transport, which it makes a server while it is enabled. One picture is
/// on its way at a time. M on the desktop's keyboard asks for one more.
class WebViewEncoder : public scene::Component {
public:
    /// What the streaming kit captured; with the main camera, nothing is.
    enum class CaptureMode { RenderCamera, MainCamera, FullScreen, Desktop };

    int Quality = 40;
    /// 0 or less sends nothing.
    float StreamFPS = 20;
    bool GZipMode = false;
    CaptureMode captureMode = CaptureMode::RenderCamera;
    int32_t label = WebViewFrameChunk::kLabel;
    int32_t maxID = WebViewFrameChunk::kMaxId;
    int chunkSize = WebViewFrameChunk::kChunkSize;
    /// The page to share; the first below it when empty.
    Ref<browser::WebSurface> source;
    /// The room's when empty.
    Ref<WebViewFrameTransport> transport;

    /// Each message, in order.
    Event<ByteView> OnDataByteReadyEvent;

    /// One more picture; nothing while no page is known or a picture is on its way.
    void RequestTextureUpdate();
    void Action_UpdateTexture() { RequestTextureUpdate(); }
    /// The send loop, from 3 s after the app started.
    void StartAll();
    /// Ends the send loop and the picture on its way, and closes the transport.
    void StopAll();

    bool NeedUpdateTexture() const { return _needsPicture; }
    bool EncodingTexture() const { return _isEncoding; }
    /// That of the next picture.
    int32_t DataId() const { return _dataId; }

    void ListFields(Fields& fields) override;

private:
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override { StopAll(); }
    void OnQuit() override { StopAll(); }

    Task<> _sendLoop();
    Task<> _capture();

    browser::IWebPage* _webView = nullptr;
    Vec2 _resolution;
    Task<> _loop, _picture;
    double _next = 0;
    bool _stop = true;
    bool _needsPicture = false;
    bool _isEncoding = false;
    int32_t _dataId = 0;
};

}  // namespace atrium::media

#pragma once

#include "platform/base/Bytes.h"
#include "platform/scene/Component.h"
#include "tools/media/DisplayControls.h"

namespace atrium::relay {
class View;
}
namespace atrium::browser {
class WebSurface;
}

namespace atrium::media {

class StreamWriter;
class WebStream;

/// Streams a screen's web page to the room as a picture: while this client is the host, it looks at the page's
/// pixels, skips what did not change (by a hash of a sample), has the changed ones made into JPEG files on a worker
/// that reads the page's own frame, and uploads each under the screen's stream file name; the screen then tells the
/// viewers. The main thread touches no pixel but the sample. A still page is looked at less and less often.
class WebDisplayStream : public scene::Component {
public:
    WebDisplayStream();
    ~WebDisplayStream() override;

    static constexpr int jpegQuality = 50;
    static constexpr float MinInterval = 0.12f, IntervalGrowth = 0.3f, MaxInterval = 3;
    static constexpr float UploadTimeoutSeconds = 10;
    static constexpr int HashSampleCount = 256;
    static constexpr const char* UploadDirectory = "streams";
    static constexpr const char* UploadFile = "webstream.jpg";

    /// With the view's id, after each upload; the web face sets it while it is shown.
    Action<int> OnUploaded;
    Event<> OnStreamingStarted, OnStreamingStopped;

    bool IsHost() const { return _isHost; }
    /// Stops while hosting; starts only on a screen that shows a web page.
    void ToggleStream(bool pressed = true);
    void StopStreaming(bool pressed = true);
    /// "12_webstream.jpg" for the view 12.
    const std::string& FileName() const { return _fileName; }
    int ViewId() const { return _viewId; }

    /// FNV-1a over at most 511 bytes spread over the frame: about every 256th.
    static uint32_t ComputeSampledHash(ByteView data);

private:
    void OnStart() override;
    void OnDestroy() override;

    Task<> _startStreaming();
    Task<> _captureLoop();
    void _onMediaChanged(const std::shared_ptr<model::MediaNode>& media);
    void _onUploaded();
    void _onUploadFailed(const std::string& message);

    Ref<relay::View> _photonView;
    int _viewId = 0;
    std::string _fileName;
    Ref<IDisplayFacade> _displayFacade;
    std::unique_ptr<StreamWriter> _streamWriter;
    Ref<WebStream> _webStream;
    /// Whose page is captured.
    Ref<browser::WebSurface> _webView;
    uint32_t _previousHash = 0;
    int _unchangedCount = 0;
    bool _uploadInFlight = false;
    bool _isHost = false;
    Task<> _starting;
    Task<> _streamingCoroutine;
    Task<> _upload;
};

}  // namespace atrium::media

#pragma once

#include <memory>

#include "platform/base/Bytes.h"
#include "platform/base/EnumNames.h"
#include "platform/graphics/PropertyBlock.h"
#include "platform/relay/Vocabulary.h"
#include "tools/media/mirrors/MirrorSources.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::browser {
class WebSurface;
}
namespace atrium::graphics {
class Texture;
}

namespace atrium::media {

class StreamReader;
class StreamWriter;

enum class StreamState { Normal, Sending, Receiving, Deactivated };
ATRIUM_ENUM_NAMES(StreamState, Normal, Sending, Receiving, Deactivated)

/// Streams a browser panel's page to the others of the room as one picture a second: the host uploads each frame
/// and tells all by a remote call, and each client downloads it for whoever listens. Whether the panel is streamed,
/// and by whom, stands in two room properties, so that newcomers see it and the master can end a stream whose host
/// has left. It sits on the panel's node, below a room object with a network view.
class WebviewStreamManager : public room::RoomBehaviour, public IWebviewStreamFrames {
public:
    static constexpr std::string_view kDownloadCall = "_downloadScreenshot";
    static constexpr int kJpegQuality = 80;

    /// The room property keys are this, "-" and the view id, and that with "Send".
    std::string streamId = "Web";
    std::string uploadDirectory = "streams";
    std::string uploadFile = "webstream.jpg";
    /// Seconds between two frames.
    float updateDelay = 1;
    /// The panel's stream button, which the panel hands over.
    Ref<scene::Node> button;
    // Its `OnStreamReceived` tells of a new frame, or of none when a download failed.

    /// This client streams the panel.
    bool isHost = false;

    void StartStreaming();
    void StopStreaming();

    StreamState streamState() const { return _state; }
    /// Of the user who streams, or -1.
    int HostId() const { return _hostId; }
    /// The flag's key, once the component has started.
    const std::string& StreamKey() const { return streamId; }
    int ViewId() const { return _viewId; }
    /// Of the frame file.
    std::string DownloadAddress() const;

    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(streamId, uploadDirectory, uploadFile, updateDelay, button);
    }

private:
    void OnCreate() override;
    void OnStart() override { _startUp(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPlayerLeftRoom(relay::Player& player) override;

    Task<> _startUp();
    void _onPropertiesUpdated(const relay::Properties& properties);
    void _setStateFromFlag(bool streamed);
    void _writeProperties(bool streamed);
    void _updateButton();

    // WebviewStreamFrames.cpp: grab, encode, upload and download.
    void _uploadScreenShot();
    Task<> _grabScreenShotAsync();
    Task<> _encodeAsync(std::shared_ptr<const ByteView> pixels, int width, int height);
    void _onJpgEncoded(Bytes jpeg);
    void _downloadScreenshot(int uploader, const relay::MessageInfo& info);

    /// The embedded browser below this component, taken when streaming starts.
    Ref<browser::WebSurface> _webView;
    std::string _sessionId;
    std::shared_ptr<StreamReader> _streamReader;
    std::shared_ptr<StreamWriter> _streamWriter;
    bool _isWriting = false, _isReading = false;
    int _hostId = -1;
    StreamState _state = StreamState::Normal;
    int _viewId = 0;
    graphics::PropertyBlock _buttonBlock;
    Task<> _frame;
};

}  // namespace atrium::media

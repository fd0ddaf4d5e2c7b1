#pragma once

#include "world/room/sync/RoomBehaviour.h"

namespace atrium::graphics {
class Renderer;
}

namespace atrium::media {

class CloneView;
class WebViewDecoder;
class WebViewFrameTransport;

/// Switches the others' copies of a browser panel between its live view and the pictures that arrive from the room's
/// frame transport. It starts no sender: the presenter's encoder sends.
class WebviewStreamHandler : public room::RoomBehaviour {
public:
    static constexpr std::string_view kStartClient = "_startClient", kStopClient = "_stopClient";

    /// Shows the pictures that arrive.
    Ref<graphics::Renderer> targetRenderer;
    /// Shows the panel's own page.
    Ref<CloneView> liveView;

    /// The others show the pictures that arrive, and no longer their live view.
    void StartRemoteClients();
    /// The others show their live view again.
    void StopRemoteClients();

    /// Whether this client shows the arriving pictures.
    bool IsClient() const { return _isClient; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    Task<> _showThePanel();
    void _startClient();
    void _stopClient();
    void _showLive(bool live);

    Ref<WebViewFrameTransport> _socketManager;
    Ref<WebViewDecoder> _webViewDecoder;
    bool _isClient = false;
    Task<> _waitForPanel;
};

}  // namespace atrium::media

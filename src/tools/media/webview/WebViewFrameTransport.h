#pragma once

#include "platform/scene/Component.h"

namespace atrium::media {

/// Carries the frame messages of a shared web view between the clients of a room, as a socket of a streaming kit
/// would: a server sends to the other peers, and a client hears what servers send. They travel as room events, so
/// that no port of its own is opened. The room has one, which encoders and viewers find.
class WebViewFrameTransport : public scene::Component {
public:
    enum class NetworkType { Server, Client };

    /// The room's; empty when it has none.
    static Ref<WebViewFrameTransport> Find();

    void SetNetworkType(NetworkType type) { _type = type; }
    NetworkType GetNetworkType() const { return _type; }
    void StartTransport() { _isRunning = true; }
    /// Stops sending and hearing.
    void Close() { _isRunning = false; }
    bool IsRunning() const { return _isRunning; }

    /// To the others in the room, as a running server.
    void SendToOthers(ByteView message);
    /// What a running client hears, one message at a time.
    Event<ByteView> OnReceivedBytes;

private:
    void OnEnable() override;
    void OnDisable() override;

    NetworkType _type = NetworkType::Client;
    bool _isRunning = false;
};

}  // namespace atrium::media

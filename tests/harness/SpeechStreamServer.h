#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "tests/network/VirtualNetwork.h"

namespace atrium::test {

/// A speech stream server on the in-memory network: it speaks the event protocol over WebSockets, greets whoever
/// connects, and spreads voice packets with a WAV attachment to them all.
class SpeechStreamServer {
public:
    SpeechStreamServer(VirtualNetwork& network, std::string host);

    /// "http://speech.test:3000".
    std::string Address() const { return "http://" + _host + ":3000"; }
    /// Those that are connected now.
    size_t Connections() const;
    /// What the clients emitted, as "name" or "name arg…": "join-private 203.0.113.7".
    std::vector<std::string> heard;
    /// Heartbeat answers received.
    int pongs = 0;

    void Emit(const std::string& name, const Value::Array& arguments);
    /// A "stream-speech-spread" with the file as its one attachment.
    void Spread(const Bytes& wav);
    /// A raw frame to every connected client.
    void SendRaw(const std::string& data, bool isBinary = false);
    void Ping();
    /// Closes every connection, as a server that restarts.
    void DropAll();

private:
    void _accept(std::shared_ptr<WebSocketPeer> peer);
    void _receive(WebSocketPeer& peer, const std::string& data);

    std::string _host;
    std::vector<std::shared_ptr<WebSocketPeer>> _peers;
    int _sessions = 0;
};

}  // namespace atrium::test

/*
 * Plays the server's side of a Socket.IO session over the virtual network's WebSockets. _accept
 * opens the session, _receive answers the client's join and notes its events, and Emit, Spread and
 * Ping reach the open connections through SendRaw. Closed peers stay in _peers, so whoever goes
 * through the list checks isOpen.
 */
#include "tests/harness/SpeechStreamServer.h"

#include <fmt/format.h>

#include "platform/base/Json.h"

namespace atrium::test {

SpeechStreamServer::SpeechStreamServer(VirtualNetwork& network, std::string host) : _host(std::move(host)) {
    network.ServeWebSocket(_host, [this](std::shared_ptr<WebSocketPeer> peer) { _accept(std::move(peer)); });
}

size_t SpeechStreamServer::Connections() const {
    return size_t(std::ranges::count_if(_peers, [](const auto& peer) { return peer->isOpen; }));
}

void SpeechStreamServer::_accept(std::shared_ptr<WebSocketPeer> peer) {
    if (peer->url.find("EIO=4&transport=websocket") == std::string::npos) return peer->close();
    // The handler is kept by the peer itself, so it holds a plain pointer: a shared one would make
    // the peer own itself and stay alive.
    peer->onMessage = [this, raw = peer.get()](const net::WebSocket::Message& message) {
        if (!message.isBinary) _receive(*raw, message.data);
    };
    peer->send({fmt::format(R"(0{{"sid":"s{}","upgrades":[],"pingInterval":25000,"pingTimeout":20000,)"
                            R"("maxPayload":1000000}})",
                            ++_sessions),
                false});
    _peers.push_back(std::move(peer));
}

void SpeechStreamServer::_receive(WebSocketPeer& peer, const std::string& data) {
    if (data == "3") {
        ++pongs;
    } else if (data == "40") {
        peer.send({fmt::format(R"(40{{"sid":"n{}"}})", _sessions), false});
        peer.send({R"(42["welcome","Welcome to the speech stream"])", false});
    } else if (data.starts_with("42")) {
        const Value event = ParseJson(std::string_view(data).substr(2));
        std::string line = event.At(0).AsText();
        for (size_t i = 1; i < event.Size(); ++i) {
            line += " " + (event.At(i).Is(Value::Kind::Text) ? event.At(i).AsText() : WriteJson(event.At(i)));
        }
        heard.push_back(line);
    }
}

void SpeechStreamServer::Emit(const std::string& name, const Value::Array& arguments) {
    Value::Array event{name};
    event.insert(event.end(), arguments.begin(), arguments.end());
    SendRaw("42" + WriteJson(Value(event)));
}

void SpeechStreamServer::Spread(const Bytes& wav) {
    // The 1 after 45 announces one binary attachment, so the WAV must be the very next frame.
    SendRaw(R"(451-["stream-speech-spread",{"_placeholder":true,"num":0}])");
    SendRaw(std::string(AsText(wav)), true);
}

void SpeechStreamServer::SendRaw(const std::string& data, bool isBinary) {
    for (const auto& peer : _peers) {
        if (peer->isOpen) peer->send({data, isBinary});
    }
}

void SpeechStreamServer::Ping() {
    SendRaw("2");
}

void SpeechStreamServer::DropAll() {
    for (const auto& peer : _peers) {
        if (peer->isOpen) peer->close();
    }
}

}  // namespace atrium::test

/*
 * Presents the WebSocket engine's channels as sockets whose events arrive on the frame loop.
 * `Open` starts one engine on first use and shares it among its sockets. The engine's thread fills
 * a channel's inbox, and `_deliver` empties it in the network phase, turning items into state
 * changes and events. State and events therefore stay on the frame loop and need no lock.
 */
#include "platform/base/App.h"
#include "platform/net/system/SystemPorts.h"
#include "platform/net/system/WebSocketEngine.h"

namespace atrium::net {
namespace {

/// Turns what a channel has received into events on the frame loop.
class SystemWebSocket final : public WebSocket, public Object, public std::enable_shared_from_this<SystemWebSocket> {
public:
    SystemWebSocket(std::shared_ptr<WebSocketEngine> engine, const std::string& url)
        : _engine(std::move(engine)), _channel(_engine->Connect(url)) {
        App::Current().On(Phase::Network).Add(this, &SystemWebSocket::_deliver);
    }
    ~SystemWebSocket() override { _channel->Close(); }

    void Send(Message message) override {
        _channel->Send(ToBytes(message.data), message.isBinary ? WebSocketChannel::kBinary : WebSocketChannel::kText);
    }
    void Close() override { _channel->Close(); }
    State GetState() const override { return _state; }

private:
    void _deliver() {
        auto self = shared_from_this();  // a subscriber may let go of the socket
        while (std::optional<Inbox::Item> item = _channel->inbox.Take()) {
            if (item->kind == WebSocketChannel::kOpened) {
                // Set before the event, so that a subscriber already sees the socket as open.
                _state = State::Open;
                OnOpened();
            } else {
                OnMessage({std::string(AsText(item->data)), item->kind == WebSocketChannel::kBinary});
            }
        }
        std::optional<Inbox::Ending> ending = _channel->inbox.GetEnding();
        // The ending stays in the inbox, and the exchange keeps later frames from raising
        // `OnClosed` again.
        if (ending && std::exchange(_state, State::Closed) != State::Closed) OnClosed(ending->error);
    }

    // Declared before `_channel`, which is made through it and must be released first, as a
    // channel may be used only while its engine lives.
    std::shared_ptr<WebSocketEngine> _engine;
    std::shared_ptr<WebSocketChannel> _channel;
    State _state = State::Connecting;
};

class SystemWebSockets final : public IWebSockets {
public:
    explicit SystemWebSockets(const Path& trustedCertificates) : _options{.trustedCertificates = trustedCertificates} {}

    std::shared_ptr<WebSocket> Open(const std::string& url) override {
        // A certificate file that can't be loaded throws here; `_engine` then stays empty and the
        // next call tries again.
        if (!_engine) _engine = std::make_shared<WebSocketEngine>(_options);
        return std::make_shared<SystemWebSocket>(_engine, url);
    }

private:
    WebSocketOptions _options;
    std::shared_ptr<WebSocketEngine> _engine;
};

}  // namespace

std::shared_ptr<IWebSockets> MakeSystemWebSockets(const Path& trustedCertificates) {
    return std::make_shared<SystemWebSockets>(trustedCertificates);
}

}  // namespace atrium::net

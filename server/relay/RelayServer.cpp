/*
 * Runs the relay on UDP and WebSocket connections from a single thread, which suits a relay that
 * takes no locks. Each tick collects packets from both kinds of connection, hands them over under
 * the relay's peer ids, and then lets the relay update and send. Destroying the server stops that
 * thread and waits for it.
 */
#include "server/relay/RelayServer.h"

#include <thread>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/relay/transport/UdpHost.h"
#include "platform/relay/transport/WebSocketLink.h"

namespace atrium::server {
namespace {

/// What arrives within one tick goes out to each receiver together. That saves far more than the wait costs.
constexpr int kTickMilliseconds = 4;
// With nobody connected the thread wakes less often.
constexpr int kIdleMilliseconds = 25;
constexpr int kFreePortAttempts = 20;

}  // namespace

// Owns the sockets, the relay and the thread. Once the constructor is done, the relay is used from
// that thread alone.
class RelayServer::Loop {
public:
    Loop(IAdmission& admission, const RelayServerOptions& options) : _relay(admission, options.limits) {
        net::WebSocketOptions socketOptions = relay::WebSocketLink::Options();
        socketOptions.certificate = options.certificate;
        socketOptions.privateKey = options.privateKey;
        _engine = std::make_shared<net::WebSocketEngine>(socketOptions);
        _listen(options);
        // Started last, when the ports are open and all that `_tick` uses exists. A failure to
        // listen therefore reaches whoever constructs the server.
        _thread = std::jthread([this](std::stop_token stop) {
            while (!stop.stop_requested()) Guarded([this] { _tick(); });
        });
    }

    uint16_t Port() const { return _udp->Port(); }

private:
    /// A port that is free for UDP may be taken for TCP.
    void _listen(const RelayServerOptions& options) {
        // UDP picks the port, and TCP must then get the same number. With port 0 a clash leads to
        // a new pick, up to 20 times; with a given port the first failure is final.
        for (int attempt = 1;; ++attempt) {
            try {
                _engine->Listen(options.address, _udp.emplace(options.address, options.port).Port());
                return;
            } catch (const std::exception&) {
                if (options.port != 0 || attempt == kFreePortAttempts) throw;
            }
        }
    }

    // Counts from the loop's construction, so the relay's times start near zero.
    double _now() const { return _clock.Seconds() - _start; }

    void _tick() {
        bool isIdle = _udpPeers.empty() && _webSockets.empty();
        double end = _now() + kTickMilliseconds / 1000.0;
        // Goes on collecting until the tick is over, so that `Update` sends the replies to several
        // packets together.
        do {
            _udp->Wait(isIdle ? kIdleMilliseconds : kTickMilliseconds);
            _serveUdp(end);
            _serveWebSockets();
        } while (_now() < end);
        _relay.Update(_now());
        _udp->Flush();
    }

    void _serveUdp(double end) {
        using News = relay::UdpHost::News;
        while (std::optional<News> news = _udp->Poll()) {
            if (news->kind == News::kOpened) {
                _udpPeers[news->connection] = _relay.Accept(news->connection, _now());
            } else if (auto peer = _udpPeers.find(news->connection); peer == _udpPeers.end()) {
                // News of a connection that has no entry is passed over.
                continue;
            } else if (news->kind == News::kPacket) {
                _relay.Receive(peer->second, news->packet.data, news->packet.delivery, _now());
            } else {
                // The relay may have removed a dismissed peer by itself already; it ignores ids it
                // no longer knows.
                _relay.Disconnect(peer->second, _now());
                _udpPeers.erase(peer);
            }
            if (_now() > end + kIdleMilliseconds / 1000.0) break;  // a flood must not starve the rest
        }
    }

    void _serveWebSockets() {
        for (auto& channel : _engine->TakeAccepted()) {
            auto link = std::make_shared<relay::WebSocketLink>(_engine, std::move(channel));
            _webSockets[_relay.Accept(link, _now())] = link;
        }
        std::erase_if(_webSockets, [this](const auto& entry) {
            const auto& [id, link] = entry;
            // Drained before the ending is checked, so packets that came ahead of the close still
            // count.
            while (std::optional<relay::Packet> packet = link->Poll())
                _relay.Receive(id, packet->data, packet->delivery, _now());
            bool hasEnded = link->GetEnding().has_value();
            if (hasEnded) _relay.Disconnect(id, _now());
            return hasEnded;
        });
    }

    SystemClock _clock;
    double _start = _clock.Seconds();
    std::shared_ptr<net::WebSocketEngine> _engine;
    std::optional<relay::UdpHost> _udp;
    Relay _relay;
    std::map<std::shared_ptr<relay::Connection>, Relay::PeerId> _udpPeers;
    std::map<Relay::PeerId, std::shared_ptr<relay::Link>> _webSockets;
    // Declared last and so destroyed first: its destructor asks the thread to stop and joins it
    // while the members it uses are still alive.
    std::jthread _thread;
};

RelayServer::RelayServer(IAdmission& admission, RelayServerOptions options)
    : _loop(std::make_unique<Loop>(admission, options)) {}
RelayServer::~RelayServer() = default;

uint16_t RelayServer::Port() const {
    return _loop->Port();
}

}  // namespace atrium::server

/*
 * Carries a client's packets over real sockets: a UDP link runs a worker thread, while WebSocket
 * links share one engine, made at the first such connect. The UDP worker polls the host and puts
 * what arrives into the inbox, from which `Poll` takes it without the link's mutex. `Send`,
 * `Close` and `Backlog` reach the connection under that mutex. The inbox also records how the link
 * ended, and that stops the worker.
 */
#include <thread>

#include "platform/net/Url.h"
#include "platform/relay/transport/UdpHost.h"
#include "platform/relay/transport/WebSocketLink.h"

namespace atrium::relay {
namespace {

using Clock = net::Inbox::Clock;

constexpr int kServiceMilliseconds = 10;
constexpr std::chrono::duration<double> kLinger(2);

/// A thread of its own answers the server and repeats what was lost, however busy the app is.
class UdpLink final : public Link {
public:
    UdpLink(const std::string& server, double keepAliveSeconds)
        : _inbox(keepAliveSeconds), _thread([this, server](std::stop_token stop) { _run(server, stop); }) {}

    void Send(ByteView packet, Delivery delivery) override {
        std::scoped_lock lock(_mutex);
        // Packets sent before the connection opens, or after the worker has finished, are dropped.
        if (!_connection) return;
        _connection->Send(packet, delivery);
        // Sends now rather than at the worker's next round, which may be 10 ms away.
        _host->Flush();
    }

    void Close() override {
        std::scoped_lock lock(_mutex);
        // Before the connection opens there is nothing to wind down, so the link ends at once and
        // the worker quits.
        if (!_connection) return _inbox.End({});
        _connection->Close();
        // The worker goes on sending what is queued. If the server has not confirmed within two
        // seconds, `_service` ends the link with an error, which counts as `Lost`.
        _deadline = _after(kLinger);
    }

    size_t Backlog() const override {
        std::scoped_lock lock(_mutex);
        return _connection ? _connection->Backlog() : 0;
    }

    std::optional<Packet> Poll() override {
        std::optional<net::Inbox::Item> item = _inbox.Take();
        if (!item) return {};
        return Packet{std::move(item->data), Delivery(item->kind), item->Age()};
    }

    std::optional<Ending> GetEnding() const override { return EndingOf(_inbox); }

private:
    static Clock::time_point _after(std::chrono::duration<double> span) {
        return Clock::now() + std::chrono::duration_cast<Clock::duration>(span);
    }

    void _run(const std::string& server, std::stop_token stop) {
        try {
            // Until the connection is open, no other thread touches the host.
            std::optional<net::Url> url = net::Url::Parse("udp://" + server);
            if (!url || !_host.emplace().Connect(url->host, url->port)) _inbox.End({"No such server"});
            // A failed lookup has already ended the inbox, so the loop is then skipped.
            while (!stop.stop_requested() && !_inbox.HasEnded() && !_inbox.EndIfUnattended()) {
                _service();
                // Waits outside the mutex, so that `Send` is not held up. The limit also bounds
                // how late a stop, a deadline or a resend is noticed.
                _host->Wait(kServiceMilliseconds);
            }
        } catch (const std::exception& error) {
            _inbox.End({error.what()});
        }
        // Another thread may be inside `Send` or `Backlog`, so both go under the lock.
        std::scoped_lock lock(_mutex);
        _connection.reset();
        _host.reset();
    }

    void _service() {
        std::scoped_lock lock(_mutex);
        while (std::optional<UdpHost::News> news = _host->Poll()) {
            switch (news->kind) {
                case UdpHost::News::kOpened:
                    _connection = news->connection;
                    // The connect time-out is over; no deadline applies until `Close` sets one.
                    _deadline = Clock::time_point::max();
                    break;
                case UdpHost::News::kPacket:
                    _inbox.Add({std::move(news->packet.data), int(news->packet.delivery)});
                    break;
                case UdpHost::News::kClosed: _inbox.End({}); break;
                case UdpHost::News::kLost: _inbox.End({"The server fell silent"}); break;
            }
        }
        if (Clock::now() > _deadline) _inbox.End({"The server does not answer"});
    }

    mutable std::mutex _mutex;
    std::optional<UdpHost> _host;
    std::shared_ptr<Connection> _connection;
    Clock::time_point _deadline = _after(std::chrono::duration<double>(kConnectTimeoutSeconds));
    net::Inbox _inbox;
    // Must stay the last member: the worker then starts after the others exist, and is stopped and
    // joined before they are destroyed.
    std::jthread _thread;
};

class SystemTransport final : public ITransport {
public:
    explicit SystemTransport(Path trustedCertificates) {
        _options.trustedCertificates = std::move(trustedCertificates);
    }

    std::shared_ptr<Link> Connect(const std::string& server, Protocol protocol, double keepAliveSeconds) override {
        if (protocol == Protocol::Udp) return std::make_shared<UdpLink>(server, keepAliveSeconds);
        if (!_engine) _engine = std::make_shared<net::WebSocketEngine>(_options);
        std::string url = (protocol == Protocol::SecureWebSocket ? "wss://" : "ws://") + server;
        return std::make_shared<WebSocketLink>(_engine, _engine->Connect(url, keepAliveSeconds));
    }

private:
    net::WebSocketOptions _options = WebSocketLink::Options();
    std::shared_ptr<net::WebSocketEngine> _engine;
};

}  // namespace

std::shared_ptr<ITransport> MakeSystemTransport(Path trustedCertificates) {
    return std::make_shared<SystemTransport>(std::move(trustedCertificates));
}

}  // namespace atrium::relay

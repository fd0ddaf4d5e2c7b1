/*
 * Runs client and server WebSockets on one thread around a single I/O context. `Connect` and
 * `Listen` prepare their objects on the caller's thread and post the rest, so that sessions work
 * on the engine's thread. An incoming connection goes from `AcceptNext` through `Greet` to a
 * session, and once open it waits in a locked list for `TakeAccepted`. Destruction stops the
 * context behind the work already posted, then joins the thread.
 */
#include "platform/net/system/WebSocketEngine.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>

#include <thread>

#include "platform/net/system/WebSocketSession.h"

namespace atrium::net {
namespace {

using Tcp = asio::ip::tcp;
using Error = beast::error_code;

// A plain request starts with a letter instead, such as the G of GET, 0x47.
constexpr uint8_t kTlsHandshakeRecord = 0x16;

}  // namespace

struct WebSocketEngine::State {
    std::shared_ptr<WebSocketSession> MakeSession(Tcp::socket socket, bool secure, std::optional<double> patience) {
        if (!secure) return MakePlainSession(io, options, patience, std::move(socket));
        return MakeSecureSession(io, options, patience, std::move(socket), tls);
    }

    void AcceptNext() {
        // One accept is pending at a time, and its handler starts the next. Capturing `this` bare
        // is enough, since the thread is joined before the state goes.
        acceptor.async_accept([this](Error error, Tcp::socket socket) {
            if (!error) {
                Greet(std::make_shared<Tcp::socket>(std::move(socket)));
                return AcceptNext();
            }
            // Most likely the process is out of descriptors, and trying again at once would spin.
            pause.expires_after(kTendingInterval);
            pause.async_wait([this](Error) { AcceptNext(); });
        });
    }

    /// The first byte tells TLS from plain text.
    void Greet(std::shared_ptr<Tcp::socket> socket) {
        // Limits how long a peer may connect and stay silent. Closing the socket fails the receive
        // below, which then lets go of it.
        auto timeout = std::make_shared<asio::steady_timer>(io, Span(options.connectTimeoutSeconds));
        timeout->async_wait([socket](Error error) {
            if (!error) socket->close(error);
        });
        auto first = std::make_shared<uint8_t>();
        // Peeking leaves the byte in the socket, where the TLS or HTTP handshake has to read it
        // again. The captured pointers keep the buffer, socket and timer alive until then.
        socket->async_receive(asio::buffer(first.get(), 1), Tcp::socket::message_peek, [=, this](Error error, size_t) {
            timeout->cancel();
            if (error) return;
            MakeSession(std::move(*socket), *first == kTlsHandshakeRecord, {})->Accept([this](auto channel) {
                // This runs on the engine's thread, `TakeAccepted` on the caller's.
                std::scoped_lock lock(mutex);
                accepted.push_back(std::move(channel));
            });
        });
    }

    WebSocketOptions options;
    asio::ssl::context tls{asio::ssl::context::tls};
    asio::io_context io{1};
    // Keeps `io.run()` from returning while there is no connection to serve.
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    Tcp::acceptor acceptor{io};
    asio::steady_timer pause{io};
    std::mutex mutex;
    std::vector<std::shared_ptr<WebSocketChannel>> accepted;
    // Declared last, so it is destroyed, and thereby joined, before the members its handlers use.
    std::jthread thread;
};

WebSocketEngine::WebSocketEngine(WebSocketOptions options) : _state(new State{std::move(options)}) {
    const WebSocketOptions& files = _state->options;
    SSL_CTX_set_min_proto_version(_state->tls.native_handle(), TLS1_2_VERSION);
    SSL_CTX_set_default_verify_dir(_state->tls.native_handle());
    if (!files.trustedCertificates.empty()) _state->tls.load_verify_file(files.trustedCertificates);
    if (!files.certificate.empty()) {
        _state->tls.use_certificate_chain_file(files.certificate);
        _state->tls.use_private_key_file(files.privateKey, asio::ssl::context::pem);
    }
    // Started after the TLS setup, which may throw: until here there is no thread to stop, and the
    // context isn't shared.
    _state->thread = std::jthread([this] { _state->io.run(); });
}

WebSocketEngine::~WebSocketEngine() {
    // Behind what was posted before, so that last words go out.
    asio::post(_state->io, [this] { _state->io.stop(); });
    // A thread can't join itself, so the engine mustn't be destroyed from one of its own handlers.
    _state->thread.join();
}

std::shared_ptr<WebSocketChannel> WebSocketEngine::Connect(const std::string& address, std::optional<double> patience) {
    std::optional<Url> url = Url::Parse(address);
    bool secure = url && url->scheme == "wss";
    std::shared_ptr<WebSocketSession> session = _state->MakeSession(Tcp::socket(_state->io), secure, patience);
    if (secure || (url && url->scheme == "ws")) {
        asio::post(_state->io, [session, url] { session->Connect(*url); });
    } else {
        // Reported like a failed connection, so callers find both in the inbox. This session was
        // never started, so ending it from the caller's thread meets no other work.
        session->inbox.End({"Malformed URL"});
    }
    return session;
}

uint16_t WebSocketEngine::Listen(const std::string& address, uint16_t port) {
    _state->acceptor = Tcp::acceptor(_state->io, {asio::ip::make_address(address), port});
    // Read before `AcceptNext` is posted, while the engine's thread doesn't yet use this acceptor.
    // For port 0 this gives the one the system picked.
    port = _state->acceptor.local_endpoint().port();
    asio::post(_state->io, [this] { _state->AcceptNext(); });
    return port;
}

std::vector<std::shared_ptr<WebSocketChannel>> WebSocketEngine::TakeAccepted() {
    std::scoped_lock lock(_state->mutex);
    return std::exchange(_state->accepted, {});
}

}  // namespace atrium::net

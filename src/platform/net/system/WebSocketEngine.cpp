#include "platform/net/system/WebSocketEngine.h"

#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <thread>

#include "platform/net/Url.h"

namespace atrium::net {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using Tcp = asio::ip::tcp;
using Error = beast::error_code;
using PlainStream = beast::tcp_stream;
using SecureStream = beast::ssl_stream<beast::tcp_stream>;
using namespace std::chrono_literals;

constexpr auto kTendingInterval = 100ms;
constexpr auto kLinger = 2s;
constexpr uint8_t kTlsHandshakeRecord = 0x16;

auto Span(double seconds) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::duration<double>(seconds));
}

/// The life of a WebSocket on the engine's thread, whatever stream is under it.
class Session : public WebSocketChannel, public std::enable_shared_from_this<Session> {
public:
    Session(asio::io_context& io, const WebSocketOptions& options, std::optional<double> patience)
        : WebSocketChannel(patience),
          _io(io),
          _resolver(io),
          _timer(io),
          _deadline(Inbox::Clock::now() + Span(options.connectTimeoutSeconds)) {}

    void Send(Bytes data, Kind kind) override {
        if (inbox.HasEnded()) return;
        backlog += data.size();
        asio::post(_io, [this, self = shared_from_this(), item = Inbox::Item{std::move(data), kind}]() mutable {
            if (!_isClosing) _queue.push_back(std::move(item));
            _writeNext();
        });
    }

    void Close() override {
        asio::post(_io, [this, self = shared_from_this()] {
            if (std::exchange(_isClosing, true)) return;
            _deadline = Inbox::Clock::now() + kLinger;
            _writeNext();
        });
    }

    void Connect(const Url& url) {
        _tend();
        auto onResolved = [this, self = shared_from_this(), url](Error error,
                                                                 const Tcp::resolver::results_type& addresses) {
            if (error || inbox.HasEnded()) return _end("Cannot resolve destination host");
            Socket().async_connect(addresses, [this, self, url](Error error, const Tcp::endpoint&) {
                if (error) return _end("Cannot connect to destination host");
                Handshake(url, Then([this] { _open(); }));
            });
        };
        _resolver.async_resolve(url.host, std::to_string(url.port), onResolved);
    }

    void Accept(std::function<void(std::shared_ptr<WebSocketChannel>)> onOpened) {
        _tend();
        Handshake({}, Then([this, onOpened] {
                      _open();
                      onOpened(shared_from_this());
                  }));
    }

protected:
    using Step = std::function<void(Error)>;

    /// Goes on after an operation, or ends with its error.
    Step Then(std::function<void()> next) {
        return [this, self = shared_from_this(), next = std::move(next)](Error error) {
            error ? _end(error == websocket::error::closed ? "" : error.message()) : next();
        };
    }

    virtual PlainStream& Socket() = 0;
    /// As the client when there is an address, else as the server.
    virtual void Handshake(std::optional<Url> url, Step done) = 0;
    virtual void Read(beast::flat_buffer& buffer, Step done) = 0;
    virtual Kind KindRead() const = 0;
    virtual void Write(const Inbox::Item& item, Step done) = 0;
    virtual void WriteClose(Step done) = 0;

private:
    void _open() {
        Error ignored;
        Socket().socket().set_option(Tcp::no_delay(true), ignored);
        if (!_isClosing) _deadline = Inbox::Clock::time_point::max();
        _canWrite = true;
        inbox.Add({.kind = kOpened});
        _readNext();
        _writeNext();
    }

    void _readNext() {
        Read(_buffer, Then([this] {
                 auto* data = static_cast<const uint8_t*>(_buffer.data().data());
                 inbox.Add({Bytes(data, data + _buffer.size()), KindRead()});
                 _buffer.clear();
                 inbox.EndIfUnattended() ? _end("") : _readNext();
             }));
    }

    void _writeNext() {
        if (!_canWrite || (_queue.empty() && !_isClosing)) return;
        _canWrite = false;
        if (_queue.empty()) return WriteClose(Then([this] { _end(""); }));
        Write(_queue.front(), Then([this] {
                  backlog -= _queue.front().data.size();
                  _queue.pop_front();
                  _canWrite = true;
                  _writeNext();
              }));
    }

    void _tend() {
        if (inbox.EndIfUnattended() || Inbox::Clock::now() > _deadline) return _end("The connection timed out");
        _timer.expires_after(kTendingInterval);
        _timer.async_wait([this, self = shared_from_this()](Error) {
            if (!inbox.HasEnded()) _tend();
        });
    }

    void _end(std::string error) {
        inbox.End({_isClosing ? "" : std::move(error)});
        _timer.cancel();
        Socket().close();
    }

    asio::io_context& _io;
    Tcp::resolver _resolver;
    asio::steady_timer _timer;
    Inbox::Clock::time_point _deadline;
    beast::flat_buffer _buffer;
    std::deque<Inbox::Item> _queue;
    bool _canWrite = false;
    bool _isClosing = false;
};

template <class Stream>
class SessionOver final : public Session {
public:
    SessionOver(asio::io_context& io, const WebSocketOptions& options, std::optional<double> patience, Stream stream)
        : Session(io, options, patience), _stream(std::move(stream)) {
        _stream.set_option(
            websocket::stream_base::timeout{websocket::stream_base::none(), Span(options.silenceTimeoutSeconds), true});
        _stream.read_message_max(options.maxMessageBytes);
    }

private:
    PlainStream& Socket() override { return beast::get_lowest_layer(_stream); }

    void Handshake(std::optional<Url> url, Step done) override {
        auto upgrade = [this, url, done] {
            if (!url) return _stream.async_accept(done);
            _stream.async_handshake(url->Origin().substr(url->scheme.size() + 3), url->Target(), done);
        };
        if constexpr (std::is_same_v<Stream, SecureStream>) {
            SecureStream& tls = _stream.next_layer();
            if (url) {
                SSL_set_tlsext_host_name(tls.native_handle(), url->host.c_str());
                tls.set_verify_mode(asio::ssl::verify_peer);
                tls.set_verify_callback(asio::ssl::host_name_verification(url->host));
            }
            tls.async_handshake(url ? asio::ssl::stream_base::client : asio::ssl::stream_base::server, Then(upgrade));
        } else {
            upgrade();
        }
    }

    void Read(beast::flat_buffer& buffer, Step done) override {
        _stream.async_read(buffer, [done = std::move(done)](Error error, size_t) { done(error); });
    }
    Kind KindRead() const override { return _stream.got_binary() ? kBinary : kText; }

    void Write(const Inbox::Item& item, Step done) override {
        _stream.binary(item.kind == kBinary);
        _stream.async_write(asio::buffer(item.data), [done = std::move(done)](Error error, size_t) { done(error); });
    }
    void WriteClose(Step done) override { _stream.async_close(websocket::close_code::normal, std::move(done)); }

    websocket::stream<Stream, false> _stream;
};

}  // namespace

struct WebSocketEngine::State {
    std::shared_ptr<Session> MakeSession(Tcp::socket socket, bool secure, std::optional<double> patience) {
        PlainStream plain(std::move(socket));
        if (!secure) return std::make_shared<SessionOver<PlainStream>>(io, options, patience, std::move(plain));
        return std::make_shared<SessionOver<SecureStream>>(io, options, patience, SecureStream(std::move(plain), tls));
    }

    void AcceptNext() {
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
        auto timeout = std::make_shared<asio::steady_timer>(io, Span(options.connectTimeoutSeconds));
        timeout->async_wait([socket](Error error) {
            if (!error) socket->close(error);
        });
        auto first = std::make_shared<uint8_t>();
        socket->async_receive(asio::buffer(first.get(), 1), Tcp::socket::message_peek, [=, this](Error error, size_t) {
            timeout->cancel();
            if (error) return;
            MakeSession(std::move(*socket), *first == kTlsHandshakeRecord, {})->Accept([this](auto channel) {
                std::scoped_lock lock(mutex);
                accepted.push_back(std::move(channel));
            });
        });
    }

    WebSocketOptions options;
    asio::ssl::context tls{asio::ssl::context::tls};
    asio::io_context io{1};
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    Tcp::acceptor acceptor{io};
    asio::steady_timer pause{io};
    std::mutex mutex;
    std::vector<std::shared_ptr<WebSocketChannel>> accepted;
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
    _state->thread = std::jthread([this] { _state->io.run(); });
}

WebSocketEngine::~WebSocketEngine() {
    // Behind what was posted before, so that last words go out.
    asio::post(_state->io, [this] { _state->io.stop(); });
    _state->thread.join();
}

std::shared_ptr<WebSocketChannel> WebSocketEngine::Connect(const std::string& address, std::optional<double> patience) {
    std::optional<Url> url = Url::Parse(address);
    bool secure = url && url->scheme == "wss";
    std::shared_ptr<Session> session = _state->MakeSession(Tcp::socket(_state->io), secure, patience);
    if (secure || (url && url->scheme == "ws")) {
        asio::post(_state->io, [session, url] { session->Connect(*url); });
    } else {
        session->inbox.End({"Malformed URL"});
    }
    return session;
}

uint16_t WebSocketEngine::Listen(const std::string& address, uint16_t port) {
    _state->acceptor = Tcp::acceptor(_state->io, {asio::ip::make_address(address), port});
    port = _state->acceptor.local_endpoint().port();
    asio::post(_state->io, [this] { _state->AcceptNext(); });
    return port;
}

std::vector<std::shared_ptr<WebSocketChannel>> WebSocketEngine::TakeAccepted() {
    std::scoped_lock lock(_state->mutex);
    return std::exchange(_state->accepted, {});
}

}  // namespace atrium::net

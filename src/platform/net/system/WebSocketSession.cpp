/*
 * Carries a WebSocket from connection to end, leaving the stream itself to the derived class.
 * `Send` and `Close` may come from another thread and post their work; the rest runs in the
 * engine's handlers. `Connect` or `Accept` leads through a handshake to `_open`, which starts the
 * read loop and releases queued writes. Meanwhile `_tend` checks the deadline, and failures come
 * together in `_end`.
 */
#include "platform/net/system/WebSocketSession.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/websocket/error.hpp>

namespace atrium::net {
namespace {

using namespace std::chrono_literals;

constexpr auto kLinger = 2s;

}  // namespace

WebSocketSession::WebSocketSession(asio::io_context& io, const WebSocketOptions& options,
                                   std::optional<double> patience)
    : WebSocketChannel(patience),
      _io(io),
      _resolver(io),
      _timer(io),
      _deadline(Inbox::Clock::now() + Span(options.connectTimeoutSeconds)) {}

void WebSocketSession::Send(Bytes data, Kind kind) {
    if (inbox.HasEnded()) return;
    // Counted at once on the caller's thread, so a sender sees its own backlog before the engine
    // gets to it.
    backlog += data.size();
    asio::post(_io, [this, self = shared_from_this(), item = Inbox::Item{std::move(data), kind}]() mutable {
        if (!_isClosing) _queue.push_back(std::move(item));
        _writeNext();
    });
}

void WebSocketSession::Close() {
    asio::post(_io, [this, self = shared_from_this()] {
        // A second call changes nothing, so it can't push the deadline back. Before the handshake
        // is done, `_writeNext` holds back and `_open` later sends the queue and the close.
        if (std::exchange(_isClosing, true)) return;
        _deadline = Inbox::Clock::now() + kLinger;
        _writeNext();
    });
}

void WebSocketSession::Connect(const Url& url) {
    _tend();
    auto onResolved = [this, self = shared_from_this(), url](Error error,
                                                             const Tcp::resolver::results_type& addresses) {
        // `_tend` may have ended the session while the name was being resolved; connecting now
        // would open a socket nobody waits for.
        if (error || inbox.HasEnded()) return _end("Cannot resolve destination host");
        asio::async_connect(Socket(), addresses, [this, self, url](Error error, const Tcp::endpoint&) {
            if (error) return _end("Cannot connect to destination host");
            ClientHandshake(url, Then([this] { _open(); }));
        });
    };
    _resolver.async_resolve(url.host, std::to_string(url.port), onResolved);
}

void WebSocketSession::Accept(std::function<void(std::shared_ptr<WebSocketChannel>)> onOpened) {
    _tend();
    ServerHandshake(Then([this, onOpened] {
        _open();
        onOpened(shared_from_this());
    }));
}

WebSocketSession::Step WebSocketSession::Then(std::function<void()> next) {
    // `self` keeps the session alive while the operation runs. A regular close by the peer arrives
    // as an error too, and is passed on as an empty one.
    return [this, self = shared_from_this(), next = std::move(next)](Error error) {
        error ? _end(error == beast::websocket::error::closed ? "" : error.message()) : next();
    };
}

std::string WebSocketSession::HostField(const Url& url) {
    return url.Origin().substr(url.scheme.size() + 3);
}

void WebSocketSession::_open() {
    Error ignored;
    Socket().set_option(Tcp::no_delay(true), ignored);
    // The connect timeout ends here, but a `Close` made during the handshake keeps its shorter
    // deadline.
    if (!_isClosing) _deadline = Inbox::Clock::time_point::max();
    _canWrite = true;
    inbox.Add({.kind = kOpened});
    _readNext();
    _writeNext();
}

void WebSocketSession::_readNext() {
    Read(_buffer, Then([this] {
             auto* data = static_cast<const uint8_t*>(_buffer.data().data());
             inbox.Add({Bytes(data, data + _buffer.size()), KindRead()});
             _buffer.clear();
             inbox.EndIfUnattended() ? _end("") : _readNext();
         }));
}

void WebSocketSession::_writeNext() {
    if (!_canWrite || (_queue.empty() && !_isClosing)) return;
    // Beast allows one write at a time. The flag is false before opening, during a write and after
    // the close frame, so nothing follows that frame.
    _canWrite = false;
    if (_queue.empty()) return WriteClose(Then([this] { _end(""); }));
    // The item stays in the queue until it is written, because `Write` gets a reference. Appending
    // to a deque leaves that reference valid.
    Write(_queue.front(), Then([this] {
              backlog -= _queue.front().data.size();
              _queue.pop_front();
              _canWrite = true;
              _writeNext();
          }));
}

void WebSocketSession::_tend() {
    if (inbox.EndIfUnattended() || Inbox::Clock::now() > _deadline) return _end("The connection timed out");
    _timer.expires_after(kTendingInterval);
    _timer.async_wait([this, self = shared_from_this()](Error) {
        if (!inbox.HasEnded()) _tend();
    });
}

void WebSocketSession::_end(std::string error) {
    // Once closing was asked for, a failure is no news and counts as a regular end. Closing the
    // socket below also fails a read under way, whose step comes back here.
    inbox.End({_isClosing ? "" : std::move(error)});
    _timer.cancel();
    Error ignored;
    Socket().close(ignored);
}

}  // namespace atrium::net

#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>

#include "platform/net/Url.h"
#include "platform/net/system/WebSocketEngine.h"

// The sessions of a `WebSocketEngine`, which knows them only by this base: the streams under them are Beast's, and
// only the files of StreamSession.h instantiate those.
namespace atrium::net {

namespace asio = boost::asio;
namespace beast = boost::beast;

/// The life of a WebSocket on the engine's thread, whatever stream is under it.
class WebSocketSession : public WebSocketChannel, public std::enable_shared_from_this<WebSocketSession> {
public:
    using Tcp = asio::ip::tcp;
    using Error = beast::error_code;

    WebSocketSession(asio::io_context& io, const WebSocketOptions& options, std::optional<double> patience);

    void Send(Bytes data, Kind kind) override;
    void Close() override;

    void Connect(const Url& url);
    void Accept(std::function<void(std::shared_ptr<WebSocketChannel>)> onOpened);

protected:
    using Step = std::function<void(Error)>;

    /// Goes on after an operation, or ends with its error.
    Step Then(std::function<void()> next);
    /// What the client's request names as its host: the origin without its scheme.
    static std::string HostField(const Url& url);

    virtual Tcp::socket& Socket() = 0;
    virtual void ClientHandshake(const Url& url, Step done) = 0;
    virtual void ServerHandshake(Step done) = 0;
    virtual void Read(beast::flat_buffer& buffer, Step done) = 0;
    virtual Kind KindRead() const = 0;
    virtual void Write(const Inbox::Item& item, Step done) = 0;
    virtual void WriteClose(Step done) = 0;

private:
    void _open();
    void _readNext();
    void _writeNext();
    void _tend();
    void _end(std::string error);

    asio::io_context& _io;
    Tcp::resolver _resolver;
    asio::steady_timer _timer;
    Inbox::Clock::time_point _deadline;
    beast::flat_buffer _buffer;
    std::deque<Inbox::Item> _queue;
    bool _canWrite = false;
    bool _isClosing = false;
};

std::shared_ptr<WebSocketSession> MakePlainSession(asio::io_context& io, const WebSocketOptions& options,
                                                   std::optional<double> patience, asio::ip::tcp::socket socket);
/// Over TLS, by the context's certificates.
std::shared_ptr<WebSocketSession> MakeSecureSession(asio::io_context& io, const WebSocketOptions& options,
                                                    std::optional<double> patience, asio::ip::tcp::socket socket,
                                                    asio::ssl::context& tls);

/// How often a session looks at its deadline, and the engine tries again to accept.
inline constexpr std::chrono::milliseconds kTendingInterval(100);

/// Options as the clock counts them.
inline std::chrono::milliseconds Span(double seconds) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::duration<double>(seconds));
}

}  // namespace atrium::net

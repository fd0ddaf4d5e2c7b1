// A session's messages, and the sessions themselves.

#include "platform/net/system/StreamSession.h"

namespace atrium::net {

namespace websocket = beast::websocket;

// Applies the limits before any handshake or message passes through the stream.
template <class Stream>
StreamSession<Stream>::StreamSession(asio::io_context& io, const WebSocketOptions& options,
                                     std::optional<double> patience, Stream stream)
    : WebSocketSession(io, options, patience), _stream(std::move(stream)) {
    // Beast sets no limit on the handshake here. Its pings on a quiet connection let a living peer
    // show itself before the silence time-out ends the stream.
    _stream.set_option(
        websocket::stream_base::timeout{websocket::stream_base::none(), Span(options.silenceTimeoutSeconds), true});
    // A longer message makes the read fail instead of filling the buffer.
    _stream.read_message_max(options.maxMessageBytes);
}

template <class Stream>
WebSocketSession::Tcp::socket& StreamSession<Stream>::Socket() {
    // Finds the TCP socket under both kinds of stream, whether or not a TLS layer lies between.
    return beast::get_lowest_layer(_stream);
}

template <class Stream>
void StreamSession<Stream>::Read(beast::flat_buffer& buffer, Step done) {
    _stream.async_read(buffer, [done = std::move(done)](Error error, size_t) { done(error); });
}

template <class Stream>
WebSocketChannel::Kind StreamSession<Stream>::KindRead() const {
    // Tells of the message read last, so it has to be asked before the next Read.
    return _stream.got_binary() ? kBinary : kText;
}

template <class Stream>
void StreamSession<Stream>::Write(const Inbox::Item& item, Step done) {
    // The stream keeps this setting for the messages that follow, so it is set anew before each
    // write.
    _stream.binary(item.kind == kBinary);
    // The buffer only refers to the item's bytes: the item must stay alive and unchanged until
    // `done` is called.
    _stream.async_write(asio::buffer(item.data), [done = std::move(done)](Error error, size_t) { done(error); });
}

template <class Stream>
void StreamSession<Stream>::WriteClose(Step done) {
    _stream.async_close(websocket::close_code::normal, std::move(done));
}

std::shared_ptr<WebSocketSession> MakePlainSession(asio::io_context& io, const WebSocketOptions& options,
                                                   std::optional<double> patience, asio::ip::tcp::socket socket) {
    return std::make_shared<StreamSession<PlainStream>>(io, options, patience, std::move(socket));
}

std::shared_ptr<WebSocketSession> MakeSecureSession(asio::io_context& io, const WebSocketOptions& options,
                                                    std::optional<double> patience, asio::ip::tcp::socket socket,
                                                    asio::ssl::context& tls) {
    // The TLS layer takes over the socket, so the session owns both through its one stream.
    return std::make_shared<StreamSession<SecureStream>>(io, options, patience, SecureStream(std::move(socket), tls));
}

}  // namespace atrium::net

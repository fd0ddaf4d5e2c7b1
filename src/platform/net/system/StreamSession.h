#pragma once

// Every file that instantiates the streams sees the same templates: TLS's teardown among them.
#include <boost/asio/ssl.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "platform/net/system/WebSocketSession.h"

namespace atrium::net {

// Bare sockets, for the sessions keep their own time.
using PlainStream = asio::ip::tcp::socket;
using SecureStream = beast::ssl_stream<PlainStream>;

/// A session over a plain or a TLS stream. Beast's operations over TLS take the compiler long, so the members are
/// defined in several files: StreamSession.cpp for the messages, in both streams, and a file for each stream's
/// handshakes, the heavier TLS ones one by one.
template <class Stream>
class StreamSession final : public WebSocketSession {
public:
    StreamSession(asio::io_context& io, const WebSocketOptions& options, std::optional<double> patience, Stream stream);

private:
    Tcp::socket& Socket() override;
    void ClientHandshake(const Url& url, Step done) override;
    void ServerHandshake(Step done) override;
    void Read(beast::flat_buffer& buffer, Step done) override;
    Kind KindRead() const override;
    void Write(const Inbox::Item& item, Step done) override;
    void WriteClose(Step done) override;

    beast::websocket::stream<Stream, false> _stream;
};

template <>
void StreamSession<PlainStream>::ClientHandshake(const Url& url, Step done);
template <>
void StreamSession<PlainStream>::ServerHandshake(Step done);
template <>
void StreamSession<SecureStream>::ClientHandshake(const Url& url, Step done);
template <>
void StreamSession<SecureStream>::ServerHandshake(Step done);

}  // namespace atrium::net

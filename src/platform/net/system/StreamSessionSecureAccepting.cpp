// The server's handshakes of a session over TLS.

#include "platform/net/system/StreamSession.h"

namespace atrium::net {

template <>
void StreamSession<SecureStream>::ServerHandshake(Step done) {
    _stream.next_layer().async_handshake(asio::ssl::stream_base::server,
                                         Then([this, done] { _stream.async_accept(done); }));
}

}  // namespace atrium::net

// The handshakes of a session without TLS.

#include "platform/net/system/StreamSession.h"

namespace atrium::net {

template <>
void StreamSession<PlainStream>::ClientHandshake(const Url& url, Step done) {
    _stream.async_handshake(HostField(url), url.Target(), std::move(done));
}

template <>
void StreamSession<PlainStream>::ServerHandshake(Step done) {
    _stream.async_accept(std::move(done));
}

}  // namespace atrium::net

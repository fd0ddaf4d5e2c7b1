// The client's handshakes of a session over TLS, which checks the server's certificate against the host's name.

#include "platform/net/system/StreamSession.h"

namespace atrium::net {

template <>
void StreamSession<SecureStream>::ClientHandshake(const Url& url, Step done) {
    SecureStream& tls = _stream.next_layer();
    SSL_set_tlsext_host_name(tls.native_handle(), url.host.c_str());
    tls.set_verify_mode(asio::ssl::verify_peer);
    tls.set_verify_callback(asio::ssl::host_name_verification(url.host));
    tls.async_handshake(asio::ssl::stream_base::client,
                        Then([this, url, done] { _stream.async_handshake(HostField(url), url.Target(), done); }));
}

}  // namespace atrium::net

/*
 * Waits for a datagram by polling a socket once a frame, holding a share of it so that it stays
 * open meanwhile.
 */
#include "platform/net/Udp.h"

#include "platform/base/Time.h"

namespace atrium::net {

Task<std::optional<Datagram>> Receive(std::shared_ptr<UdpSocket> socket, double timeoutSeconds, CancelToken token) {
    for (double deadline = Time::Real() + timeoutSeconds;; co_await NextFrame(token)) {
        // Polls before looking at the clock, so a time-out of 0 still takes a datagram that is
        // already there.
        std::optional<Datagram> datagram = socket->Poll();
        if (datagram || Time::Real() >= deadline) co_return datagram;
    }
}

}  // namespace atrium::net

#pragma once

#include <optional>
#include <thread>

#include "platform/base/Bytes.h"
#include "platform/base/DateTime.h"

namespace atrium::server {

/// The answer to an SNTP request; nothing for anything else.
std::optional<Bytes> AnswerTimeRequest(ByteView request, DateTime now);

/// Tells apps this machine's time over SNTP, so that they need no server outside.
class TimeServer {
public:
    /// Takes a free UDP port for 0. Throws when it cannot listen.
    TimeServer(const std::string& address, uint16_t port);
    ~TimeServer();

    uint16_t Port() const { return _port; }

private:
    void _serve(const std::stop_token& stop) const;

    int _socket;
    uint16_t _port = 0;
    std::jthread _thread;
};

}  // namespace atrium::server

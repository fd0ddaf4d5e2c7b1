#pragma once

#include <thread>

#include "server/backend/Backend.h"

namespace httplib {
class Server;
}

namespace atrium::server {

struct HttpServerOptions {
    std::string address = "127.0.0.1";
    /// 0 takes a free one.
    uint16_t port = 0;
    /// PEM files. With them, it speaks HTTPS only.
    Path certificate, privateKey;
};

/// Runs the back end on a real socket, on threads of its own, until it is destroyed.
class HttpServer {
public:
    /// Listens before it returns; throws when it cannot.
    HttpServer(Backend& backend, const HttpServerOptions& options);
    ~HttpServer();

    uint16_t Port() const { return _port; }

private:
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    uint16_t _port = 0;
};

}  // namespace atrium::server

/*
 * Translates between httplib and the back end: a raw request becomes a `net::Request`,
 * `Backend::Handle` answers it, and `Send` writes the reply as a body or a streamed file. The
 * constructor registers catch-all routes, binds the port and only then starts the listening
 * thread, which the destructor stops and joins. Handlers run on pool threads, so `Backend::Handle`
 * can be entered by several at once.
 */
#include "server/backend/HttpServer.h"

#include <fmt/core.h>
#include <httplib.h>

#include <fstream>

namespace atrium::server {
namespace {

// A connection that is kept alive holds its thread, so there are many threads and they let go soon.
constexpr size_t kThreads = 128;
constexpr time_t kKeepAliveSeconds = 2;
// 262,144 bytes, the most that one step of a file transfer holds in memory.
constexpr size_t kChunkBytes = 256 << 10;

// The target is path and query as sent. The fixed host merely completes the URL; the client's own
// Host header stays among the headers.
net::Request HeadOf(const httplib::Request& raw) {
    net::Request request{.method = raw.method, .url = "http://backend" + raw.target};
    for (const auto& [name, value] : raw.headers) request.headers.Set(name, value);
    return request;
}

/// False when the body is too large or breaks off. The library's own limit does not cover chunked or packed bodies.
bool ReadBody(const httplib::Request& raw, const httplib::ContentReader& read, net::Request& request) {
    // Counts the bytes of the whole request, across all form parts. It grows before the append, so
    // a body of exactly the limit passes, and the first piece beyond it is dropped and ends the
    // read.
    size_t size = 0;
    auto appendTo = [&](std::string& body, const char* data, size_t length) {
        size += length;
        if (size <= Backend::kMaxBodyBytes) body.append(data, length);
        return size <= Backend::kMaxBodyBytes;
    };
    // In HTTP, a request with neither header has no body, so there is nothing to read and it
    // counts as whole.
    if (!raw.has_header("Content-Length") && !raw.has_header("Transfer-Encoding")) return true;
    if (!raw.is_multipart_form_data())
        return read([&](const char* data, size_t length) { return appendTo(request.body, data, length); });

    // The library takes forms apart itself; the back end wants them as they came.
    std::vector<net::FormPart> parts;
    // The library announces a part before it delivers its content, so `parts.back()` exists in the
    // second callback. The seventeenth part makes the first one return false, which ends the read.
    bool whole = read(
        [&](const httplib::MultipartFormData& part) {
            parts.push_back({part.name, part.filename, part.content_type});
            return parts.size() <= 16;
        },
        [&](const char* data, size_t length) { return appendTo(parts.back().content, data, length); });
    // Filled in even when the read broke off, so the caller must heed the result before using the
    // request.
    net::SetMultipartBody(request, parts);
    return whole;
}

void SendFile(const httplib::Request& raw, const Reply& reply, httplib::Response& response) {
    // Opened now: an upload may replace the file while it is being sent. The back end has chosen the range already.
    const_cast<httplib::Ranges&>(raw.ranges).clear();
    // Opened at its end, so that `tellg` gives the size of the very file that will be sent. A
    // failed open gives -1 and becomes a refusal before the response has been touched.
    auto file = std::make_shared<std::ifstream>(reply.file, std::ios::binary | std::ios::ate);
    auto size = int64_t(file->tellg());
    if (size < 0) throw Refusal::NotFound();
    // Clamps the range to the file; a negative length means up to the end. With 1000 bytes, offset
    // 900 and length 500 give 100 bytes, and offset 2000 gives none.
    int64_t offset = std::min(reply.offset, size);
    int64_t length = reply.length < 0 ? size - offset : std::min(reply.length, size - offset);

    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    response.set_header("Accept-Ranges", "bytes");
    response.set_header(
        "Last-Modified",
        DateTime::FromUnixSeconds(double(ModifiedSeconds(reply.file))).Format("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    if (length == 0) return response.set_content("", reply.contentType);
    response.set_content_provider(size_t(length), reply.contentType,
                                  [file, offset](size_t at, size_t wanted, httplib::DataSink& sink) {
                                      std::string chunk(std::min(wanted, kChunkBytes), '\0');
                                      return file->seekg(std::streamoff(offset + int64_t(at)))
                                                 .read(chunk.data(), std::streamsize(chunk.size())) &&
                                             sink.write(chunk.data(), chunk.size());
                                  });
}

void Send(const httplib::Request& raw, const Reply& reply, httplib::Response& response) {
    try {
        if (!reply.file.empty()) return SendFile(raw, reply, response);
    } catch (const Refusal& refusal) {
        return Send(raw, Reply::Refused(refusal), response);
    }
    const_cast<httplib::Ranges&>(raw.ranges).clear();  // or the library would cut the JSON to them
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    response.set_content(reply.body, reply.contentType);
}

std::unique_ptr<httplib::Server> MakeServer(const HttpServerOptions& options) {
    if (options.certificate.empty()) return std::make_unique<httplib::Server>();
    auto server = std::make_unique<httplib::SSLServer>(options.certificate.c_str(), options.privateKey.c_str());
    // The library does not throw for a certificate or key that fails to load; it only reports the
    // server as invalid.
    if (!server->is_valid()) throw std::runtime_error("The certificate or its key cannot be used");
    return server;
}

}  // namespace

// The handlers hold the back end by reference, so it must outlive this server.
HttpServer::HttpServer(Backend& backend, const HttpServerOptions& options) : _server(MakeServer(options)) {
    auto withoutBody = [&backend](const httplib::Request& raw, httplib::Response& response) {
        Send(raw, backend.Handle(HeadOf(raw), raw.remote_addr), response);
    };
    auto withBody = [&backend](const httplib::Request& raw, httplib::Response& response,
                               const httplib::ContentReader& read) {
        net::Request request = HeadOf(raw);
        // The back end sees a request only once its body is complete; too large and broken off
        // both end in 413.
        if (ReadBody(raw, read, request)) return Send(raw, backend.Handle(request, raw.remote_addr), response);
        Send(raw, Reply::Refused({413, "The request is too large or incomplete."}), response);
    };
    // A plain dot does not match line breaks in this regex dialect, so a path holding an encoded
    // one would find no route.
    const std::string anything = "[\\s\\S]*";
    // The library keeps handlers that read a body apart from those that don't, and picks by
    // whether the request brings one. DELETE may come either way, hence both. HEAD requests run
    // through the GET route.
    _server->Get(anything, withoutBody)
        .Post(anything, withBody)
        .Put(anything, withBody)
        .Delete(anything, withBody)
        .Delete(anything, withoutBody);
    // The library calls this for every error status, including those the back end chose. A body
    // that is already there is such an answer and must stay; an empty one means the library itself
    // turned the request down.
    _server->set_error_handler([](const httplib::Request& raw, httplib::Response& response) {
        if (response.body.empty())
            Send(raw, Reply::Refused({response.status, "The request cannot be served."}), response);
    });
    _server->set_payload_max_length(Backend::kMaxBodyBytes)
        .set_keep_alive_timeout(kKeepAliveSeconds)
        .set_keep_alive_max_count(1000)
        .set_tcp_nodelay(true);
    // The library takes ownership of the pool and deletes it when listening ends.
    _server->new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
    // Unlike the library's default, this does not let a second server share the port.
    _server->set_socket_options([](socket_t socket) {
        // Has to be set before the bind below, since the library applies it as it creates the
        // socket. It lets a restarted server take its port while old connections still linger.
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });

    // The two calls report differently, one with the port or -1 and one with a bool; both failures
    // become -1 here.
    int port = options.port == 0                                      ? _server->bind_to_any_port(options.address)
               : _server->bind_to_port(options.address, options.port) ? options.port
                                                                      : -1;
    if (port < 0) throw std::runtime_error(fmt::format("Cannot listen on {}:{}", options.address, options.port));
    _port = uint16_t(port);
    // Started last: had the constructor thrown with this thread running, destroying the unjoined
    // member would end the process. The wait below matters too, because `stop` has no effect on a
    // server that is not running yet, and the destructor's join would then hang.
    _thread = std::thread([this] { _server->listen_after_bind(); });
    while (!_server->is_running()) std::this_thread::yield();
}

HttpServer::~HttpServer() {
    // Makes `listen_after_bind` return. Without it, the join would wait forever.
    _server->stop();
    _thread.join();
}

}  // namespace atrium::server

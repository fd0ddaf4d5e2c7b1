/*
 * Keeps header lines, puts responses into words and hands requests to the current app's HTTP port.
 * Header names are compared without regard to case, so defaults and replacements meet existing
 * lines however they are spelled. A client first completes its request with shared settings, then
 * goes through the free Send, which looks the port up on each call. Where no port is found, a
 * coroutine supplies the failed response instead.
 */
#include "platform/net/Http.h"

#include <algorithm>

#include "platform/base/Slot.h"
#include "platform/base/Text.h"

namespace atrium::net {
namespace {

constexpr std::pair<int, const char*> kReasons[] = {
    {200, "OK"},
    {201, "Created"},
    {202, "Accepted"},
    {204, "No Content"},
    {206, "Partial Content"},
    {301, "Moved Permanently"},
    {302, "Found"},
    {304, "Not Modified"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {406, "Not Acceptable"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {413, "Payload Too Large"},
    {415, "Unsupported Media Type"},
    {422, "Unprocessable Entity"},
    {423, "Locked"},
    {429, "Too Many Requests"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
};

// The wait for a frame keeps the promise of IHttp::Send: callers get even this failure in a later
// frame.
Task<Response> FailWithoutPort() {
    co_await NextFrame();
    co_return Response{.failure = Failure::Unreachable};
}

}  // namespace

// Gives the first match. The list constructor doesn't merge lines, so a name can occur twice
// there.
std::string Headers::Get(std::string_view name) const {
    auto found = std::ranges::find_if(_lines, [&](const Line& line) { return EqualsIgnoringCase(line.first, name); });
    return found == _lines.end() ? "" : found->second;
}

bool Headers::Has(std::string_view name) const {
    return std::ranges::any_of(_lines, [&](const Line& line) { return EqualsIgnoringCase(line.first, name); });
}

void Headers::Set(std::string name, std::string value) {
    // Erases all lines of the name first, so the new one goes to the end rather than to the old
    // place.
    Remove(name);
    _lines.emplace_back(std::move(name), std::move(value));
}

void Headers::Remove(std::string_view name) {
    std::erase_if(_lines, [&](const Line& line) { return EqualsIgnoringCase(line.first, name); });
}

std::string Response::Reason() const {
    for (auto [code, reason] : kReasons) {
        if (code == status) return reason;
    }
    return "";
}

std::string Response::Error() const {
    switch (failure) {
        // A status outside the table has no reason, and Trim takes off the blank this leaves: 418
        // gives "HTTP/1.1 418".
        case Failure::None: return status < 400 ? "" : Trim(fmt::format("HTTP/1.1 {} {}", status, Reason()));
        case Failure::BadAddress: return "Malformed URL";
        case Failure::UnknownHost: return "Cannot resolve destination host";
        case Failure::Unreachable: return "Cannot connect to destination host";
        case Failure::TimedOut: return "Request timeout";
        case Failure::Certificate: return "Unable to complete SSL connection";
        case Failure::Interrupted: return "Failed to receive data";
        case Failure::Aborted: return "Request aborted";
        case Failure::Storage: return "Failed to write the download";
    }
    return "";
}

Task<Response> Send(Request request) {
    IHttp* http = FindPort<IHttp>();
    return http ? http->Send(std::move(request)) : FailWithoutPort();
}

Task<Response> HttpClient::Send(Request request) const {
    for (const auto& [name, value] : defaultHeaders) {
        // The request's own line wins over a default, whereas the time-out below works the other
        // way: if the client has one, it replaces the request's.
        if (!request.headers.Has(name)) request.headers.Set(name, value);
    }
    if (timeoutSeconds) request.timeoutSeconds = *timeoutSeconds;
    return net::Send(std::move(request));
}

}  // namespace atrium::net

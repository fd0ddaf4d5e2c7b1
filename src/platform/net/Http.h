#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Files.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Task.h"

namespace atrium::net {

/// Header lines in the order they came. Names match in any case.
class Headers {
public:
    using Line = std::pair<std::string, std::string>;

    Headers() = default;
    Headers(std::initializer_list<Line> lines) : _lines(lines) {}

    /// "" when there is none.
    std::string Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    /// Replaces any line of that name.
    void Set(std::string name, std::string value);
    void Remove(std::string_view name);

    auto begin() const { return _lines.begin(); }
    auto end() const { return _lines.end(); }

private:
    std::vector<Line> _lines;
};

/// How far a download has come; brought up to date once a frame.
struct Progress {
    int64_t received = 0;
    /// 0 while it is not known.
    int64_t total = 0;

    float Fraction() const { return total > 0 ? float(double(received) / double(total)) : 0; }
};

struct Request {
    std::string method = "GET";
    /// "http" or "https"; any other scheme gets no response.
    std::string url;
    Headers headers;
    /// Text or binary.
    std::string body;
    /// The longest time without any progress.
    double timeoutSeconds = 100;
    /// More than so many redirects end the request as `Failure::BadAddress`.
    int maxRedirects = 16;
    /// A successful answer's body goes to this file instead of `Response::body`. It appears whole or not at all.
    Path downloadTo;
    std::shared_ptr<Progress> progress;
    /// Aborts the request, which then ends as `Failure::Aborted`.
    CancelToken token;
};

/// Why there was no response.
enum class Failure { None, BadAddress, UnknownHost, Unreachable, TimedOut, Certificate, Interrupted, Aborted, Storage };

struct Response {
    /// 0 when there was no response.
    int status = 0;
    /// Text or binary.
    std::string body;
    Headers headers;
    Failure failure = Failure::None;

    bool WasAnswered() const { return failure == Failure::None; }
    /// Answered, with a status from 200 to 299.
    bool IsSuccess() const { return WasAnswered() && status >= 200 && status < 300; }
    /// "Not Found" for 404.
    std::string Reason() const;
    /// "" below status 400; else "HTTP/1.1 404 Not Found", or the failure in words, such as "Cannot resolve
    /// destination host". It never holds an address, so callers may search it.
    std::string Error() const;
};

/// The port through which HTTP leaves the app.
class IHttp {
public:
    virtual ~IHttp() = default;
    /// Ends in a later frame, always with a `Response`. Redirects are followed; one to another host, port or scheme
    /// drops the request's own headers, which may hold secrets.
    virtual Task<Response> Send(Request request) = 0;
};

/// Sends through the current app's port. Without one, the host is unreachable.
Task<Response> Send(Request request);

/// Sends requests that share headers and a time-out.
struct HttpClient {
    /// Added to each request that has no line of that name.
    Headers defaultHeaders;
    std::optional<double> timeoutSeconds;

    Task<Response> Send(Request request) const;
};

struct FormPart {
    std::string name;
    /// Empty for a plain field.
    std::string fileName;
    std::string contentType;
    std::string content;
};

/// Makes the request a POST of a "multipart/form-data" body.
void SetMultipartBody(Request& request, const std::vector<FormPart>& parts);
/// The parts of such a request; none when it is something else, or malformed.
std::optional<std::vector<FormPart>> ParseMultipartBody(const Request& request);

}  // namespace atrium::net

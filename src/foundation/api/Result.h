#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/base/Action.h"
#include "platform/base/Task.h"

namespace atrium::api {

/// What a typed read gives. An empty `error` means success, even without a value. Reads give it as the result of their
/// task, never through a callback that writes into the caller, so that a caller that ends takes nothing with it.
template <class T>
struct Result {
    std::optional<T> value;
    std::string error;
};

/// The request got no response at all.
class RequestFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Nobody is there to answer: the server is down or out of reach. The app says so in the world, and waits it out.
class ServerUnreachable : public RequestFailure {
public:
    using RequestFailure::RequestFailure;
};

/// The back end answered an upload with an error.
class UploadRefused : public std::runtime_error {
public:
    explicit UploadRefused(const std::string& what, int status = 0) : std::runtime_error(what), status(status) {}

    /// The answer's HTTP status.
    int status;
};

/// The value is absent when the answer carried no data.
template <class T>
using OnResult = Action<const std::optional<T>&>;
/// Gets a text for the user.
using OnError = Action<const std::string&>;
/// Gets the back end's type, description and code.
using OnDetailedError = Action<const std::string&, const std::string&, int>;

}  // namespace atrium::api

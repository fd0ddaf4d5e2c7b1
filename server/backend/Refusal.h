#pragma once

#include <stdexcept>

namespace atrium::server {

/// Ends a request with an error status and a description for the user.
///
/// The wording is protocol: apps search it for "not found" and "404" (nothing is stored yet), "host" (wait for the
/// host), "legals" and " terms" (consent is missing) and "assigned". No other description may hold those words, and
/// so none ever quotes the request.
class Refusal : public std::runtime_error {
public:
    Refusal(int status, const char* description) : std::runtime_error(description), status(status) {}

    static Refusal Malformed() { return {400, "The request is malformed."}; }
    static Refusal NotLoggedIn() { return {401, "Your login has expired. Please log in again."}; }
    static Refusal NotAssigned() { return {403, "You are not assigned to this workspace."}; }
    static Refusal NotFound() { return {404, "The item was not found."}; }

    int status;
};

}  // namespace atrium::server

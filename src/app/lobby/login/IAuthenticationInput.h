#pragma once

namespace atrium::lobby {

/// Whatever the user typed a code into.
class IAuthenticationInput {
public:
    virtual ~IAuthenticationInput() = default;
    virtual void ShowValidationResult(bool success) = 0;
};

}  // namespace atrium::lobby

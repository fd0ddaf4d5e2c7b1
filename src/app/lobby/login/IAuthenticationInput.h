#pragma once

#include "foundation/model/user/UserObject.h"
#include "platform/base/Action.h"

namespace atrium::lobby {

/// Whatever the user typed a code into.
class IAuthenticationInput {
public:
    virtual ~IAuthenticationInput() = default;

    /// After a complete code was handed on.
    Action<const model::CredentialObject&> OnSetCredentials;
    /// Whether what was typed may still become a code; a complete one is handed on.
    virtual bool ValidateInput() = 0;
    virtual void ShowValidationResult(bool success) = 0;
};

}  // namespace atrium::lobby

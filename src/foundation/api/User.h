#pragma once

#include <optional>

#include "foundation/model/user/UserAvatarConfig.h"
#include "platform/base/Task.h"

namespace atrium::api {

struct User {
    /// The logged-in user's old avatar record, through the gateway in use.
    static Task<std::optional<model::ApiUserAvatarObject>> UserAvatarGet();
};

}  // namespace atrium::api

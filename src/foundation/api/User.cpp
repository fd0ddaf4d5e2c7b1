/*
 * Unwraps the avatar from the gateway's answer; no answer and no avatar both give none.
 */
#include "foundation/api/User.h"

#include "foundation/api/ApiV2.h"

namespace atrium::api {

Task<std::optional<model::ApiUserAvatarObject>> User::UserAvatarGet() {
    const auto data = co_await Gateway().UserAvatarGet();
    co_return data ? data->avatar : std::nullopt;
}

}  // namespace atrium::api

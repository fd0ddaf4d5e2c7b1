/*
 * Needs both a current `ApiV2` and its authorization, tested in that order.
 */
#include "foundation/session/LoginState.h"

#include "foundation/api/ApiV2.h"

namespace atrium::session {

bool LoginState::IsLoggedIn() {
    return api::ApiV2::Current() && api::ApiV2::IsAuthorized();
}

}  // namespace atrium::session

/*
 * Raises the enable or disable events once the chosen lifecycle stage is reached, by the user's
 * role.
 */
#include "world/interaction/buttons/UserRoleToggle.h"

#include "foundation/session/SessionManager.h"

namespace atrium::interaction {

void UserRoleToggle::_runAt(StageEnum now) {
    if (now != stage) return;
    const auto& user = session::SessionManager::Current().UserObject;
    // Without a user, only a selection of exactly `all` is allowed.
    bool isAllowed = user ? HasAnyRole(user->role.GetRole(), selectedRoles) : selectedRoles == model::UserRoleEnum::all;
    if (!(isAllowed ? enabling : disabling)) return;
    (isAllowed ? onEnable : onDisable)();
    (isAllowed ? OnEnableCallback : OnDisableCallback)();
}

}  // namespace atrium::interaction

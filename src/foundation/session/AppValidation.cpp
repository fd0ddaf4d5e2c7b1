/*
 * Compares a build number with the minimum in the session store and reports through the matching
 * callback, if one is set.
 */
#include "foundation/session/AppValidation.h"

#include "foundation/session/SessionManager.h"
#include "platform/base/App.h"
#include "platform/base/Log.h"

namespace atrium::session {

void AppValidationProviderBuildId::Validate(int buildNumber) {
    const auto& version = SessionManager::Current().VersionControl;
    // The minimum itself passes: with 120 stored, 120 and 121 validate, and 119 is outdated.
    if (version && buildNumber >= version->MinimumVersion) {
        if (OnValidate) OnValidate();
        return;
    }
    if (App::Current().Options().isDebugBuild) {
        Log::Info("{} - {}", version ? std::to_string(version->MinimumVersion) : "", buildNumber);
    }
    if (OnError)
        OnError(ErrorCodeEnum::InvalidCode, "Your installed app is outdated.\nPlease update to join the session");
}

}  // namespace atrium::session

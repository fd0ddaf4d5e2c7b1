/*
 * Forwards each settings request to the gateway in use and hands back that gateway's task, with
 * its error text untouched.
 */
#include "foundation/api/Core.h"

#include "foundation/api/ApiV2.h"

namespace atrium::api {

using namespace model;

Task<Result<VersionControl>> Core::GetVersionConfig() {
    return Gateway().GetMinimumAppVersion();
}

Task<Result<std::vector<StatusMessageObject>>> Core::GetStatusMessages(std::string appVersion, std::string os) {
    return Gateway().GetStatusMessages(appVersion, os);
}

// A coroutine, unlike its neighbours, because it may have to wait: Gateway() is called only after
// the condition holds, so this can be requested before a gateway exists.
Task<Result<ApiLogServerConfig>> Core::GetLogServerConfig() {
    co_await Until([] { return ApiV2::Current() != nullptr; });
    co_return co_await Gateway().GetLogConfig();
}

Task<Result<RegionObject>> Core::GetNetworkConfig() {
    return Gateway().GetNetworkRegion();
}

Task<Result<std::vector<TrialMessageObject>>> Core::GetCityWorkspace() {
    return Gateway().GetCityWorkspaces();
}

Task<Result<std::vector<TrialMessageObject>>> Core::GetTrialWorkspace() {
    return Gateway().GetTrialWorkspaces();
}

}  // namespace atrium::api

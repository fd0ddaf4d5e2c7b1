#include "foundation/api/Core.h"

#include "foundation/api/ApiV2.h"

namespace atrium::api {

using namespace model;

Task<bool> Core::GetVersionConfig(OnResult<VersionControl> onResult, OnError onError) {
    co_return co_await Deliver(Gateway().GetMinimumAppVersion(), onResult, onError);
}

Task<bool> Core::GetStatusMessages(std::string appVersion, std::string os,
                                   OnResult<std::vector<StatusMessageObject>> onResult, OnError onError) {
    co_return co_await Deliver(Gateway().GetStatusMessages(appVersion, os), onResult, onError);
}

Task<bool> Core::GetLogServerConfig(OnResult<ApiLogServerConfig> onResult, OnError onError) {
    co_await Until([] { return ApiV2::Current() != nullptr; });
    co_return co_await Deliver(Gateway().GetLogConfig(), onResult, onError);
}

Task<bool> Core::GetNetworkConfig(OnResult<RegionObject> onResult, OnError onError) {
    co_return co_await Deliver(Gateway().GetNetworkRegion(), onResult, onError);
}

Task<bool> Core::GetCityWorkspace(OnResult<std::vector<TrialMessageObject>> onResult, OnError onError) {
    co_return co_await Deliver(Gateway().GetCityWorkspaces(), onResult, onError);
}

Task<bool> Core::GetTrialWorkspace(OnResult<std::vector<TrialMessageObject>> onResult, OnError onError) {
    co_return co_await Deliver(Gateway().GetTrialWorkspaces(), onResult, onError);
}

}  // namespace atrium::api

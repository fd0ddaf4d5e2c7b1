#pragma once

#include <string>
#include <vector>

#include "foundation/api/Result.h"
#include "foundation/model/config/SystemConfig.h"
#include "foundation/model/notices/StatusMessageObject.h"

namespace atrium::api {

/// The back end's app-wide settings, through the gateway in use. Each call is true when its read succeeded.
struct Core {
    static Task<bool> GetVersionConfig(OnResult<model::VersionControl> onResult, OnError onError = {});
    static Task<bool> GetStatusMessages(std::string appVersion, std::string os,
                                        OnResult<std::vector<model::StatusMessageObject>> onResult,
                                        OnError onError = {});
    /// Waits until there is a gateway; the others fail without one.
    static Task<bool> GetLogServerConfig(OnResult<model::ApiLogServerConfig> onResult, OnError onError = {});
    static Task<bool> GetNetworkConfig(OnResult<model::RegionObject> onResult, OnError onError = {});
    static Task<bool> GetCityWorkspace(OnResult<std::vector<model::TrialMessageObject>> onResult, OnError onError = {});
    static Task<bool> GetTrialWorkspace(OnResult<std::vector<model::TrialMessageObject>> onResult,
                                        OnError onError = {});
};

}  // namespace atrium::api

#pragma once

#include <string>
#include <vector>

#include "foundation/api/Result.h"
#include "foundation/model/config/SystemConfig.h"
#include "foundation/model/notices/StatusMessageObject.h"

namespace atrium::api {

/// The back end's app-wide settings, through the gateway in use.
struct Core {
    static Task<Result<model::VersionControl>> GetVersionConfig();
    static Task<Result<std::vector<model::StatusMessageObject>>> GetStatusMessages(std::string appVersion,
                                                                                   std::string os);
    /// Waits until there is a gateway; the others fail without one.
    static Task<Result<model::ApiLogServerConfig>> GetLogServerConfig();
    static Task<Result<model::RegionObject>> GetNetworkConfig();
    static Task<Result<std::vector<model::TrialMessageObject>>> GetCityWorkspace();
    static Task<Result<std::vector<model::TrialMessageObject>>> GetTrialWorkspace();
};

}  // namespace atrium::api

/*
 * Reads app-wide settings and legal documents from the back end, and saves the user's answers to
 * the latter. The reads share one path: a route goes to _getConfig, which turns the answer's data
 * into a record or gives an error text. SaveLegalState differs, for it posts text that is already
 * JSON and reduces the outcome to a bool.
 */
#include "foundation/api/TypedRead.h"

// App-wide settings and legal documents.
namespace atrium::api {

using namespace model;

ApiV2::Read<VersionControl> ApiV2::GetMinimumAppVersion() {
    return _getConfig<VersionControl>({ApiRoutes::SystemVersion});
}

ApiV2::ReadList<StatusMessageObject> ApiV2::GetStatusMessages(Id version, Id os) {
    return _getConfig<std::vector<StatusMessageObject>>({ApiRoutes::SystemStatus});
}

ApiV2::Read<ApiLogServerConfig> ApiV2::GetLogConfig() {
    return _getConfig<ApiLogServerConfig>({ApiRoutes::SystemLogging});
}

ApiV2::Read<RegionObject> ApiV2::GetNetworkRegion() {
    return _getConfig<RegionObject>({ApiRoutes::SystemNetworkConfig});
}

ApiV2::ReadList<TrialMessageObject> ApiV2::GetCityWorkspaces() {
    return _getConfig<std::vector<TrialMessageObject>>({ApiRoutes::SystemCity});
}

ApiV2::ReadList<TrialMessageObject> ApiV2::GetTrialWorkspaces() {
    return _getConfig<std::vector<TrialMessageObject>>({ApiRoutes::SystemTrial});
}

ApiV2::Read<LegalResponseObject> ApiV2::GetLegalStartup() {
    return _getConfig<LegalResponseObject>({ApiRoutes::LegalsStartup});
}

ApiV2::Read<LegalObject> ApiV2::GetLegalWorkspace(Id workspaceId, Id userId) {
    const Value::Map body{{"id", workspaceId}, {"uid", userId}};
    return _getConfig<LegalObject>({ApiRoutes::GetWorkspaceLegal, WriteJson(body)});
}

// False stands both for no response and for a refused answer. Only the refused one has a status
// and an error to hand to _parseInvalidStatusCode, so the missing response must be dealt with
// first.
Task<bool> ApiV2::SaveLegalState(std::string legalString, bool isWorkspace) {
    const Route route = isWorkspace ? ApiRoutes::SaveWorkspaceLegal : ApiRoutes::SaveAppLegal;
    const Answer response = co_await _tryGuarded({route, legalString});
    if (!response) co_return false;
    const auto answer = ReadResponse<ApiLegalSaveResponse>(*response);
    if (!answer.isSuccessStatusCode) _parseInvalidStatusCode(response->status, answer.error);
    co_return answer.isSuccessStatusCode;
}

}  // namespace atrium::api

#include "foundation/api/Legal.h"

#include "foundation/api/ApiV2.h"
#include "platform/base/Json.h"

namespace atrium::api {

using namespace model;

Task<Result<std::vector<LegalObject>>> Legal::GetLegal() {
    auto [answer, error] = co_await Gateway().GetLegalStartup();
    if (!error.empty()) co_return {std::nullopt, std::move(error)};
    if (!answer) throw ValueError("The answer holds no legal documents");
    co_return {std::move(answer->legals), {}};
}

Task<std::optional<LegalObject>> Legal::GetLegalWorkspace(std::string workspaceId, std::string userId) {
    co_return (co_await Gateway().GetLegalWorkspace(workspaceId, userId)).value;
}

Task<bool> Legal::SaveAppLegalState(LegalStoreObject legal) {
    return Gateway().SaveLegalState(ToJson(legal), false);
}

Task<bool> Legal::SaveWorkspaceLegalState(LegalStoreObject legal) {
    if (!legal.workspace.empty()) legal.id = legal.workspace;
    return Gateway().SaveLegalState(ToJson(legal), true);
}

}  // namespace atrium::api

/*
 * Passes legal documents from the gateway to callers, and their answers back as JSON. Reads unwrap
 * the gateway's result, and saves turn its bool into an error text.
 */
#include "foundation/api/Legal.h"

#include "foundation/api/ApiV2.h"
#include "platform/base/Json.h"

namespace atrium::api {

using namespace model;

Task<Result<std::vector<LegalObject>>> Legal::GetLegal() {
    auto [answer, error] = co_await Gateway().GetLegalStartup();
    if (!error.empty()) co_return {std::nullopt, std::move(error)};
    // A read can end with neither error nor value, so the error is tested first and only a missing
    // answer throws.
    if (!answer) throw ValueError("The answer holds no legal documents");
    co_return {std::move(answer->legals), {}};
}

Task<std::optional<LegalObject>> Legal::GetLegalWorkspace(std::string workspaceId, std::string userId) {
    co_return (co_await Gateway().GetLegalWorkspace(workspaceId, userId)).value;
}

namespace {

std::string SavingError(bool saved) {
    return saved ? "" : "Failed to save legals";
}

}  // namespace

Task<std::string> Legal::SaveAppLegalState(LegalStoreObject legal) {
    co_return SavingError(co_await Gateway().SaveLegalState(ToJson(legal), false));
}

Task<std::string> Legal::SaveWorkspaceLegalState(LegalStoreObject legal) {
    // With an empty workspace, the id the caller set is sent as it is.
    if (!legal.workspace.empty()) legal.id = legal.workspace;
    co_return SavingError(co_await Gateway().SaveLegalState(ToJson(legal), true));
}

}  // namespace atrium::api

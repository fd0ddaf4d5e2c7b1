#include "foundation/api/Legal.h"

#include "foundation/api/ApiV2.h"
#include "platform/base/Json.h"

namespace atrium::api {

using namespace model;

namespace {

Task<> Save(LegalStoreObject legal, bool isWorkspace, Action<> onResult, OnError onError) {
    const bool saved = co_await Gateway().SaveLegalState(ToJson(legal), isWorkspace);
    saved ? onResult() : onError("Failed to save legals");
}

}  // namespace

Task<bool> Legal::GetLegal(Action<const std::vector<LegalObject>&> onResult, OnError onError) {
    const auto [answer, error] = co_await Gateway().GetLegalStartup();
    if (!error.empty()) {
        onError(error);
    } else if (answer) {
        onResult(answer->legals);
    } else if (onResult) {
        throw ValueError("The answer holds no legal documents");
    }
    co_return error.empty();
}

Task<std::optional<LegalObject>> Legal::GetLegalWorkspace(std::string workspaceId, std::string userId,
                                                          OnResult<LegalObject> onResult, OnError onError) {
    const auto read = Gateway().GetLegalWorkspace(workspaceId, userId);
    co_await Deliver(read, onResult, onError);
    co_return read.Result().value;
}

Task<> Legal::SaveAppLegalState(LegalStoreObject legal, Action<> onResult, OnError onError) {
    return Save(std::move(legal), false, onResult, onError);
}

Task<> Legal::SaveWorkspaceLegalState(LegalStoreObject legal, Action<> onResult, OnError onError) {
    if (!legal.workspace.empty()) legal.id = legal.workspace;
    return Save(std::move(legal), true, onResult, onError);
}

}  // namespace atrium::api

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/api/Result.h"
#include "foundation/model/user/LegalObject.h"

namespace atrium::api {

/// Legal documents and the user's answers to them, through the gateway in use.
struct Legal {
    /// The app's own documents. An answer without data fails the task: it must not read as "nothing to accept".
    static Task<bool> GetLegal(Action<const std::vector<model::LegalObject>&> onResult, OnError onError = {});
    static Task<std::optional<model::LegalObject>> GetLegalWorkspace(std::string workspaceId, std::string userId,
                                                                     OnResult<model::LegalObject> onResult = {},
                                                                     OnError onError = {});
    static Task<> SaveAppLegalState(model::LegalStoreObject legal, Action<> onResult = {}, OnError onError = {});
    /// Sends the workspace's id in place of the document's.
    static Task<> SaveWorkspaceLegalState(model::LegalStoreObject legal, Action<> onResult = {}, OnError onError = {});
};

}  // namespace atrium::api

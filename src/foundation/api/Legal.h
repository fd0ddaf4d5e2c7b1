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
    static Task<Result<std::vector<model::LegalObject>>> GetLegal();
    /// None when the back end has none, or answers with an error.
    static Task<std::optional<model::LegalObject>> GetLegalWorkspace(std::string workspaceId, std::string userId);
    /// True when the back end took it.
    static Task<bool> SaveAppLegalState(model::LegalStoreObject legal);
    /// Sends the workspace's id in place of the document's.
    static Task<bool> SaveWorkspaceLegalState(model::LegalStoreObject legal);
};

}  // namespace atrium::api

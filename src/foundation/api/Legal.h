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
    /// "" when the back end took it, else "Failed to save legals"; the gateway has logged why.
    static Task<std::string> SaveAppLegalState(model::LegalStoreObject legal);
    /// Sends the workspace's id in place of the document's.
    static Task<std::string> SaveWorkspaceLegalState(model::LegalStoreObject legal);
};

}  // namespace atrium::api

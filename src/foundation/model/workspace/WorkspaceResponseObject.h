#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/model/Record.h"
#include "foundation/model/saved/ToolSelectorConfig.h"
#include "foundation/model/user/LegalObject.h"
#include "foundation/model/workspace/LocactionObject.h"
#include "foundation/model/workspace/QualityConfigObject.h"
#include "foundation/model/workspace/Workspace.h"
#include "foundation/model/workspace/WorkspaceConfigObject.h"
#include "foundation/model/workspace/WormholeConfig.h"

namespace atrium::model {

struct UserObject;

/// Only carried: failures are reported through the envelope around it.
struct BaseResponseObject {
    struct Error {
        int statusCode = 0;
        std::string message;
        void ListFields(Fields& fields);
    };

    std::string errorMessage, errorDescription;
    std::optional<Error> error;
    void ListFields(Fields& fields);
};

/// The asking user's standing in a workspace.
struct UserInfo {
    std::string userId, role, nickname;
    bool whitelisted = false, alienAccessAllowed = false, assigned = false;
    void ListFields(Fields& fields);
};

/// What the periodic refresh brings.
struct WorkspaceUpdateResponseObject : BaseResponseObject {
    std::optional<WorkspaceConfigObject> config;
    std::optional<LocactionObject> location;
    std::optional<LocationVariantObject> locationVariant;
    std::optional<QualityConfigObject> quality;
    std::optional<DemoContentObject> demoContent;
    void ListFields(Fields& fields);
};

/// All of a workspace.
struct WorkspaceResponseObject : WorkspaceUpdateResponseObject {
    std::string id, org_uuid, short_id;
    std::vector<LegalObject> legals;
    std::vector<ToolSelectorConfig> toolDefinition;
    WorkspaceImages images;
    std::vector<WormholeConfig> portals;
    std::optional<UserInfo> user;
    void ListFields(Fields& fields);

    /// As an entry of the listing. `loggedIn`, which may be null, stands in when the answer names no user.
    /// Throws `ValueError` without `config` or one of the two pictures.
    Workspace GetWorkspaceObject(const UserObject* loggedIn) const;
};

struct WorkspaceAccessResponseObject : BaseResponseObject {
    /// Only an explicit false refuses.
    std::optional<bool> success;
    std::string message;
    std::optional<UserInfo> info;
    void ListFields(Fields& fields);
};

struct LegalResponseObject : BaseResponseObject {
    std::vector<LegalObject> legals;
    void ListFields(Fields& fields);
};

}  // namespace atrium::model

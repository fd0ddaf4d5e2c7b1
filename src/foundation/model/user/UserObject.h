#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/model/Record.h"
#include "foundation/model/user/UserAvatarConfig.h"
#include "foundation/model/user/UserRole.h"

namespace atrium::model {

struct UserObject {
    /// The user's id.
    std::string user;
    std::string name;
    /// Without a name until the user's standing in a workspace is known.
    UserRole role;
    std::optional<UserAvatarConfig> avatarConfig;
    void ListFields(Fields& fields);
};

struct CredentialObject {
    /// `password` is the typed code; in the account of a joined workspace, that workspace's id.
    std::string username, password;
    void ListFields(Fields& fields);

    bool operator==(const CredentialObject&) const = default;
};

struct AccountObject {
    std::string company;
    /// The workspace's id, which also names its room.
    std::string room;
    std::string videodisplay, videodisplayposter, presentation;
    CredentialObject credentials;
    std::vector<UserObject> idmappings;
    void ListFields(Fields& fields);

    /// "" for an unknown id.
    std::string GetName(std::string_view userId) const;
};

}  // namespace atrium::model

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/model/Record.h"
#include "platform/base/Value.h"

namespace atrium::model {

struct AvatarConfigBase {
    int hideFlags = 0, version = 0;
    void ListFields(Fields& fields);
};

/// A user's looks, each in its JSON form.
struct UserAvatarConfig : AvatarConfigBase {
    Value currentLook;
    int currentAvatarIdentity = 0, currentAvatarStyle = 0;
    std::vector<Value> identities, styles;
    void ListFields(Fields& fields);
};

/// The avatar record that the main back end keeps from before there was an avatar service.
struct ApiUserAvatarObject {
    std::string oculus;
    std::optional<UserAvatarConfig> avatar;
    void ListFields(Fields& fields);
};

}  // namespace atrium::model

#pragma once

#include <optional>
#include <string>

#include "foundation/model/Record.h"

// What the back end publishes to everyone, without a login.
namespace atrium::model {

struct VersionControl {
    /// The lowest build number that may join a workspace which asks for it.
    int MinimumVersion = 0;
    void ListFields(Fields& fields);
};

/// Where the room service is.
struct RegionObject {
    std::string region, nameserver, protocol, voice;
    void ListFields(Fields& fields);
};

struct ApiServerConfigObject {
    std::string host;
    int port = 0;
    void ListFields(Fields& fields);
};

struct ApiLogServerConfig {
    std::optional<ApiServerConfigObject> primary, secondary;
    void ListFields(Fields& fields);
};

/// A city or trial workspace, which is open without an account.
struct TrialMessageObject {
    bool enabled = true;
    std::string loginPin, deviceHash, workspace;
    int maxUsers = 0;
    std::string language, title, description, ageRestriction;
    void ListFields(Fields& fields);
};

}  // namespace atrium::model

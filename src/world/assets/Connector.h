#pragma once

#include "foundation/model/media/ThreeDGroup.h"
#include "platform/base/Fields.h"
#include "platform/base/Task.h"

namespace atrium::assets {

/// An outside service that adds groups to a workspace's catalogue.
struct Connector {
    std::string uid, name, description, type, apiUrl;
    std::optional<std::string> apiKey;
    /// Each is "key=value".
    std::vector<std::string> parameters;
    std::vector<std::string> files;
    ATRIUM_RECORD(uid, name, description, type, apiUrl, apiKey, parameters, files)

    /// `apiUrl` with the files and the parameters.
    std::string Address() const;
};

/// The groups of all connectors of a workspace, asked one after another. One that fails adds nothing.
Task<std::vector<model::ThreeDGroup>> GetConnectorGroups(std::string workspaceId);

}  // namespace atrium::assets

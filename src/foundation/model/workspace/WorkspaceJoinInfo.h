#pragma once

#include <string>

#include "foundation/model/workspace/Workspace.h"
#include "platform/base/Math.h"

namespace atrium::model {

/// The workspace that is to be joined next. It is kept across scene reloads.
struct WorkspaceJoinInfo {
    struct GeoLocation {
        bool IsActive = false;
        /// In the world, and in Euler angles.
        Vec3 Position, Rotation;
    };

    bool IsActive = false;
    /// The user comes through a portal or wormhole, from `SourceWorkspace`.
    bool IsWormHole = false;
    std::string Workspace, SourceWorkspace;
    GeoLocation SpawnLocation;
    model::UserEntry UserEntry;

    bool IsValid() const { return IsActive && !Workspace.empty(); }
    /// Forgets all but where the user came from.
    void Dispose() { *this = {.SourceWorkspace = SourceWorkspace}; }
};

}  // namespace atrium::model

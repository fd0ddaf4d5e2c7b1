#pragma once

#include "foundation/session/MessageFactory.h"
#include "platform/base/Task.h"

namespace atrium::session {

/// Asks the back end whether the user may enter. It waits for an absent host and presents a workspace's terms.
struct WorkspaceAccessCheck {
    /// `onAccessError` gets the refusal's message, or null when the wait for the host ended.
    static Task<bool> Check(std::string workspaceId, bool isWhitelist, std::string userId, bool isWormhole = false,
                            std::string wormholeId = {}, Action<StatusMessage> onAccessError = {});
};

}  // namespace atrium::session

#pragma once

#include "foundation/session/MessageFactory.h"
#include "platform/base/Task.h"

namespace atrium::session {

/// Asks the back end whether the user may enter. It waits for an absent host and presents a workspace's terms.
struct WorkspaceAccessCheck {
    /// `onAccessError` gets the refusal's message, or null when the wait for the host ended.
    static Task<bool> Check(std::string workspaceId, bool isWhitelist, std::string userId, bool isWormhole = false,
                            std::string wormholeId = {}, Action<StatusMessage> onAccessError = {});

private:
    /// Until the workspace's session runs, or the user closes the waiting message.
    static Task<bool> _checkWaitForHost(std::string workspaceId);
    static Task<bool> _waitForHost(std::string workspaceId, Task<bool> closed);
    /// Whether the user accepted the workspace's terms; null when there are none to show.
    static Task<std::optional<bool>> _checkLegal(std::string workspaceId, std::string userId);
};

}  // namespace atrium::session

#pragma once

#include "foundation/model/workspace/WorkspaceJoinInfo.h"
#include "platform/base/Event.h"
#include "platform/base/Slot.h"

namespace atrium::session {

/// The login, as the modules below the lobby see it.
struct LoginState {
    static LoginState& Current() { return Slot<LoginState>(); }

    model::WorkspaceJoinInfo WorkspaceJoinInfo;
};

}  // namespace atrium::session

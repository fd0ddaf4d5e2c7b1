#pragma once

#include <string>

#include "platform/base/Slot.h"

namespace atrium::model {

/// Where the user has gone in. The login writes these; storage paths and workspace calls read them.
struct LoggedInIds {
    static LoggedInIds& Current() { return Slot<LoggedInIds>(); }

    std::string LoggedInTeamId, LoggedInWorkspaceId;
};

}  // namespace atrium::model

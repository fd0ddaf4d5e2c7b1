#pragma once

#include "platform/base/Action.h"
#include "platform/base/Event.h"
#include "platform/base/Slot.h"

namespace atrium::session {

/// The start-up controller, as the modules below it see it.
struct Startup {
    static Startup& Current() { return Slot<Startup>(); }

    /// The lobby has loaded, or was skipped.
    bool isReady = false;
    /// Brings up the lobby, unless a pending join or the command line skips it. For the login manager to call.
    Action<> Load;
    /// Stops XR and loads the clean-up scene, which ends in a fresh start-up scene: the last step of leaving a room.
    Action<> Restart;
    /// Raised before each lobby, and after each room: whoever keeps a cache, a pool or a load queue empties it.
    Event<> OnCleanup;
};

}  // namespace atrium::session

#pragma once

#include <functional>

#include "platform/base/Event.h"
#include "platform/base/Slot.h"

namespace atrium::session {

/// How far the saved room has come back. The room's `SessionStore` writes it, and clears the flags when it goes.
/// Whoever may come late tests the flag first, and subscribes otherwise.
struct RestoreState {
    static RestoreState& Current() { return Slot<RestoreState>(); }

    /// The master is restoring the saved state.
    bool isLoading = false;
    /// The saved tools have been handed over, or there were none for this client to fetch.
    bool isLoaded = false;
    /// The restore is over, also on clients that restore nothing.
    bool isSpawningFinished = false;
    bool isThreeDItemSpawningFinished = false;

    Event<> OnSessionRestored;
    Event<> OnThreeDItemsSpawned;

    /// `SessionStore::SaveSessionData`, for the modules below it. Empty while the room has no store.
    std::function<float(bool force)> SaveSessionData;
};

}  // namespace atrium::session

#pragma once

#include <cstdint>

#include "platform/base/EnumNames.h"

namespace atrium::display {

/// Where a screen's media is in its life.
enum class DisplayState : int32_t {
    /// Nothing loaded, or stopped.
    Idle = 0,
    Loading = 1,
    /// Loaded and shown, but not playing: also paused or finished.
    Ready = 2,
    Playing = 3,
    Seeking = 4,
    /// The last load failed, or a player reported an error.
    Error = 5,
};
ATRIUM_ENUM_NAMES(DisplayState, Idle, Loading, Ready, Playing, Seeking, Error)

/// Who decides what a screen plays.
enum class SyncMode : int32_t {
    /// The room's master client.
    Synchronized = 0,
    /// Each client alone.
    Asynchronous = 1,
    /// The master of this client's trigger group.
    GroupSync = 2,
    /// This client, as master of its trigger group.
    Master = 3,
};
ATRIUM_ENUM_NAMES(SyncMode, Synchronized, Asynchronous, GroupSync, Master)

/// The kind of trigger zone the screen is in.
enum class TriggerContext : int32_t { Outside = 0, InsideSync = 1, InsideAsync = 2, InsideGroup = 3 };
ATRIUM_ENUM_NAMES(TriggerContext, Outside, InsideSync, InsideAsync, InsideGroup)

}  // namespace atrium::display

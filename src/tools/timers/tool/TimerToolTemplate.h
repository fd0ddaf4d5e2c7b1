#pragma once

#include <functional>

#include "platform/base/Slot.h"
#include "platform/scene/Component.h"

namespace atrium::timers {

/// The timer tool as users spawn it: it is saved with the room.
inline constexpr const char* kTimerToolTemplate = "TOOL_Timer";
/// Where the sounds of the timer tool are found.
inline constexpr const char* kTimerSoundFolder = "Sounds/Timers";

/// Marks a timer tool that was spawned into the room: those are saved with it, where a scene's own starts afresh.
class RoomTimer : public scene::Component {};

/// What other modules add to every timer that users can carry, once it is built: given its root and a free place at
/// the end of its row of buttons, for one more button facing -z as they do.
struct TimerToolAdditions {
    using Addition = std::function<void(scene::Node& root, scene::Node& place)>;
    static TimerToolAdditions& Current() { return Slot<TimerToolAdditions>(); }
    std::vector<Addition> additions;
};

/// A timer tool standing on its foot, facing -z: a card with the mode tabs, the time, the page of the mode and the
/// play, stop, reset and lap buttons. With a scene view id it is the scene's own.
void BuildTimerTool(scene::Node& root, int sceneViewId = 0);
/// The spawned kind: grabbable, with an identity in the room, and saved.
void BuildSpawnedTimerTool(scene::Node& root);
/// A scene's own that users can carry about: grabbable, with its view and tool ids, and not saved.
void BuildPlacedTimerTool(scene::Node& root, int sceneViewId, int toolInstanceId);

/// The start, warning and alarm sounds, made by code.
void RegisterTimerSounds();

}  // namespace atrium::timers

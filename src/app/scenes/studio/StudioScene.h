#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// The tool ids of the camera on its stand and of the timer on the meeting table, which their nodes' names end with.
inline constexpr int kStudioCameraToolId = 910003, kStudioMeetingTimerToolId = 910002;
/// The meeting table's timer, as a path finds it.
inline constexpr const char* kStudioMeetingTimer = "Meeting Timer || 910002";

/// The built-in location: a daylit hall around a clear middle, with a lounge, a meeting table and a quiet room.
void BuildStudioScene(scene::Node& root);

}  // namespace atrium::scenes

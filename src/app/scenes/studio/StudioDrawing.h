#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// The whiteboard by the slat wall with its pen, and the keyboard that the screens lend out: one spawner at each
/// screen of the studio, which must stand already.
void AddStudioDrawing(scene::Node& root, int firstViewId);

}  // namespace atrium::scenes

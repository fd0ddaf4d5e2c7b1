#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// The room's line store, and by the whiteboard a pen that draws in space with a small board to draw on and carry.
/// They take three view ids from the first.
void AddStudioLines(scene::Node& root, int firstViewId);

}  // namespace atrium::scenes

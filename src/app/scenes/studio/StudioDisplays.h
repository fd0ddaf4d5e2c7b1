#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// The studio's shared screens: a large one on the east wall and two smaller ones on stands, each with the scene id
/// from `firstViewId` on. The one by the lounge has a zone of each kind before it.
void AddStudioDisplays(scene::Node& root, int firstViewId);

}  // namespace atrium::scenes
